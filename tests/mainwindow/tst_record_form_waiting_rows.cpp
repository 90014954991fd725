// A record of many rows makes at first only the controls of the rows near the part of the form in
// sight; the other rows wait with their texts, and get their controls as they come near it or
// when anything looks one up in the window's arrays. Made late, a row stands, reads, saves and
// takes the keyboard as if it had been made with the record.
#include "desktop_font.h"
#include "main_window_test_support.h"
#include "mainwindow/form/record_form.h"
#include "mainwindow/form_scroll.h"
#include "mainwindow/positions.h"
#include "row_checks.h"
#include "test_registry.h"

#include <QPushButton>

#include <optional>

using namespace ostrelle;

namespace {

constexpr int kRows = 600;

qsizetype madeRows(const PasswordsWindow &w)
{
    qsizetype made = 0;
    for (const qint64 index : w.PropertiesOrder)
        made += w.PropertyLabelInput.waiting(index) ? 0 : 1;
    return made;
}

bool waiting(const PasswordsWindow &w, qsizetype position)
{
    return w.PropertyLabelInput.waiting(w.PropertiesOrder.at(position));
}

// The record's properties as stored, against `expected` as the form would have saved it.
QString storedProperties(PasswordsWindow &w, qint64 id)
{
    return QString::fromStdString(w.CredentialInstance->find_password(id).properties.dump());
}

QString asSaved(const QString &properties)
{
    return QString::fromStdString(Json::parse(properties.toStdString()).dump());
}

// Rows of one label and value, but for the row at `longAt`, whose label is long.
QString rowsWithOneLongLabel(int count, int longAt)
{
    const QString longLabel = QStringLiteral("a label much longer than all the others");
    QStringList rows;
    for (int row = 0; row < count; ++row)
        rows << QStringLiteral(R"({"label":"%1","value":"v","type":"name"})")
                    .arg(row == longAt ? longLabel : QStringLiteral("l"));
    return QLatin1Char('[') + rows.join(QLatin1Char(',')) + QLatin1Char(']');
}

} // namespace

class WaitingRowsTest : public QObject {
    Q_OBJECT

private slots:
    // Also with a larger desktop font, whose rows are taller than the design's: rows made late
    // take their height as rows made at load.
    void rowsGetTheirControlsNearSight_data()
    {
        QTest::addColumn<int>("points");
        QTest::newRow("the desktop's font") << 0;
        QTest::newRow("14 pt") << 14;
    }

    void rowsGetTheirControlsNearSight()
    {
        QFETCH(int, points);
        std::optional<test::DesktopFont> font;
        if (points > 0)
            font.emplace(points);
        test::MainWindowEnvironment env;
        PasswordsWindow &w = *env.openSettled();
        w.load_record(test::storeRecord(w, test::manyProperties(kRows)));
        QTest::qWait(30);

        QVERIFY(madeRows(w) < kRows / 2);
        QVERIFY(!waiting(w, 0));
        QVERIFY(!waiting(w, kRows - 1));
        QVERIFY(waiting(w, kRows / 2));
        QCOMPARE(test::rowsAsShownFault(w, true), QString());
        QVERIFY(!w.form_status_changed());

        // Scrolled anywhere, the rows in sight stand where they show.
        FormScroll &scroll = *w.formScroll();
        for (const int offset : {scroll.maximum() / 2, scroll.maximum(), scroll.maximum() / 4, 0}) {
            scroll.scrollTo(offset);
            QCOMPARE(test::rowsAsShownFault(w, true), QString());
        }
        QVERIFY(madeRows(w) < kRows);

        // Rows made in edit mode show their inputs for editing.
        w.EditButton->click();
        const qsizetype late = kRows * 3 / 4;
        QVERIFY(waiting(w, late));
        scroll.scrollTo(scroll.maximum() * 3 / 4);
        QVERIFY(!waiting(w, late));
        DesignTextField *label = w.PropertyLabelInput[w.PropertiesOrder.at(late)];
        QVERIFY(label->isVisibleTo(w.formPage()));
        QVERIFY(!label->isReadOnly());
        QCOMPARE(label->wholeText(), QStringLiteral("label %1").arg(late));
        QCOMPARE(test::rowsAsShownFault(w, true), QString());
        QVERIFY(!w.form_status_changed());

        // Looked up, every row is there with its texts, in its place.
        QCOMPARE(test::rowTexts(w).at(kRows / 2), QStringLiteral("label 300|value 300|name"));
        QCOMPARE(madeRows(w), kRows);
        QCOMPARE(test::rowsAsShownFault(w), QString());
    }

