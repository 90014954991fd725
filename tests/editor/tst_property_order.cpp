/*
 * Checks the bookkeeping behind the property rows: a row keeps its control index while a separate
 * list of indexes says what is shown and in which order. The tests start from a form that pairs
 * this order with the texts, then add, move, delete, load or clear rows and read the result back
 * as labels or as JSON. A deleted row leaves the order but keeps its index and type until forget
 * names it, so shown rows and known rows are checked apart.
 */
#include "editor/properties_json.h"
#include "editor/property_order.h"
#include "editor_test_support.h"
#include "test_registry.h"

#include <QTest>

using namespace ostrelle;
using editor::ControlIndex;
using editor::MoveDirection;

namespace {

// Three rows a, b, c (indexes 1, 2, 3), top first.
test::FormRows threeRows()
{
    test::FormRows form;
    form.add(QStringLiteral("name"), QStringLiteral("a"), QStringLiteral("1"));
    form.add(QStringLiteral("password"), QStringLiteral("b"), QStringLiteral("2"));
    form.add(QStringLiteral("url"), QStringLiteral("c"), QStringLiteral("3"));
    return form;
}

// Walks the display order and looks the texts up by control index, so moves and deletions show in
// the result.
QString labelsInOrder(const test::FormRows &form)
{
    QStringList labels;
    for (const ControlIndex index : form.rows.order())
        labels << form.texts.labelText(index);
    return labels.join(QLatin1Char(','));
}

} // namespace

Q_DECLARE_METATYPE(MoveDirection)

class PropertyOrderTest : public QObject {
    Q_OBJECT

private slots:
    void insertAtPosition_data()
    {
        QTest::addColumn<qint64>("position");
        QTest::addColumn<QString>("order");

        // The position is where the new row ends up; the row standing there and those below it
        // move down.
        QTest::newRow("first") << qint64(0) << "new,a,b,c";
        QTest::newRow("middle") << qint64(1) << "a,new,b,c";
        QTest::newRow("before the last") << qint64(2) << "a,b,new,c";
        // 3 equals the row count and so appends, as do larger values and negative ones.
        QTest::newRow("at the row count") << qint64(3) << "a,b,c,new";
        QTest::newRow("past the end") << qint64(17) << "a,b,c,new";
        QTest::newRow("-1") << qint64(-1) << "a,b,c,new";
        QTest::newRow("other negative") << qint64(-5) << "a,b,c,new";
    }

    void insertAtPosition()
    {
        QFETCH(qint64, position);
        QFETCH(QString, order);
        test::FormRows form = threeRows();
        const ControlIndex index = form.add(QStringLiteral("name"), QStringLiteral("new"), {}, position);
        // The index follows creation, not place: it is 4 even when the new row stands first.
        QCOMPARE(index, ControlIndex(4));
        QCOMPARE(labelsInOrder(form), order);
        // The expected position is read from the expected text: "a,new,b,c" has new at 1.
        QCOMPARE(form.rows.properties_position(index), qint64(order.split(QLatin1Char(',')).indexOf("new")));
    }

    void insertIntoNoRows()
    {
        // With no rows, 0 is both the first place and the row count, so it ends in the same single
        // entry as -1 and 3.
        for (const qint64 position : {qint64(-1), qint64(0), qint64(3)}) {
            editor::PropertiesOrder order;
            order.insert(9, position);
            QCOMPARE(order.indexes(), QList<ControlIndex>{9});
        }
    }

