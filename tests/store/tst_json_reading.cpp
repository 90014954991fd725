#include "store/json.h"
#include "test_registry.h"

#include <QTest>

using namespace ostrelle;

namespace {

// An object of `count` members "m0", "m1", ... holding their numbers, as compact text.
QByteArray objectOf(std::size_t count)
{
    QByteArray text = "{";
    for (std::size_t i = 0; i < count; ++i)
        text += (i ? ",\"m" : "\"m") + QByteArray::number(qulonglong(i)) + "\":" + QByteArray::number(qulonglong(i));
    return text + "}";
}

} // namespace

// The program's JSON reader: the values of the library's own reader, member order kept, in time
// proportional to the text, for objects of any number of members.
class JsonReadingTest : public QObject {
    Q_OBJECT

private slots:
    // What the library's own reader gives, also for a name given twice (the later value in the
    // first one's place), in a small object and in one large enough to be indexed.
    void valuesAsTheLibraryReads_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::newRow("members in their order") << QByteArray(R"({"b":1,"a":[true,null,-2,3.5,"\u00e9x"],"c":{}})");
        QTest::newRow("a name twice") << QByteArray(R"({"a":1,"b":2,"a":{"z":[3]}})");
        QTest::newRow("a name twice in a large object") << objectOf(40).chopped(1) + R"(,"m3":"again","m39":[]})";
        QTest::newRow("a nested object given twice") << QByteArray(R"([{"a":{"x":1},"a":{"y":2},"b":0}])");
        QTest::newRow("blanks around") << QByteArray(" \n{ \"a\" : [ 1 , 2 ] }\t");
        QTest::newRow("a lone value") << QByteArray("\"text\"");
        QTest::newRow("a large number") << QByteArray("[18446744073709551615,-9223372036854775808,1e300]");
        QTest::newRow("not JSON") << QByteArray(R"({"a":1,})");
        QTest::newRow("text after the value") << QByteArray("{} {}");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("a broken escape") << QByteArray(R"(["\ud800"])");
    }

    void valuesAsTheLibraryReads()
    {
        QFETCH(QByteArray, text);
        const Json library = Json::parse(text.constBegin(), text.constEnd(), nullptr, false);
        const Json read = parseJson(text);
        QCOMPARE(read.is_discarded(), library.is_discarded());
        QCOMPARE(isJson(text), !library.is_discarded());
        if (!library.is_discarded())
            QCOMPARE(compactJson(read), compactJson(library));
    }

    // An object far larger than any the program writes is read whole, in its order (the
    // library's reader takes the square of its size: half a minute for this one).
    void largeObjectIsRead()
    {
        const QByteArray text = objectOf(160000);
        const Json read = parseJson(text);
        QVERIFY(read.is_object());
        QCOMPARE(read.size(), std::size_t(160000));
        QCOMPARE(compactJson(read), text);
    }

    // No object is refused for its members, however many, wherever it stands; only a text that
    // is not JSON is.
    void objectsOfAnyMembers_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("read");
        QTest::newRow("16 members") << objectOf(16) << true;
        QTest::newRow("17 members") << objectOf(17) << true;
        QTest::newRow("17 members, nested") << "[{\"a\":" + objectOf(17) + "}]" << true;
        QTest::newRow("a name given many times") << "{" + QByteArray("\"a\":1,").repeated(40) + "\"a\":2}" << true;
        QTest::newRow("long lists of small objects") << "[" + (objectOf(2) + ",").repeated(5000) + "[]]" << true;
        QTest::newRow("many members in a text that breaks later") << objectOf(17).chopped(1) + ",]" << false;
        QTest::newRow("not JSON before many members") << QByteArray("{\"a\":1,,") + objectOf(17) << false;
    }

    void objectsOfAnyMembers()
    {
        QFETCH(QByteArray, text);
        QFETCH(bool, read);
        const Json value = parseJson(text);
        QCOMPARE(!value.is_discarded(), read);
        QCOMPARE(isJson(text), read);
        if (read)
            QCOMPARE(compactJson(value), compactJson(Json::parse(text.constBegin(), text.constEnd())));
    }
};

OSTRELLE_REGISTER_TEST(JsonReadingTest)
#include "tst_json_reading.moc"