    // A row looked up in the window's arrays gets its controls with its band's, where the rows
    // made with the record would have put them, and Tab reaches it in its order.
    void aLookedUpRowStandsInLine()
    {
        test::MainWindowEnvironment env;
        PasswordsWindow &w = *env.openSettled();
        w.load_record(test::storeRecord(w, test::manyProperties(kRows)));
        w.EditButton->click();
        const auto at = [&w](qsizetype position) { return w.PropertiesOrder.at(position); };
        QVERIFY(waiting(w, 300));

        DesignTextField *value = w.PropertyValueInput[at(300)];
        QVERIFY(value);
        QCOMPARE(value->wholeText(), QStringLiteral("value 300"));
        QCOMPARE(value->cursorPosition(), 0);
        QVERIFY(!waiting(w, 288));
        QVERIFY(!waiting(w, 319));
        QCOMPARE(test::onPage(w, value).top(), w.form_top() + 30 * 300);
        // As wide as the value of a row of its kind made with the record.
        QCOMPARE(value->x(), w.PropertyValueInput[at(0)]->x());
        QCOMPARE(value->width(), w.PropertyValueInput[at(0)]->width());
        QCOMPARE(test::nextTabStop(w.PropertyLabelInput[at(300)]), value);
        QCOMPARE(test::nextTabStop(value), w.PropertyLabelInput[at(301)]);

        // The focus brings the row into sight, and the rows next to it get their controls, so
        // that Tab goes on from the band's last row to the next.
        w.PropertyLabelInput[at(319)]->setFocus();
        QVERIFY(!waiting(w, 320));
        QCOMPARE(test::nextTabStop(w.PropertyValueInput[at(319)]), w.PropertyLabelInput[at(320)]);
        // Above the rows made with the record, too.
        QCOMPARE(test::nextTabStop(w.PropertyValueInput[at(31)]), w.PropertyLabelInput[at(32)]);
        // The last band's rows, made with the record, follow the rows above them.
        QCOMPARE(test::nextTabStop(w.PropertyValueInput[at(kRows - 2)]), w.PropertyLabelInput[at(kRows - 1)]);
        QCOMPARE(test::rowsAsShownFault(w, true), QString());
    }

    // A save keeps the waiting rows' texts byte for byte, in their order, also after waiting rows
    // were moved or deleted.
    void waitingRowsSaveAsStored()
    {
        test::MainWindowEnvironment env;
        PasswordsWindow &w = *env.openSettled();
        const QString stored = test::manyProperties(kRows);
        const qint64 id = test::storeRecord(w, stored);
        w.load_record(id);
        w.EditButton->click();
        QVERIFY(madeRows(w) < kRows);
        w.TitleInput->setWholeText(QStringLiteral("Renamed"));
        w.form_status_changed();
        w.SaveButton->click();
        QCOMPARE(storedProperties(w, id), asSaved(stored));

        w.load_record(id);
        w.EditButton->click();
        const qint64 moved = w.PropertiesOrder.at(400);
        QVERIFY(waiting(w, 400));
        w.move_property(moved, QStringLiteral("up"));
        QCOMPARE(w.PropertiesOrder.at(399), moved);
        w.delete_property(w.PropertiesOrder.at(500));
        QVERIFY(w.form_status_changed());
        w.SaveButton->click();

        QStringList rows = test::manyProperties(kRows).mid(1).chopped(1).split(QStringLiteral("},{"));
        rows.swapItemsAt(399, 400);
        rows.removeAt(500);
        const QString expected = rows.join(QStringLiteral("},{"));
        QCOMPARE(storedProperties(w, id), asSaved(QLatin1Char('[') + expected + QLatin1Char(']')));
    }

