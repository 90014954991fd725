/*
 * Checks the sealed text form of exports by passing keys and documents through encrypt and
 * decrypt. One group of tests fixes the form itself: a known answer, the stored fixture, the sizes
 * and the line breaks that are accepted. The other damages the key, the text or single bytes and
 * expects an empty result, which is how decrypt reports a refusal. Tests that need repeatable
 * bytes pass the fixed salt, while the rest let encrypt choose one.
 */
#include "transfer/export_import.h"
#include "transfer_test_support.h"

#include <QTest>

using namespace ostrelle;
using ostrelle::transfer::ExportImport;

namespace {

const QString knownKey = QStringLiteral("abcde-FGHJK-23456-mnpqr-STUV");
// Eight bytes, which stand unencrypted at the front of the sealed bytes: the expected text in
// knownAnswer therefore begins with "AAECAwQFBg".
const QByteArray knownSalt = QByteArray::fromHex("0001020304050607");
const QByteArray emptyDocument = QByteArrayLiteral(R"({"passwords":[],"folders":[]})");

// The sealed bytes behind a Base64 text.
QByteArray sealedBytes(const QByteArray &text)
{
    // Works on a copy, since replace changes the array in place; encrypt breaks its Base64 into
    // lines, and these are joined again before decoding.
    return QByteArray::fromBase64(QByteArray(text).replace('\n', ""));
}

} // namespace

// The sealed form of export files: a known answer, what opens, and everything that opens to
// nothing.
class ExportImportTest : public QObject {
    Q_OBJECT

private slots:
    void knownAnswer()
    {
        const QByteArray sealed = ExportImport::encrypt(knownKey, emptyDocument, knownSalt);
        // The 29 bytes of the document seal to 101, which are 136 Base64 characters: a line of 76
        // and one of 60, with no line end behind the last.
        QCOMPARE(sealed,
                 QByteArrayLiteral("AAECAwQFBgfkekJyN50kcEmbq4LIExCgARQIsL6d7smHELczRyz7Hz4TbvBVvdrTIA6n6pSHW4/q\n"
                                   "PaLqGaxF6GRP6Pinfq9hIjiDcQpNZ6ht7SyMnwUBsqgP39rN5lkHDcOjOP4="));
        QCOMPARE(ExportImport::decrypt(knownKey, sealed), emptyDocument);
    }

    void fixtureOpensToItsDocument()
    {
        const QByteArray document = test::exportFixtureDocument();
        // A refusal is an empty array too, so an empty fixture would let the comparison below pass
        // without anything having been opened.
        QVERIFY(!document.isEmpty());
        QCOMPARE(ExportImport::decrypt(test::exportFixtureKey, test::exportFixtureFile()), document);
    }

    void secondSealDiffersAndBothOpen()
    {
        const QByteArray text = QStringLiteral("Grüße “quoted” \"x\"\nline two €").toUtf8();
        const QString key = QStringLiteral("Schlüssel-äöü-€-1");
        const QByteArray first = ExportImport::encrypt(key, text);
        const QByteArray second = ExportImport::encrypt(key, text);
        // Without a salt argument each call seals differently, even for the same key and text.
        QVERIFY(first != second);
        QCOMPARE(ExportImport::decrypt(key, first), text);
        QCOMPARE(ExportImport::decrypt(key, second), text);
        // The growth is counted in UTF-8 bytes, not characters: 8 for the salt and 64 for the
        // rest.
        QCOMPARE(sealedBytes(first).size(), text.size() + 72);
    }

    void emptyTextSealsTo96Characters()
    {
        const QByteArray sealed = ExportImport::encrypt(knownKey, QByteArray());
        const QList<QByteArray> lines = sealed.split('\n');
        // 72 bytes make 96 Base64 characters, split as 76 and 20; a line end behind the last line
        // would give a third, empty element.
        QCOMPARE(lines.size(), 2);
        QCOMPARE(lines[0].size(), 76);
        QCOMPARE(lines[1].size(), 20);
        QCOMPARE(ExportImport::decrypt(knownKey, sealed), QByteArray());
    }

