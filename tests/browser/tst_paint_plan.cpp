#include "browser/find.h"
#include "browser/folder_tree.h"
#include "browser/paint_plan.h"
#include "browser_test_support.h"
#include "test_registry.h"

#include <QTest>

using namespace ostrelle;
using namespace ostrelle::browser;

namespace {

const QColor text(0x11, 0x22, 0x33);

// Folder 5 with a description, folder 6 without.
FolderTree folders()
{
    return FolderTree::build({
        {5, 0, 0, QStringLiteral("Bank"), QStringLiteral("accounts and cards")},
        {6, 0, 1, QStringLiteral("Plain"), QString()},
    });
}

CellContext cell(qint64 row, const QString &title, qint64 id, RowKind kind)
{
    CellContext context;
    context.row = row;
    context.title = title;
    context.id = id;
    context.kind = kind;
    context.width = 200;
    context.textColour = text;
    context.font = {QStringLiteral("Sans"), 13, false};
    return context;
}

// Pieces as "text@x colour[_]", "_" marking underline.
QStringList describe(const CellPaintPlan &plan)
{
    QStringList pieces;
    for (const TextPiece &piece : plan.pieces)
        pieces.append(QStringLiteral("%1@%2 %3%4")
                          .arg(piece.text)
                          .arg(piece.x)
                          .arg(piece.colour.name(), piece.underline ? QStringLiteral("_") : QString()));
    return pieces;
}

} // namespace

class PaintPlanTest : public QObject {
    Q_OBJECT

    FolderTree m_tree = folders();
    Find m_find{nullptr, {}, test::fixedWidth()};

private slots:
    void init()
    {
        m_find.StringFormat.clear();
        m_find.keyNavFormat.clear();
    }

    // «Bank » in the text colour, «Acc» in blue, «ount» in the text colour, each piece where
    // the previous one ends (7 pixels a character).
    void match()
    {
        m_find.StringFormat.insert(2, Find::highlight_middle(QStringLiteral("Bank Account"), QStringLiteral("acc"), false));
        const CellPaintPlan plan = planCellPaint(cell(2, QStringLiteral("Bank Account"), 40, RowKind::Password), m_find, m_tree);
        QVERIFY(plan.painted);
        QVERIFY(!plan.icon);
        QCOMPARE(describe(plan), (QStringList{"Bank @0 #112233", "Acc@35 #2465d9", "ount@56 #112233"}));
    }

    // On a dark list the match is drawn in the dark appearance's lighter blue, which reads there.
    void matchOnADarkList()
    {
        m_find.StringFormat.insert(2, Find::highlight_middle(QStringLiteral("Bank Account"), QStringLiteral("acc"), false));
        CellContext dark = cell(2, QStringLiteral("Bank Account"), 40, RowKind::Password);
        dark.darkMode = true;
        QCOMPARE(describe(planCellPaint(dark, m_find, m_tree)),
                 (QStringList{"Bank @0 #112233", "Acc@35 #8ab4f8", "ount@56 #112233"}));
    }

    void matchOnTheSelectedRow()
    {
        m_find.StringFormat.insert(2, Find::highlight_middle(QStringLiteral("Bank Account"), QStringLiteral("acc"), false));
        CellContext selected = cell(2, QStringLiteral("Bank Account"), 40, RowKind::Password);
        selected.selected = true;
        QCOMPARE(describe(planCellPaint(selected, m_find, m_tree)),
                 (QStringList{"Bank @0 #112233", "Acc@35 #112233_", "ount@56 #112233"}));
    }

    // Bold rows measure in bold (10.5 pixels a character with the fixed measurer).
    void matchOnABoldRow()
    {
        m_find.StringFormat.insert(0, Find::highlight_middle(QStringLiteral("Mail"), QStringLiteral("Mail"), false));
        CellContext bold = cell(0, QStringLiteral("Mail"), 40, RowKind::Password);
        bold.font.bold = true;
        QCOMPARE(describe(planCellPaint(bold, m_find, m_tree)), (QStringList{"@0 #112233", "Mail@0 #2465d9", "@42 #112233"}));
    }