    // Fitting the widths to the texts measures the rows that wait as it measures those made.
    void widthFittingMeasuresWaitingRows()
    {
        test::MainWindowEnvironment env;
        PasswordsWindow &w = *env.openSettled();
        const auto fittedLabels = [&w](const QString &properties) {
            w.load_record(test::storeRecord(w, properties));
            w.pos->set_window_widths();
            return w.FormLabelsPercent;
        };
        const double shortOnly = fittedLabels(rowsWithOneLongLabel(kRows, -1));
        const double longMade = fittedLabels(rowsWithOneLongLabel(3, 1));
        w.load_record(test::storeRecord(w, rowsWithOneLongLabel(kRows, 400)));
        QVERIFY(waiting(w, 400));
        w.pos->set_window_widths();
        QVERIFY(w.FormLabelsPercent > shortOnly);
        QCOMPARE(w.FormLabelsPercent, longMade);
        QVERIFY(waiting(w, 400));
    }
    // A row made late looks as a row of its kind made with the record: masking, read-only state,
    // what shows, separator lines, menu, cursor and colours.
    void lateRowsLookLikeRowsMadeAtLoad_data()
    {
        QTest::addColumn<bool>("editMode");
        QTest::newRow("view") << false;
        QTest::newRow("edit") << true;
    }

    void lateRowsLookLikeRowsMadeAtLoad()
    {
        QFETCH(bool, editMode);
        test::MainWindowEnvironment env;
        PasswordsWindow &w = *env.openSettled();
        w.load_record(test::storeRecord(w, test::manyProperties(kRows)));
        if (editMode)
            w.EditButton->click();
        const auto look = [&w](qsizetype position) {
            const qint64 i = w.PropertiesOrder.at(position);
            const QWidget *page = w.formPage();
            return QStringList{QString::number(w.PropertyValueInput[i]->textEcho()),
                               QString::number(w.PropertyValueInput[i]->isReadOnly()),
                               QString::number(w.PropertyLabelInput[i]->isReadOnly()),
                               QString::number(w.PropertyLabelInput[i]->isVisibleTo(page)),
                               QString::number(w.PropertyLabel[i]->isVisibleTo(page)),
                               QString::number(w.PropertyValueInput[i]->isVisibleTo(page)),
                               QString::number(w.PropertyCopyButton[i]->isVisibleTo(page)),
                               QString::number(w.PropertyRunButton[i]->isVisibleTo(page)),
                               QString::number(w.PropertyLabelSeparatorLine[i]->isVisibleTo(page)),
                               QString::number(w.PropertyDropdownButton[i]->isEnabled()),
                               QString::number(w.PropertyValueInput[i]->cursorPosition()),
                               w.PropertyValueInput[i]->palette().color(QPalette::Base).name(),
                               w.PropertyLabel[i]->palette().color(QPalette::WindowText).name()}
                .join(u',');
        };
        // manyProperties repeats its five kinds of row.
        for (const int late : {300, 455, 100})
            QVERIFY(waiting(w, late));
        for (int kind = 0; kind < 5; ++kind) {
            for (const int late : {300 + kind, 455 + kind, 100 + kind})
                QCOMPARE(look(late), look(kind));
        }
    }

    // Rows made after the window changed its size take the widths of the rows made before.
    void rowsMadeAfterAResizeTakeItsWidths()
    {
        test::MainWindowEnvironment env;
        PasswordsWindow &w = *env.openSettled();
        w.load_record(test::storeRecord(w, test::manyProperties(kRows)));
        FormScroll &scroll = *w.formScroll();
        scroll.scrollTo(scroll.maximum() / 2);
        for (const QSize change : {QSize(200, 700), QSize(-300, -800)}) {
            w.resize(w.size() + change);
            QTest::qWait(50);
            QCOMPARE(test::rowsAsShownFault(w, true), QString());
        }
        QVERIFY(!w.form_status_changed());
        scroll.scrollTo(scroll.maximum() / 5);
        QCOMPARE(test::rowsAsShownFault(w, true), QString());
        const qint64 first = w.PropertiesOrder.at(0);
        const qint64 late = w.PropertiesOrder.at(450);
        QVERIFY(w.PropertyValueInput.waiting(late));
        QCOMPARE(w.PropertyValueInput[late]->width(), w.PropertyValueInput[first]->width());
        QCOMPARE(w.PropertyValueInput[late]->x(), w.PropertyValueInput[first]->x());
        QCOMPARE(w.PropertyCopyButton[late]->x(), w.PropertyCopyButton[first]->x());
        QCOMPARE(w.PropertyDropdownButton[late]->x(), w.PropertyDropdownButton[first]->x());
        QCOMPARE(test::rowsAsShownFault(w), QString());
    }
};

OSTRELLE_REGISTER_TEST(WaitingRowsTest)
#include "tst_record_form_waiting_rows.moc"