    void otherLineBreaksOpen_data()
    {
        QTest::addColumn<int>("lineLength");
        QTest::addColumn<QByteArray>("lineEnd");
        QTest::newRow("lines of 64, LF") << 64 << QByteArray("\n");
        QTest::newRow("lines of 76, CRLF") << 76 << QByteArray("\r\n");
        QTest::newRow("one line") << 0 << QByteArray("\n");
        QTest::newRow("lines of 10, CRLF") << 10 << QByteArray("\r\n");
    }

    void otherLineBreaksOpen()
    {
        QFETCH(int, lineLength);
        QFETCH(QByteArray, lineEnd);
        const QByteArray base64 = sealedBytes(test::exportFixtureFile()).toBase64();
        QByteArray text;
        // A length of 0 stands for one unbroken line: the step is then the whole size, and mid
        // with -1 takes everything. Each piece, the last included, gets the line end.
        for (qsizetype at = 0; at < base64.size(); at += lineLength > 0 ? lineLength : base64.size())
            text += base64.mid(at, lineLength > 0 ? lineLength : -1) + lineEnd;
        QCOMPARE(ExportImport::decrypt(test::exportFixtureKey, text), test::exportFixtureDocument());
    }

    void opensToNothing_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QByteArray>("text");
        const QByteArray sealed = ExportImport::encrypt(knownKey, emptyDocument, knownSalt);
        const QByteArray bytes = sealedBytes(sealed);
        QTest::newRow("one character of the key other") << QStringLiteral("abcde-FGHJK-23456-mnpqr-STUW") << sealed;
        QTest::newRow("the key in other case") << knownKey.toLower() << sealed;
        QTest::newRow("the key with a blank behind") << knownKey + QLatin1Char(' ') << sealed;
        QTest::newRow("the empty key") << QString() << sealed;
        // Encoded anew from the changed bytes, so the Base64 is well formed and only the content
        // can be the reason for refusal.
        QTest::newRow("a byte added") << knownKey << (bytes + 'x').toBase64();
        QTest::newRow("the last byte removed") << knownKey << bytes.chopped(1).toBase64();
        QTest::newRow("the first byte removed") << knownKey << bytes.mid(1).toBase64();
        QTest::newRow("plain JSON") << knownKey << emptyDocument;
        QTest::newRow("plain JSON with line end") << knownKey << emptyDocument + '\n';
        QTest::newRow("not Base64") << knownKey << QByteArray(sealed).replace(10, 1, "*");
        // Line breaks between the Base64 characters are accepted, blanks in the same places are
        // not.
        QTest::newRow("blanks in the Base64") << knownKey << QByteArray(sealed).replace('\n', ' ');
        QTest::newRow("empty") << knownKey << QByteArray();
        // All are shorter than the 72 bytes that even an empty text seals to; 71 is the longest
        // that must fail for its size.
        for (const int size : {0, 7, 8, 40, 71})
            QTest::addRow("%d bytes", size) << knownKey << bytes.left(size).toBase64();
    }

    void opensToNothing()
    {
        QFETCH(QString, key);
        QFETCH(QByteArray, text);
        QCOMPARE(ExportImport::decrypt(key, text), QByteArray());
    }

    // Salt, cipher text and digest: a change of any one byte is found.
    void anyChangedByteOpensToNothing()
    {
        const QByteArray bytes = sealedBytes(ExportImport::encrypt(knownKey, emptyDocument, knownSalt));
        for (qsizetype at = 0; at < bytes.size(); ++at) {
            QByteArray changed = bytes;
            // Flipping the lowest bit always gives another value, whatever the byte was.
            changed[at] = static_cast<char>(changed[at] ^ 0x01);
            QVERIFY2(ExportImport::decrypt(knownKey, changed.toBase64()).isEmpty(),
                     qPrintable(QStringLiteral("byte %1").arg(at)));
        }
    }

    // A right digest over bytes that are not UTF-8 still opens to nothing.
    void plainTextThatIsNotUtf8OpensToNothing()
    {
        const QByteArray notUtf8("\xff\xfe{}", 4);
        QCOMPARE(ExportImport::decrypt(knownKey, ExportImport::encrypt(knownKey, notUtf8)), QByteArray());
    }
};

OSTRELLE_REGISTER_TEST(ExportImportTest)
#include "tst_export_import.moc"
