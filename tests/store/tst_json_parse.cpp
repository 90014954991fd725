/*
 * Checks parseJson against the JSON library's own parser, which serves as the reference. Each row
 * holds only a text; the test parses it both ways and compares first the verdict, then the value.
 */
#include "store/json.h"
#include "test_registry.h"

#include <QTest>

using namespace ostrelle;

// parseJson builds its values itself (for speed); each must be the library's own, members in
// the same order, and every text the library refuses is refused.
class JsonParseTest : public QObject {
    Q_OBJECT

private slots:
    void sameValueAsTheLibrary_data()
    {
        QTest::addColumn<QByteArray>("text");
        // Covers negative, unsigned and floating numbers; 18446744073709551615 is the largest
        // unsigned 64-bit value and doesn't fit a signed one.
        QTest::newRow("scalars") << QByteArray(R"([null,true,false,-3,18446744073709551615,2.5e3,"t\u00e9xt\n"])");
        QTest::newRow("a lone text") << QByteArray(R"("only")");
        QTest::newRow("a lone number") << QByteArray(" 42 ");
        QTest::newRow("empty object and list") << QByteArray(R"({"a":{},"b":[],"c":[{}],"d":[[]]})");
        QTest::newRow("members kept in their order") << QByteArray(R"({"z":1,"a":2,"m":{"y":3,"b":4}})");
        // The later value takes the first one's place, giving {"a":{"x":[3]},"b":2}.
        QTest::newRow("a key given twice") << QByteArray(R"({"a":1,"b":2,"a":{"x":[3]}})");
        QTest::newRow("objects in lists in objects")
            << QByteArray(R"({"passwords":[{"id":1,"properties":[{"label":"l","value":"v","type":"t"}]},)"
                          R"({"id":2,"properties":[]}],"folders":[{"id":3,"title":"f"}]})");
        QTest::newRow("sibling objects of different sizes")
            << QByteArray(R"([{"a":1,"b":2,"c":3,"d":4},{"e":5},{"a":{"b":{"c":[1,{"d":2}]}}},{}])");
        // The list is closed but the object around it isn't.
        QTest::newRow("not closed") << QByteArray(R"({"a":[1,2})");
        QTest::newRow("text after the value") << QByteArray(R"({"a":1} x)");
        QTest::newRow("a key that is no text") << QByteArray(R"({1:2})");
        QTest::newRow("blank") << QByteArray("  ");
        QTest::newRow("invalid escape") << QByteArray(R"(["\q"])");
    }

    void sameValueAsTheLibrary()
    {
        QFETCH(QByteArray, text);
        // The last argument turns exceptions off, so a refused text comes back as a discarded
        // value.
        const Json expected = Json::parse(text.constBegin(), text.constEnd(), nullptr, false);
        const Json read = parseJson(text);
        QCOMPARE(read.is_discarded(), expected.is_discarded());
        if (!expected.is_discarded()) {
            // The dumped text shows member order and number kind: 3 and 3.0 are equal as values
            // but are written differently.
            QCOMPARE(read.dump(), expected.dump());
            QVERIFY(read == expected);
        }
    }
};

OSTRELLE_REGISTER_TEST(JsonParseTest)
#include "tst_json_parse.moc"
