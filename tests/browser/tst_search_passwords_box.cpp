// The record list widget: rows by pre-order number, expansion whose handler runs before the
// call returns, collapse that removes the rows beneath, selection, where a drop lands, and a
// cell painted from its plan.
#include "browser/search_passwords_box.h"
#include "browser_test_support.h"
#include "test_registry.h"

using namespace ostrelle;
using namespace ostrelle::browser;
using namespace ostrelle::test;

Q_DECLARE_METATYPE(ostrelle::SearchPasswordsBox::DropPlace)

namespace {

QStringList rowsOf(const SearchPasswordsBox &list)
{
    QList<ListRow> rows;
    for (int i = 0; i < list.rowCount(); ++i)
        rows << list.row(i);
    return describeRows(rows);
}

// Work (open: Mail, open with one record; Empty; a record), Bank, a record at the top level.
QList<ListRow> exampleRows()
{
    return {
        {QStringLiteral("Work"), 3, RowKind::Folder, 0, true, true},
        {QStringLiteral("Mail"), 7, RowKind::Folder, 1, true},
        {QStringLiteral("Mail 1"), 20, RowKind::Password, 2, false, true, true},
        {QStringLiteral("Empty"), 5, RowKind::Folder, 1},
        {QStringLiteral("Work 1"), 30, RowKind::Password, 1},
        {QStringLiteral("Bank"), 9, RowKind::Folder, 0},
        {QStringLiteral("Loose"), 40, RowKind::Password, 0},
    };
}

} // namespace

class SearchPasswordsBoxTest : public QObject {
    Q_OBJECT

private slots:
    void rowsInPreOrder()
    {
        SearchPasswordsBox list(nullptr);
        list.appendRows(exampleRows());
        QCOMPARE(rowsOf(list), (QStringList{"Work|folder|0|+|b", "Mail|folder|1|+", "Mail 1|password|2|b|s",
                                            "Empty|folder|1", "Work 1|password|1", "Bank|folder|0",
                                            "Loose|password|0"}));
        QCOMPARE(list.cellText(2, 1), QStringLiteral("20"));
        QCOMPARE(list.cellText(2, 2), QStringLiteral("password"));
        QCOMPARE(list.selectedRow(), 2);
        QCOMPARE(list.rowOfItem(list.itemAtRow(4)), 4);
        QVERIFY(!list.itemAtRow(7));

        list.selectRow(-1);
        QCOMPARE(list.selectedRow(), -1);
        QVERIFY(!list.currentIndex().isValid());
        list.removeAllRows();
        QCOMPARE(list.rowCount(), 0);
    }

    // The expansion's handler runs inside the call and puts the rows beneath the folder; a
    // collapse removes them before its handler runs.
    void expansionAndCollapse()
    {
        SearchPasswordsBox list(nullptr);
        list.appendRows(exampleRows());
        QStringList events;
        list.ExpandRow = [&](int row) {
            events << QStringLiteral("expand %1").arg(row);
            list.insertChildRows(row, {{QStringLiteral("Bank 1"), 50, RowKind::Password, 1}});
        };
        list.CollapseRow = [&](int row) { events << QStringLiteral("collapse %1, %2 rows").arg(row).arg(list.rowCount()); };

        list.setRowExpanded(5, true);
        QCOMPARE(events, QStringList{"expand 5"});
        QCOMPARE(list.cellText(6, 0), QStringLiteral("Bank 1"));
        QCOMPARE(list.rowDepth(6), 1);

        list.setRowExpanded(1, false);
        QCOMPARE(events.last(), QStringLiteral("collapse 1, 7 rows"));
        QCOMPARE(list.cellText(2, 0), QStringLiteral("Empty"));

        // A record, or a folder already in the state asked for, raises nothing.
        events.clear();
        list.setRowExpanded(3, true);
        list.setRowExpanded(0, true);
        list.setRowExpanded(1, false);
        QVERIFY(events.isEmpty());
    }

    // A press on a folder's arrow opens or closes the folder and nothing else: the row's click
    // handler does not hear of it, and the selection stays where it was. A selected row that the
    // collapse removes leaves no row selected, rather than the tree view's choice of a row near it.
    void arrowPressKeepsTheSelection_data()
    {
        QTest::addColumn<QString>("selected");
        QTest::addColumn<QString>("arrow");
        QTest::addColumn<QString>("selectedAfter");
        QTest::newRow("closing the folder of the selected row") << "Mail 1" << "Mail" << "";
        QTest::newRow("closing a folder above it") << "Mail 1" << "Work" << "";
        QTest::newRow("closing a folder beside it") << "Loose" << "Work" << "Loose";
        QTest::newRow("closing the selected folder itself") << "Mail" << "Mail" << "Mail";
        QTest::newRow("opening a folder") << "Mail 1" << "Bank" << "Mail 1";
    }