    // While the type-ahead table holds a row, the search hits are drawn plainly.
    void typeAheadWins()
    {
        m_find.StringFormat.insert(1, Find::highlight_middle(QStringLiteral("Mail"), QStringLiteral("ai"), false));
        m_find.keyNavFormat.insert(3, Find::highlight_middle(QStringLiteral("Mail"), QStringLiteral("ma"), true));
        QVERIFY(!planCellPaint(cell(1, QStringLiteral("Mail"), 40, RowKind::Password), m_find, m_tree).painted);
        QCOMPARE(describe(planCellPaint(cell(3, QStringLiteral("Mail"), 41, RowKind::Password), m_find, m_tree)),
                 (QStringList{"@0 #112233", "Ma@0 #2465d9", "il@14 #112233"}));
    }

    // An entry made for another row's title is not painted on this one.
    void staleEntry()
    {
        m_find.StringFormat.insert(0, Find::highlight_middle(QStringLiteral("Old title"), QStringLiteral("old"), false));
        m_find.StringFormat.insert(1, Find::highlight_middle(QStringLiteral("Other"), QStringLiteral("th"), false));
        QVERIFY(!planCellPaint(cell(0, QStringLiteral("New title"), 40, RowKind::Password), m_find, m_tree).painted);
        // A folder row falls back to its own drawing: the icon, no highlight.
        const CellPaintPlan folder = planCellPaint(cell(1, QStringLiteral("Bank"), 5, RowKind::Folder), m_find, m_tree);
        QVERIFY(folder.icon);
        QCOMPARE(describe(folder), QStringList{"Bank@0 #112233"});
    }

    // A title with markup is drawn as its text, measured as its text.
    void markupIsText()
    {
        const QString title = QStringLiteral("<b>Bold</b> &amp; <i>x</i>");
        m_find.StringFormat.insert(0, Find::highlight_middle(title, QStringLiteral("bold"), false));
        QCOMPARE(describe(planCellPaint(cell(0, title, 40, RowKind::Password), m_find, m_tree)),
                 (QStringList{"<b>@0 #112233", "Bold@21 #2465d9", "</b> &amp; <i>x</i>@49 #112233"}));
        CellContext wide = cell(1, title, 5, RowKind::Folder);
        wide.width = 400;
        const CellPaintPlan folder = planCellPaint(wide, m_find, m_tree);
        QCOMPARE(describe(folder), QStringList{title + QStringLiteral("@0 #112233")});
        QCOMPARE(folder.icon->x, 4 + 7 * title.size());
    }

    // A folder row with a highlight entry is drawn from the entry, without the icon.
    void folderWithEntry()
    {
        m_find.keyNavFormat.insert(0, Find::highlight_middle(QStringLiteral("Bank"), QStringLiteral("ba"), true));
        const CellPaintPlan plan = planCellPaint(cell(0, QStringLiteral("Bank"), 5, RowKind::Folder), m_find, m_tree);
        QVERIFY(plan.painted);
        QVERIFY(!plan.icon);
    }

