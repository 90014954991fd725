#include "store/json.h"
#include "test_registry.h"

#include <QTest>

using namespace ostrelle;

namespace {
QByteArray nestedArrays(int depth, const QByteArray &inside)
{
    return QByteArray(depth, '[') + inside + QByteArray(depth, ']');
}
} // namespace

// A text nested far deeper than any the program writes is not JSON to the program: the JSON
// library's writer recursed once per level and overflowed the stack on a record's properties
// nested 100,000 deep (found with the properties fuzz target).
class JsonDepthTest : public QObject {
    Q_OBJECT

private slots:
    void depth_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("read");
        QTest::newRow("a number") << QByteArray("7") << true;
        QTest::newRow("64 arrays around a number") << nestedArrays(64, "7") << true;
        QTest::newRow("65 arrays around a number") << nestedArrays(65, "7") << false;
        QTest::newRow("64 levels, the last an empty object") << nestedArrays(63, "{}") << true;
        QTest::newRow("objects and arrays, 65 deep")
            << QByteArray(R"({"a":)").repeated(33) + nestedArrays(32, "null") + QByteArray(33, '}') << false;
        QTest::newRow("100,000 arrays") << nestedArrays(100000, "") << false;
        QTest::newRow("100,000 arrays, never closed") << QByteArray(100000, '[') << false;
    }

    void depth()
    {
        QFETCH(QByteArray, text);
        QFETCH(bool, read);
        const Json value = parseJson(text);
        QCOMPARE(!value.is_discarded(), read);
        if (read)
            QCOMPARE(compactJson(value), text);
    }
};

OSTRELLE_REGISTER_TEST(JsonDepthTest)
#include "tst_json_depth.moc"
