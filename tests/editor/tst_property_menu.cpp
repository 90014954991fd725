/*
 * Checks the menu of a property row as plain data: which items it lists and what choosing one of
 * them means. Rows are built from a comma-separated type list, propertyMenuState describes one of
 * them by its control index, and propertyMenuItems turns that state into a list, compared as one
 * text joined with bars. The way back is tested apart: propertyMenuChoice turns an item's text
 * into an action, a type and an insert position. Both tables spell the item texts out, so a
 * renamed item has to change in both.
 */
#include "editor/property_menu.h"
#include "editor/property_order.h"
#include "test_registry.h"

#include <QTest>

using namespace ostrelle;
using editor::ControlIndex;
using editor::PropertyMenuAction;

namespace {

// Rows of the given types ("name,password"), appended in this order.
editor::PropertyRows rowsOf(const QString &types)
{
    editor::PropertyRows rows;
    // The position -1 appends, so the text order becomes the display order. An empty text still
    // splits into one empty type and would give one row, not none.
    for (const QString &type : types.split(QLatin1Char(',')))
        rows.create_property(type, -1);
    return rows;
}

// Takes a control index, not a display position. An empty item list joins to an empty text, which
// the table uses for a row with no items.
QString itemsOf(const editor::PropertyRows &rows, ControlIndex index, bool editing, bool advanced)
{
    return editor::propertyMenuItems(editor::propertyMenuState(rows, index, editing, advanced)).join(QLatin1Char('|'));
}

// The top row offers both places for a new row; a row further down offers just the place below it,
// as in the second constant.
const QString kBasicAboveAndBelow = QStringLiteral(
    "add property above|add property below|add password above|add password below|add url above|add url below");
const QString kBasicBelow = QStringLiteral("add property below|add password below|add url below");

} // namespace

// addColumn and QFETCH pass the enum through Qt's meta-type system; the macro must stand in the
// global namespace.
Q_DECLARE_METATYPE(PropertyMenuAction)

class PropertyMenuTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this first, then itemsByRowAndState once per table row. The streamed values
    // must match the columns in number, order and type, hence the qint64 around the positions.
    void itemsByRowAndState_data()
    {
        QTest::addColumn<QString>("types");   // the record's rows, top first
        QTest::addColumn<qint64>("position"); // the row whose menu opens
        QTest::addColumn<bool>("editing");
        QTest::addColumn<bool>("advanced");
        QTest::addColumn<QString>("items");

        // Outside edit mode a password row still has "show" and a dash, whatever its place, its
        // letter case and the advanced flag.
        QTest::newRow("view mode, password row") << "password" << qint64(0) << false << false << "show|-";
        QTest::newRow("view mode, password row below others, advanced on")
            << "name,password,url" << qint64(1) << false << true << "show|-";
        QTest::newRow("view mode, type in capitals") << "Password" << qint64(0) << false << false << "show|-";
        QTest::newRow("view mode, name row") << "name" << qint64(0) << false << false << "";
        // Position 0 of 0 to 1: no "move up", but "move down". The next type is not a separator,
        // so "add separator" is offered; the row above a separator further down lacks it.
        QTest::newRow("edit, name row on top above a password row")
            << "name,password" << qint64(0) << true << false
            << kBasicAboveAndBelow + "|-|move down|-|add separator|-|remove";
        QTest::newRow("edit, password row last, advanced on")
            << "name,password" << qint64(1) << true << true
            << "generate password|show|-|hide|-|" + kBasicBelow
                   + "|-|add shell command below|add hidden shell command below|-|move up|-|add separator|-|remove";
        // Dashes are part of the comparison, so two in a row are expected literally. A separator
        // row offers no further separator.
        QTest::newRow("edit, separator between two rows")
            << "name,separator,url" << qint64(1) << true << false << kBasicBelow + "|-|-|move up|move down|-|remove";
        QTest::newRow("edit, the only row")
            << "name" << qint64(0) << true << false << kBasicAboveAndBelow + "|-|-|add separator|-|remove";
        QTest::newRow("edit, row above a separator")
            << "url,separator" << qint64(0) << true << false << kBasicAboveAndBelow + "|-|move down|-|remove";
        QTest::newRow("edit, top row with advanced options")
            << "shell,name" << qint64(0) << true << true
            << kBasicAboveAndBelow
                   + "|-|add shell command above|add shell command below|add hidden shell command above"
                     "|add hidden shell command below|-|move down|-|add separator|-|remove";
        // The row's own type hidden-shell does not bring in the shell items; the advanced flag
        // does.
        QTest::newRow("edit, middle row, advanced off")
            << "name,hidden-shell,name" << qint64(1) << true << false
            << kBasicBelow + "|-|-|move up|move down|-|add separator|-|remove";
    }

    void itemsByRowAndState()
    {
        QFETCH(QString, types);
        QFETCH(qint64, position);
        QFETCH(bool, editing);
        QFETCH(bool, advanced);
        QFETCH(QString, items);
        const editor::PropertyRows rows = rowsOf(types);
        // The table names a display position while the menu state wants a control index; order()
        // translates.
        QCOMPARE(itemsOf(rows, rows.order().at(position), editing, advanced), items);
    }

    // The menu follows the display position, not the control index.
    void movedRowsOfferTheItemsOfTheirNewPlace()
    {
        editor::PropertyRows rows = rowsOf(QStringLiteral("name,password"));
        const ControlIndex first = rows.order().at(0);
        const ControlIndex second = rows.order().at(1);
        // The order is now second, first: the control indexes stay with their rows while positions
        // 0 and 1 change hands.
        QVERIFY(rows.move_property(first, editor::MoveDirection::Down));

        const QStringList risen = editor::propertyMenuItems(editor::propertyMenuState(rows, second, true, false));
        QVERIFY(risen.contains(QStringLiteral("add password above")));
        QVERIFY(!risen.contains(QStringLiteral("move up")));
        QVERIFY(risen.contains(QStringLiteral("move down")));

        const QStringList sunk = editor::propertyMenuItems(editor::propertyMenuState(rows, first, true, false));
        QVERIFY(!sunk.contains(QStringLiteral("add property above")));
        QVERIFY(sunk.contains(QStringLiteral("move up")));
        QVERIFY(!sunk.contains(QStringLiteral("move down")));
    }

    void stateOfARow()
    {
        const editor::PropertyRows rows = rowsOf(QStringLiteral("name,separator,url"));
        const editor::PropertyMenuState middle = editor::propertyMenuState(rows, rows.order().at(1), true, true);
        QCOMPARE(middle.type, QStringLiteral("separator"));
        QCOMPARE(middle.position, 1);
        QCOMPARE(middle.lastPosition, 2);
        QCOMPARE(middle.nextType, QStringLiteral("url"));
        QVERIFY(middle.editing && middle.advancedOptions);
        // The bottom row has no next row, so its next type reads as an empty text.
        QCOMPARE(editor::propertyMenuState(rows, rows.order().at(2), false, false).nextType, QString());
    }

    void choiceOfAnItem_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<PropertyMenuAction>("action");
        QTest::addColumn<QString>("type");
        QTest::addColumn<qint64>("position"); // for a row at display position 3

        using A = PropertyMenuAction;
        // "above" takes the row's own position 3, "below" the one after it, 3 + 1 = 4. The word
        // "property" leads to the type "name".
        QTest::newRow("add property above") << "add property above" << A::AddProperty << "name" << qint64(3);
        QTest::newRow("add property below") << "add property below" << A::AddProperty << "name" << qint64(4);
        QTest::newRow("add password above") << "add password above" << A::AddProperty << "password" << qint64(3);
        QTest::newRow("add password below") << "add password below" << A::AddProperty << "password" << qint64(4);
        QTest::newRow("add url above") << "add url above" << A::AddProperty << "url" << qint64(3);
        QTest::newRow("add url below") << "add url below" << A::AddProperty << "url" << qint64(4);
        QTest::newRow("add shell command above") << "add shell command above" << A::AddProperty << "shell" << qint64(3);
        QTest::newRow("add shell command below") << "add shell command below" << A::AddProperty << "shell" << qint64(4);
        QTest::newRow("add hidden shell command above")
            << "add hidden shell command above" << A::AddProperty << "hidden-shell" << qint64(3);
        QTest::newRow("add hidden shell command below")
            << "add hidden shell command below" << A::AddProperty << "hidden-shell" << qint64(4);
        // Names no side and counts as below, so the position is 4.
        QTest::newRow("add separator") << "add separator" << A::AddProperty << "separator" << qint64(4);
        // Choices that insert nothing leave the type empty and the position 0; that 0 does not
        // mean the top row.
        QTest::newRow("generate password") << "generate password" << A::GeneratePassword << "" << qint64(0);
        QTest::newRow("show") << "show" << A::Show << "" << qint64(0);
        QTest::newRow("hide") << "hide" << A::Hide << "" << qint64(0);
        QTest::newRow("move up") << "move up" << A::MoveUp << "" << qint64(0);
        QTest::newRow("move down") << "move down" << A::MoveDown << "" << qint64(0);
        QTest::newRow("remove") << "remove" << A::Remove << "" << qint64(0);
        QTest::newRow("separator line") << "-" << A::None << "" << qint64(0);
        QTest::newRow("dismissed") << "" << A::None << "" << qint64(0);
    }

    void choiceOfAnItem()
    {
        QFETCH(QString, item);
        QFETCH(PropertyMenuAction, action);
        QFETCH(QString, type);
        QFETCH(qint64, position);
        // The expected positions 3 and 4 are reckoned from this 3, so it can't change without the
        // table.
        const editor::PropertyMenuChoice choice = editor::propertyMenuChoice(item, 3);
        QCOMPARE(choice.action, action);
        QCOMPARE(choice.type, type);
        QCOMPARE(choice.position, position);
    }
};

OSTRELLE_REGISTER_TEST(PropertyMenuTest)
#include "tst_property_menu.moc"
