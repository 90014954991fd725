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

    // A text refused for its depth alone is told from one that is no JSON: the store then reads
    // the rest of a record whose properties another program nested deeper. A reader given a
    // larger bound (the export document's) reads it.
    void tooDeep_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("tooDeep");
        QTest::addColumn<bool>("readThreeDeeper");
        QTest::newRow("64 arrays") << nestedArrays(64, "7") << false << true;
        QTest::newRow("65 arrays") << nestedArrays(65, "7") << true << true;
        QTest::newRow("67 arrays") << nestedArrays(67, "7") << true << true;
        QTest::newRow("68 arrays") << nestedArrays(68, "7") << true << false;
        QTest::newRow("65 arrays, cut short after the 65th") << QByteArray(65, '[') << true << false;
        QTest::newRow("100,000 arrays, never closed") << QByteArray(100000, '[') << true << false;
        QTest::newRow("damaged before the 65th") << QByteArray(30, '[') + "x" + QByteArray(40, '[') << false << false;
        QTest::newRow("a number") << QByteArray("7") << false << true;
        QTest::newRow("no JSON") << QByteArray("{x") << false << false;
    }

    void tooDeep()
    {
        QFETCH(QByteArray, text);
        QFETCH(bool, tooDeep);
        QFETCH(bool, readThreeDeeper);
        QCOMPARE(nestedTooDeep(text), tooDeep);
        QCOMPARE(!parseJson(text, kMaxJsonDepth + 3).is_discarded(), readThreeDeeper);
    }
};

OSTRELLE_REGISTER_TEST(JsonDepthTest)
#include "tst_json_depth.moc"