    // The icon 4 pixels after the title and 4 below the row's top, 14 pixels square; the
    // dark-mode picture in dark mode.
    void folderIcon_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::newRow("light") << false;
        QTest::newRow("dark") << true;
    }

    void folderIcon()
    {
        QFETCH(bool, dark);
        CellContext folder = cell(0, QStringLiteral("Bank"), 5, RowKind::Folder);
        folder.darkMode = dark;
        const CellPaintPlan plan = planCellPaint(folder, m_find, m_tree);
        QVERIFY(plan.painted);
        QCOMPARE(describe(plan), QStringList{"Bank@0 #112233"});
        QVERIFY(plan.icon);
        QCOMPARE(plan.icon->x, 32.0);
        QCOMPARE(plan.icon->y, 4.0);
        QCOMPARE(plan.icon->size, 14.0);
        QCOMPARE(plan.icon->darkMode, dark);
    }

    // A long title is cut to less than the cell's width - 16 and the icon sits at that width.
    void longFolderTitle()
    {
        CellContext folder = cell(0, QStringLiteral("A very long folder title indeed"), 5, RowKind::Folder);
        folder.width = 100.5;
        const CellPaintPlan plan = planCellPaint(folder, m_find, m_tree);
        QCOMPARE(plan.icon->x, 84.5);
        // "A very l..." measures 77, one more character 84: not narrower than 84.
        QCOMPARE(describe(plan), QStringList{"A very l...@0 #112233"});
    }

    // A title exactly as wide as the cell allows keeps the icon right after it; one character
    // more and the title is cut to less than width - 16 with the icon at width - 16.
    void folderIconAtTheLimit_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<double>("iconX");
        QTest::newRow("width - 20") << "0123456789" << "0123456789" << 74.0;
        QTest::newRow("one more") << "0123456789a" << "0123456..." << 74.0;
        QTest::newRow("empty") << "" << "" << 4.0;
        QTest::newRow("very long") << QString(100000, QLatin1Char('x')) << "xxxxxxx..." << 74.0;
    }

    void folderIconAtTheLimit()
    {
        QFETCH(QString, title);
        QFETCH(QString, shown);
        QFETCH(double, iconX);
        CellContext folder = cell(0, title, 5, RowKind::Folder);
        folder.width = 90;
        const CellPaintPlan plan = planCellPaint(folder, m_find, m_tree);
        QCOMPARE(describe(plan), QStringList{shown + QStringLiteral("@0 #112233")});
        QCOMPARE(plan.icon->x, iconX);
    }

    // A hit wider than its cell keeps what fits of its pieces, the match still in blue (or
    // underlined on the selected row), and ends with "..." in the text colour where the kept
    // text ends; a hit that fits has no "...".
    void longHit_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("search");
        QTest::addColumn<double>("width");
        QTest::addColumn<bool>("selected");
        QTest::addColumn<QStringList>("pieces");
        QTest::newRow("fits") << "Bank Account" << "acc" << 85.0 << false
                              << QStringList{"Bank @0 #112233", "Acc@35 #2465d9", "ount@56 #112233"};
        QTest::newRow("as wide as the cell") << "Bank Account" << "acc" << 84.0 << false
                                             << QStringList{"Bank @0 #112233", "Acc@35 #2465d9", "@56 #112233",
                                                            "...@56 #112233"};
        QTest::newRow("cut after the match")
            << "Bank Account of the family" << "acc" << 100.0 << false
            << QStringList{"Bank @0 #112233", "Acc@35 #2465d9", "oun@56 #112233", "...@77 #112233"};
        QTest::newRow("cut in the match") << "Bank Account" << "account" << 70.0 << false
                                          << QStringList{"Bank @0 #112233", "A@35 #2465d9", "@42 #112233",
                                                         "...@42 #112233"};
        QTest::newRow("cut in the match, selected")
            << "Bank Account" << "account" << 70.0 << true
            << QStringList{"Bank @0 #112233", "A@35 #112233_", "@42 #112233", "...@42 #112233"};
        QTest::newRow("cut before the match") << "A very long title with a hit" << "hit" << 50.0 << false
                                              << QStringList{"A ve@0 #112233", "@28 #2465d9", "@28 #112233",
                                                             "...@28 #112233"};
        QTest::newRow("a very long title")
            << QStringLiteral("Bank Account ") + QString(100000, QLatin1Char('x')) << "acc" << 100.0 << false
            << QStringList{"Bank @0 #112233", "Acc@35 #2465d9", "oun@56 #112233", "...@77 #112233"};
    }

    void longHit()
    {
        QFETCH(QString, title);
        QFETCH(QString, search);
        QFETCH(double, width);
        QFETCH(bool, selected);
        QFETCH(QStringList, pieces);
        m_find.StringFormat.insert(0, Find::highlight_middle(title, search, false));
        CellContext hit = cell(0, title, 40, RowKind::Password);
        hit.width = width;
        hit.selected = selected;
        QCOMPARE(describe(planCellPaint(hit, m_find, m_tree)), pieces);
    }

    // The list's own drawing: a folder without a description or not in the tree, a record
    // without an entry, and the hidden columns of a folder row.
    void defaultDrawing_data()
    {
        QTest::addColumn<qint64>("id");
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("column");
        QTest::newRow("no description") << qint64(6) << int(RowKind::Folder) << 0;
        QTest::newRow("folder not in the tree") << qint64(99) << int(RowKind::Folder) << 0;
        QTest::newRow("record") << qint64(5) << int(RowKind::Password) << 0;
        QTest::newRow("id column") << qint64(5) << int(RowKind::Folder) << 1;
    }

    void defaultDrawing()
    {
        QFETCH(qint64, id);
        QFETCH(int, kind);
        QFETCH(int, column);
        CellContext context = cell(0, QStringLiteral("Title"), id, static_cast<RowKind>(kind));
        context.column = column;
        const CellPaintPlan plan = planCellPaint(context, m_find, m_tree);
        QVERIFY(!plan.painted);
        QVERIFY(plan.pieces.isEmpty());
        QVERIFY(!plan.icon);
    }
};

OSTRELLE_REGISTER_TEST(PaintPlanTest)
#include "tst_paint_plan.moc"