    void move_data()
    {
        QTest::addColumn<QString>("label");
        QTest::addColumn<MoveDirection>("direction");
        QTest::addColumn<bool>("moved");
        QTest::addColumn<QString>("order");

        // A move swaps a row with its neighbour, so b up and a down end in the same order.
        QTest::newRow("second up") << "b" << MoveDirection::Up << true << "b,a,c";
        QTest::newRow("first down") << "a" << MoveDirection::Down << true << "b,a,c";
        QTest::newRow("middle down") << "b" << MoveDirection::Down << true << "a,c,b";
        QTest::newRow("last up") << "c" << MoveDirection::Up << true << "a,c,b";
        // At either end the call returns false and the order stays; a move does not wrap around as
        // navigation does.
        QTest::newRow("top up") << "a" << MoveDirection::Up << false << "a,b,c";
        QTest::newRow("bottom down") << "c" << MoveDirection::Down << false << "a,b,c";
    }

    void move()
    {
        QFETCH(QString, label);
        QFETCH(MoveDirection, direction);
        QFETCH(bool, moved);
        QFETCH(QString, order);
        test::FormRows form = threeRows();
        // threeRows gives a, b, c the indexes 1, 2, 3; b is at 1 in this list, and adding 1 gives
        // its index 2.
        const ControlIndex index = QStringList{"a", "b", "c"}.indexOf(label) + 1;
        QCOMPARE(form.rows.move_property(index, direction), moved);
        QCOMPARE(labelsInOrder(form), order);
    }

    // A row that is not shown is never moved back into the order.
    void moveOfAHiddenRowChangesNothing()
    {
        test::FormRows form = threeRows();
        QVERIFY(form.rows.delete_property(2, form.texts));
        QVERIFY(!form.rows.move_property(2, MoveDirection::Down));
        QVERIFY(!form.rows.move_property(2, MoveDirection::Up));
        // 99 was never given out and is refused like the hidden row 2.
        QVERIFY(!form.rows.move_property(99, MoveDirection::Down));
        QCOMPARE(labelsInOrder(form), QStringLiteral("a,c"));
    }

    void movedRowAndBackIsNoChange()
    {
        test::FormRows form = threeRows();
        // Taken before the move, as the text that both later comparisons are made against.
        const QString previous = editor::attributes_string(QStringLiteral("t"), form.json(), {});
        QVERIFY(form.rows.move_property(3, MoveDirection::Up));
        // The order is part of the written text, so a move alone counts as a change.
        QVERIFY(editor::formChanged(true, {QStringLiteral("t"), form.json(), {}}, previous));
        // The moved row is written one element earlier.
        QCOMPARE(form.json(), editor::properties_json({{"a", "1", "name"}, {"c", "3", "url"}, {"b", "2", "password"}}));
        QVERIFY(form.rows.move_property(3, MoveDirection::Down));
        QVERIFY(!editor::formChanged(true, {QStringLiteral("t"), form.json(), {}}, previous));
    }

    // A removed row keeps its index and type, loses its texts and is no longer written.
    void removeKeepsIndexAndTypeButNotTexts()
    {
        test::FormRows form = threeRows();
        QVERIFY(form.rows.delete_property(2, form.texts));
        QCOMPARE(labelsInOrder(form), QStringLiteral("a,c"));
        QCOMPARE(form.rows.types().value(2), QStringLiteral("password"));
        QVERIFY(form.texts.labelText(2).isEmpty());
        QVERIFY(form.texts.valueText(2).isEmpty());
        QCOMPARE(form.json(), editor::properties_json({{"a", "1", "name"}, {"c", "3", "url"}}));
        // The bottom row moves up into the removed row's place.
        QCOMPARE(form.rows.properties_position(3), qint64(1));
        // Shown nowhere: its position reads 0, as the top row's does.
        QCOMPARE(form.rows.properties_position(2), qint64(0));
        // The row has already left the order, so a second delete reports false.
        QVERIFY(!form.rows.delete_property(2, form.texts));
    }