    void arrowPressKeepsTheSelection()
    {
        QFETCH(QString, selected);
        QFETCH(QString, arrow);
        QFETCH(QString, selectedAfter);
        SearchPasswordsBox list(nullptr);
        list.resize(300, 300);
        list.setRowsExpandable(true);
        list.appendRows(exampleRows());
        QStringList presses;
        list.MouseDown = [&](int x, int y) {
            presses << list.cellText(list.rowAt(x, y), 0);
            return false;
        };
        list.ExpandRow = [&](int row) {
            list.insertChildRows(row, {{QStringLiteral("Bank 1"), 50, RowKind::Password, 1}});
        };
        const auto rowOf = [&](const QString &title) {
            for (int i = 0; i < list.rowCount(); ++i) {
                if (list.cellText(i, 0) == title)
                    return i;
            }
            return -1;
        };
        list.selectRow(rowOf(selected));
        const int folder = rowOf(arrow);
        const bool wasOpen = list.isRowExpanded(folder);
        const QRect cell = list.visualItemRect(list.itemAtRow(folder));
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, QPoint(cell.left() - list.indentation() / 2, cell.center().y()));

        QCOMPARE(list.isRowExpanded(rowOf(arrow)), !wasOpen);
        QCOMPARE(presses, QStringList());
        QCOMPARE(list.selectedRow(), rowOf(selectedAfter));
        // A press on the row itself is a click on it.
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, cell.center());
        QCOMPARE(presses, QStringList{arrow});
    }

    // A chain of folders, each open, with a record at the bottom: rows deeper than the list
    // nests keep their depth, their parent, their expansion and their arrow, which a click
    // closes and opens as any other's.
    void deepChainRows_data()
    {
        QTest::addColumn<int>("depth");
        QTest::addColumn<int>("row"); // the folder closed and opened
        QTest::newRow("shallow") << 3 << 2;
        QTest::newRow("at the nesting") << SearchPasswordsBox::kNestedLevels << SearchPasswordsBox::kNestedLevels - 1;
        QTest::newRow("beyond the nesting, its deepest folder") << 300 << 299;
        QTest::newRow("beyond the nesting, a folder with folders beneath") << 300 << 280;
        QTest::newRow("100,000 deep") << 100000 << 99990;
    }

    void deepChainRows()
    {
        QFETCH(int, depth);
        QFETCH(int, row);
        QList<ListRow> chain;
        for (int level = 0; level < depth; ++level)
            chain.append({QStringLiteral("Level %1").arg(level), level + 1, RowKind::Folder, level, true});
        chain.append({QStringLiteral("Bottom"), 1, RowKind::Password, depth});
        SearchPasswordsBox list(nullptr);
        list.resize((std::min(depth, SearchPasswordsBox::kNestedLevels) + 2) * list.indentation() + 200, 200);
        list.setRowsExpandable(true);
        list.appendRows(chain);
        QCOMPARE(list.rowCount(), depth + 1);
        QCOMPARE(list.rowDepth(depth), depth);
        QCOMPARE(parentRowIndex(list, depth), depth - 1);
        QCOMPARE(list.dropRows(depth, SearchPasswordsBox::DropPlace::Above), std::make_pair(depth - 1, depth - 1));
        QVERIFY(list.isRowExpanded(depth - 1));

        QStringList events;
        list.ExpandRow = [&](int at) {
            events << QStringLiteral("expand %1").arg(at);
            list.insertChildRows(at, {{QStringLiteral("Added"), 2, RowKind::Password, list.rowDepth(at) + 1}});
        };
        list.CollapseRow = [&](int at) { events << QStringLiteral("collapse %1, %2 rows").arg(at).arg(list.rowCount()); };
        const auto clickArrow = [&] {
            QTreeWidgetItem *item = list.itemAtRow(row);
            list.scrollToItem(item);
            const QRect cell = list.visualItemRect(item);
            QTest::mouseClick(list.viewport(), Qt::LeftButton, {},
                              QPoint(cell.left() - list.indentation() / 2, cell.center().y()));
        };
        clickArrow();
        QCOMPARE(events, QStringList{QStringLiteral("collapse %1, %2 rows").arg(row).arg(row + 1)});
        QVERIFY(!list.isRowExpanded(row));
        clickArrow();
        QCOMPARE(events.last(), QStringLiteral("expand %1").arg(row));
        QCOMPARE(list.rowCount(), row + 2);
        QCOMPARE(list.row(row + 1).title, QStringLiteral("Added"));
        QCOMPARE(list.rowDepth(row + 1), row + 1);
        QVERIFY(list.isRowExpanded(row));
        QVERIFY(!list.viewport()->grab().isNull());
    }

    // The tree view draws no arrow for a folder row beyond the nesting (it holds no rows beneath
    // it); the list draws it itself. It looks exactly as the tree view's own arrow of a nested
    // folder row in the same state, open or closed, and a record row there has none.
    void arrowsBeyondTheNesting()
    {
        const auto arrowOf = [](SearchPasswordsBox &list, int row) {
            QTreeWidgetItem *item = list.itemAtRow(row);
            list.scrollToItem(item);
            const QRect cell = list.visualItemRect(item);
            return list.viewport()
                ->grab(QRect(cell.left() - list.indentation(), cell.top(), list.indentation(), cell.height()))
                .toImage();
        };
        const auto shown = [](SearchPasswordsBox &list, const QList<ListRow> &rows, int levels) {
            list.resize((levels + 2) * list.indentation() + 200, 200);
            list.setRowsExpandable(true);
            list.appendRows(rows);
            list.show();
            return QTest::qWaitForWindowExposed(&list);
        };
        // An open folder with a closed folder and a record beneath it.
        const auto bottom = [](int depth) {
            return QList<ListRow>{{QStringLiteral("Open"), 1, RowKind::Folder, depth, true},
                                  {QStringLiteral("Closed"), 2, RowKind::Folder, depth + 1},
                                  {QStringLiteral("Record"), 3, RowKind::Password, depth + 1}};
        };

        SearchPasswordsBox nested(nullptr);
        QVERIFY(shown(nested, bottom(0), 1));
        const QImage open = arrowOf(nested, 0);
        const QImage closed = arrowOf(nested, 1);
        const QImage none = arrowOf(nested, 2);
        QVERIFY(open != closed && open != none && closed != none);

        const int depth = SearchPasswordsBox::kNestedLevels + 20;
        QList<ListRow> chain;
        for (int level = 0; level < depth; ++level)
            chain.append({QStringLiteral("Level %1").arg(level), level + 10, RowKind::Folder, level, true});
        chain.append(bottom(depth));
        SearchPasswordsBox deep(nullptr);
        QVERIFY(shown(deep, chain, SearchPasswordsBox::kNestedLevels));
        QCOMPARE(arrowOf(deep, depth), open);
        QCOMPARE(arrowOf(deep, depth + 1), closed);
        QCOMPARE(arrowOf(deep, depth + 2), none);
        // Closed, the folder shows the closed arrow.
        deep.setRowExpanded(depth, false);
        QCOMPARE(arrowOf(deep, depth), closed);
    }

    // Where a drop lands: above a row after the row before it, below a row after its last row,
    // onto a folder first inside it, below the last row at the top level.
    void dropRows_data()
    {
        QTest::addColumn<int>("target");
        QTest::addColumn<SearchPasswordsBox::DropPlace>("place");
        QTest::addColumn<int>("dropRow");
        QTest::addColumn<int>("parentRow");
        using Place = SearchPasswordsBox::DropPlace;
        const Place above = Place::Above;
        const Place below = Place::Below;
        const Place onto = Place::Onto;
        QTest::newRow("above the first row") << 0 << above << -1 << -1;
        QTest::newRow("above a folder's first child") << 1 << above << 0 << 0;
        QTest::newRow("above a row after an open sibling") << 3 << above << 2 << 0;
        QTest::newRow("below an open folder: after its rows") << 1 << below << 2 << 0;
        QTest::newRow("below a record") << 4 << below << 4 << 0;
        QTest::newRow("below the open top-level folder") << 0 << below << 4 << -1;
        QTest::newRow("onto a closed folder") << 5 << onto << 5 << 5;
        QTest::newRow("onto an open folder") << 1 << onto << 1 << 1;
        QTest::newRow("the empty area") << -1 << Place::EmptyArea << 6 << -1;
    }

    void dropRows()
    {
        QFETCH(int, target);
        QFETCH(SearchPasswordsBox::DropPlace, place);
        QFETCH(int, dropRow);
        QFETCH(int, parentRow);
        SearchPasswordsBox list(nullptr);
        list.appendRows(exampleRows());
        const auto [drop, parent] = list.dropRows(target, place);
        QCOMPARE(drop, dropRow);
        QCOMPARE(parent, parentRow);
    }

    // A point near a row's top or bottom edge drops above or below it, in between onto a
    // folder row or by the halves of a record row; below the last row into the empty area.
    void dropPlaceAt_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("dy"); // from the row's top; -1 below the last row
        QTest::addColumn<SearchPasswordsBox::DropPlace>("place");
        using Place = SearchPasswordsBox::DropPlace;
        QTest::newRow("folder, top edge") << 5 << 2 << Place::Above;
        QTest::newRow("folder, middle") << 5 << 11 << Place::Onto;
        QTest::newRow("folder, bottom edge") << 5 << 20 << Place::Below;
        QTest::newRow("record, upper half") << 6 << 7 << Place::Above;
        QTest::newRow("record, lower half") << 6 << 14 << Place::Below;
        QTest::newRow("below the last row") << 6 << -1 << Place::EmptyArea;
    }

    void dropPlaceAt()
    {
        QFETCH(int, row);
        QFETCH(int, dy);
        QFETCH(SearchPasswordsBox::DropPlace, place);
        SearchPasswordsBox list(nullptr);
        list.resize(300, 400);
        list.appendRows(exampleRows());
        const QRect rect = list.visualItemRect(list.itemAtRow(row));
        QCOMPARE(rect.height(), SearchPasswordsBox::kRowHeight);
        const QPoint point(rect.center().x(), dy < 0 ? rect.bottom() + 40 : rect.top() + dy);
        QCOMPARE(list.dropPlaceAt(point), place);
    }

    // A title of 100,000 characters in the list's own drawing looks exactly like its first 400
    // characters, which already reach past the cell: it ends with the ellipsis at the same place.
    void veryLongTitleDrawnAsItsStart_data()
    {
        QTest::addColumn<bool>("bold");
        QTest::newRow("plain") << false;
        QTest::newRow("bold") << true;
    }

    void veryLongTitleDrawnAsItsStart()
    {
        QFETCH(bool, bold);
        QString title;
        while (title.size() < 100000)
            title += QStringLiteral("Imported title %1 ").arg(title.size());
        const auto shot = [&](const QString &shown) {
            SearchPasswordsBox list(nullptr);
            list.resize(232, 100);
            list.appendRows({{shown, 1, RowKind::Password, 0, false, bold}});
            return list.viewport()->grab().toImage();
        };
        const QImage whole = shot(title);
        QCOMPARE(whole, shot(title.left(400)));
        QVERIFY(whole != shot(title.left(20)));
    }

    // The plan's pieces are drawn where it says, in its colours; a cell without a
    // plan is the list's own.
    void cellPaintedFromThePlan()
    {
        SearchPasswordsBox list(nullptr);
        list.resize(300, 200);
        list.appendRows({{QStringLiteral("<b>Bank</b> Account"), 1, RowKind::Password, 0},
                         {QStringLiteral("Other"), 2, RowKind::Password, 0}});
        QList<CellContext> asked;
        list.CellTextPaint = [&](const CellContext &cell) {
            asked << cell;
            CellPaintPlan plan;
            if (cell.row == 0) {
                plan.painted = true;
                plan.pieces = {{QStringLiteral("<b>Bank</b> "), 0, cell.textColour, false},
                               {QStringLiteral("Account"), 200, kMatchColour, false}};
            }
            return plan;
        };
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        const QImage shot = list.viewport()->grab().toImage();
        const auto colouredColumns = [&](int row) {
            const QRect place = list.visualItemRect(list.itemAtRow(row));
            QList<int> columns;
            for (int x = place.left(); x <= place.right(); ++x) {
                for (int y = place.top(); y <= place.bottom(); ++y) {
                    if (QColor(shot.pixel(x, y)) == kMatchColour) {
                        columns << x;
                        break;
                    }
                }
            }
            return columns;
        };
        const QList<int> first = colouredColumns(0);
        QVERIFY(!first.isEmpty());
        QVERIFY(first.first() >= 200);
        QVERIFY(colouredColumns(1).isEmpty());
        QVERIFY(!asked.isEmpty());
        QCOMPARE(asked.first().title, QStringLiteral("<b>Bank</b> Account"));
        QCOMPARE(asked.first().kind, RowKind::Password);
        QVERIFY(asked.first().width > 200);
    }
};

OSTRELLE_REGISTER_TEST(SearchPasswordsBoxTest)
#include "tst_search_passwords_box.moc"
