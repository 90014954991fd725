/*
 * Pins down the cipher that turns bytes into Base64 lines and the hex codec beside it. Known
 * cipher texts fix the output byte for byte, and further tests cover line breaks, the part of the
 * key that counts, and which faults raise an error. A wrong key is not among those faults, so
 * callers have to judge the decrypted content themselves. The hex functions are stricter about
 * their input and report bad text through an empty optional.
 */
#include "store/credential.h"
#include "store/text_codec.h"
#include "test_registry.h"

#include <QTest>

using ostrelle::Credential;
using ostrelle::CryptoError;

namespace {
// 43 characters, of which the cipher uses the first 32.
const QByteArray testKey = "0123456789abcdef0123456789abcdef0123456789a";
}

class TextCipherTest : public QObject {
    Q_OBJECT

private slots:
    // Cipher texts made by an independent AES-256-CFB128 implementation under the first 32
    // bytes of the key text and a zero vector.
    void knownAnswers_data()
    {
        QTest::addColumn<QByteArray>("plain");
        QTest::addColumn<QByteArray>("cipher");
        QTest::newRow("empty") << QByteArray() << QByteArray();
        QTest::newRow("hello") << QByteArray("hello") << QByteArray("FdjkS0A=");
        QTest::newRow("hex digits") << QByteArray("7b7d") << QByteArray("St+/Qw==");
        // 98 letters and one character of two UTF-8 bytes make 100 bytes. Base64 turns them into
        // 136 characters, which are split after 76 and leave 60. No line end follows the last
        // line.
        QTest::newRow("100 bytes: lines of 76 and 60")
            << (QByteArray(98, 'x') + QString(QChar(0xE9)).toUtf8())
            << QByteArray("BcXwX1fKIU8RUkP5eD85DXBhPQUZn1EeG8n2jpHo+zQYpipPF43XoknV7qyM1VZBn5ZpgFkjn6IZ\n"
                          "Zh2jUtLE/IJu9SuiH12Nw0XlNZGqPQ11HFMF17aaKbnD6YPbEIvzGLW5wg==");
    }

    void knownAnswers()
    {
        QFETCH(QByteArray, plain);
        QFETCH(QByteArray, cipher);
        QCOMPARE(Credential::aes_encrypt(plain, testKey), cipher);
        QCOMPARE(Credential::aes_encrypt(plain, testKey), cipher); // no state between calls
        QCOMPARE(Credential::aes_decrypt(cipher, testKey), plain);
    }

    void decryptionSkipsLineBreaks()
    {
        // 300 bytes become 400 Base64 characters, so the cipher text has five full lines and one
        // of 20, with breaks to be replaced below.
        const QByteArray plain(300, 'a');
        QByteArray cipher = Credential::aes_encrypt(plain, testKey);
        QCOMPARE(Credential::aes_decrypt(cipher + "\n", testKey), plain);
        // replace changes cipher itself, so the next check starts from the "\r\n" breaks and
        // removes them.
        QCOMPARE(Credential::aes_decrypt(cipher.replace('\n', "\r\n"), testKey), plain);
        QCOMPARE(Credential::aes_decrypt(cipher.replace("\r\n", ""), testKey), plain);
    }

    // The cipher neither pads nor authenticates, so it cannot notice a wrong key.
    void wrongKeyGivesSameLengthOtherBytesAndNoError()
    {
        const QByteArray plain = QStringLiteral("{\"k\":\"Grüße\"}").toUtf8();
        const QByteArray cipher = Credential::aes_encrypt(plain, testKey);
        QByteArray otherKey = testKey;
        // The first byte is changed because a change after the 32nd would have no effect.
        otherKey[0] = '1';
        const QByteArray wrong = Credential::aes_decrypt(cipher, otherKey);
        QCOMPARE(wrong.size(), plain.size());
        QVERIFY(wrong != plain);
    }

    void onlyTheFirst32KeyBytesCount()
    {
        // The same text as in the "hello" row, which was encrypted with all 43 characters of the
        // key.
        QCOMPARE(Credential::aes_encrypt("hello", testKey.left(32)), QByteArray("FdjkS0A="));
    }

    void badInputRaises_data()
    {
        QTest::addColumn<QByteArray>("cipher");
        QTest::addColumn<QByteArray>("key");
        // One byte short of the 32 that are needed; the cipher text itself is valid.
        QTest::newRow("key of 31 bytes") << QByteArray("FdjkS0A=") << testKey.left(31);
        // The asterisk is outside the Base64 alphabet and, unlike a line break, is not skipped.
        QTest::newRow("not Base64") << QByteArray("Fdjk*0A=") << testKey;
    }

    void badInputRaises()
    {
        QFETCH(QByteArray, cipher);
        QFETCH(QByteArray, key);
        QVERIFY_THROWS_EXCEPTION(CryptoError, Credential::aes_decrypt(cipher, key));
    }

    void timingReturnsElapsedMilliseconds()
    {
        // The duration depends on the machine, so the checks only ask for a positive time below
        // one minute.
        const double ms = Credential::check_aes_encode(QByteArray(4096, 'a'), testKey);
        QVERIFY(ms > 0.0);
        QVERIFY(ms < 60000.0);
    }

    // The last rows take the neighbours of the digit ranges, such as '/' before '0' and ':' after
    // '9', and two bytes above ASCII. Their names are written in hex, since those bytes are not
    // printable.
    void hexDecoding_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("empty") << QByteArray() << true << QByteArray();
        QTest::newRow("lower case") << QByteArray("7b7d") << true << QByteArray("{}");
        QTest::newRow("upper case") << QByteArray("C3BC") << true << QByteArray("\xc3\xbc");
        QTest::newRow("odd length") << QByteArray("7b7") << false << QByteArray();
        QTest::newRow("not a digit") << QByteArray("7g") << false << QByteArray();
        QTest::newRow("space") << QByteArray("7b 7d") << false << QByteArray();
        // A line end is refused here, although aes_decrypt accepts one.
        QTest::newRow("line end") << QByteArray("7b7d\n") << false << QByteArray();
        // 22 digits give 11 bytes, with both cases of the letters decoding alike.
        QTest::newRow("every digit") << QByteArray("0123456789abcdefABCDEF") << true
                                     << QByteArray("\x01\x23\x45\x67\x89\xab\xcd\xef\xab\xcd\xef");
        // The characters either side of each run of digits, in either place of a pair.
        for (const QByteArray text : {"/0", "0:", "@0", "0G", "`0", "0g", "0\x80", "0\xff"})
            QTest::addRow("%s", text.toHex(' ').constData()) << text << false << QByteArray();
    }

    void hexDecoding()
    {
        QFETCH(QByteArray, text);
        QFETCH(bool, valid);
        QFETCH(QByteArray, bytes);
        const auto decoded = ostrelle::fromHexText(text);
        // Empty text is valid and gives no bytes, so success is read from the optional and not
        // from the size.
        QCOMPARE(decoded.has_value(), valid);
        if (valid)
            QCOMPARE(*decoded, bytes);
    }

    void hexEncodingIsLowerCase()
    {
        // The brace is not a hex digit, so it ends the escape before it and stands for itself as
        // 7b.
        QCOMPARE(ostrelle::toHexText("\xab\xcd{"), QByteArray("abcd7b"));
    }
};

OSTRELLE_REGISTER_TEST(TextCipherTest)
#include "tst_text_cipher.moc"