    // Indexes start at 1, grow and are never given out again, also after rows were hidden.
    void indexesGrowAndAreNeverReused()
    {
        test::FormRows form = threeRows();
        QCOMPARE(form.rows.order().indexes(), (QList<ControlIndex>{1, 2, 3}));
        // Loading replaces the shown rows: the old three are hidden and lose their texts, and the
        // new two get 4 and 5.
        form.load({{"x", "", "name"}, {"y", "", "password"}});
        QCOMPARE(form.rows.order().indexes(), (QList<ControlIndex>{4, 5}));
        for (const ControlIndex hidden : {1, 2, 3}) {
            QVERIFY(form.texts.valueText(hidden).isEmpty());
            QVERIFY(form.rows.types().contains(hidden));
        }
        // Deleting the highest index does not free it: after 5 the next row gets 6.
        QVERIFY(form.rows.delete_property(5, form.texts));
        QCOMPARE(form.rows.create_property(QStringLiteral("name"), -1), ControlIndex(6));
        QCOMPARE(form.rows.lastIndex(), ControlIndex(6));
        // Hidden rows count too: 1, 2, 3 and 5 are hidden, 4 and 6 shown, which makes six types.
        QCOMPARE(form.rows.types().size(), qsizetype(6));
    }

    // Hidden rows whose controls go to other rows lose their types; listed rows keep theirs, also
    // when named among them.
    void forgetDropsOnlyHiddenRows()
    {
        test::FormRows form = threeRows();
        QVERIFY(form.rows.delete_property(2, form.texts));
        // Of the three, 2 is the hidden one, so it alone loses its type.
        form.rows.forget({1, 2, 3});
        QVERIFY(!form.rows.types().contains(2));
        QCOMPARE(form.rows.types().value(1), QStringLiteral("name"));
        QCOMPARE(form.rows.types().value(3), QStringLiteral("url"));
        QCOMPARE(labelsInOrder(form), QStringLiteral("a,c"));
    }

    // Loading the same array twice gives new indexes but the same text.
    void reloadGivesNewIndexesAndTheSameText()
    {
        test::FormRows form = threeRows();
        const QString first = form.json();
        // Read out before load, which replaces the rows these entries come from.
        const std::vector<editor::PropertyEntry> entries = form.rows.entries(form.texts);
        form.load(entries);
        QCOMPARE(form.rows.order().indexes(), (QList<ControlIndex>{4, 5, 6}));
        // The indexes are now 4 to 6 instead of 1 to 3 and the text is still equal, so the JSON
        // does not depend on them.
        QCOMPARE(form.json(), first);
        form.rows.clear_properties(form.texts);
        QVERIFY(form.rows.order().isEmpty());
        // No rows are written as an empty array, not as an empty text.
        QCOMPARE(form.json(), QStringLiteral("[]"));
    }

    void kindIgnoresLetterCase_data()
    {
        QTest::addColumn<QString>("type");
        // The kind is stored as int, so this table needs no meta-type declaration for the enum.
        QTest::addColumn<int>("kind");

        QTest::newRow("name") << "name" << int(editor::PropertyKind::Name);
        QTest::newRow("PASSWORD") << "PASSWORD" << int(editor::PropertyKind::Password);
        QTest::newRow("Url") << "Url" << int(editor::PropertyKind::Url);
        QTest::newRow("shell") << "shell" << int(editor::PropertyKind::Shell);
        QTest::newRow("Hidden-Shell") << "Hidden-Shell" << int(editor::PropertyKind::HiddenShell);
        QTest::newRow("separator") << "separator" << int(editor::PropertyKind::Separator);
        QTest::newRow("unknown") << "pin" << int(editor::PropertyKind::Other);
        QTest::newRow("empty") << "" << int(editor::PropertyKind::Other);
        // Letter case is ignored but a space is not: " name" is Other, like an unknown or empty
        // type.
        QTest::newRow("padded") << " name" << int(editor::PropertyKind::Other);
    }

    void kindIgnoresLetterCase()
    {
        QFETCH(QString, type);
        QFETCH(int, kind);
        QCOMPARE(int(editor::propertyKind(type)), kind);
    }
};

OSTRELLE_REGISTER_TEST(PropertyOrderTest)
#include "tst_property_order.moc"
