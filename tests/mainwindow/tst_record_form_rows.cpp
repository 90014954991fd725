// The property rows of the real main window as records come and go: a record taller than the
// screen scrolls in the form instead of growing the window past the screen, and the controls of
// hidden rows serve later rows, so that opening records one after another makes no new ones.
#include "app/pictures.h"
#include "editor/property_actions.h"
#include "mainwindow/form/record_form.h"
#include "main_window_test_support.h"
#include "row_checks.h"
#include "mainwindow/form_scroll.h"
#include "platform_gui/screen.h"
#include "test_registry.h"

#include <QApplication>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QWheelEvent>

using namespace ostrelle;
using test::manyProperties;
using test::nextTabStop;
using test::onPage;
using test::reachedByMouse;
using test::rowsAsShownFault;
using test::rowTexts;
using test::storeRecord;

namespace {

// The control stands whole inside the band of the form that shows.
bool shownInBand(const FormScroll &scroll, const QWidget *control)
{
    const QRect inBand(control->mapTo(&scroll, QPoint(0, 0)), control->size());
    return scroll.rect().contains(inBand);
}

// Each listed row's horizontal places: label input, static label, value input, both lines.
QList<QList<int>> rowSpans(const PasswordsWindow &w)
{
    QList<QList<int>> spans;
    for (const qint64 index : w.PropertiesOrder) {
        QList<int> row;
        for (const QWidget *control :
             {static_cast<QWidget *>(w.PropertyLabelInput[index]), static_cast<QWidget *>(w.PropertyLabel[index]),
              static_cast<QWidget *>(w.PropertyValueInput[index]),
              static_cast<QWidget *>(w.PropertyLabelSeparatorLine[index]),
              static_cast<QWidget *>(w.PropertyValueSeparatorLine[index])})
            row << control->x() << control->width();
        spans << row;
    }
    return spans;
}

struct RowsWindow {
    test::MainWindowEnvironment env;
    PasswordsWindow *window = env.openSettled();
};

} // namespace

class RecordFormRowsTest : public QObject {
    Q_OBJECT

private slots:
    void manyRowsScrollWithinTheScreen_data()
    {
        QTest::addColumn<int>("rows");
        QTest::newRow("30 rows") << 30;
        QTest::newRow("500 rows") << 500;
    }

    void manyRowsScrollWithinTheScreen()
    {
        QFETCH(int, rows);
        RowsWindow form;
        PasswordsWindow &w = *form.window;
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        const qint64 id = storeRecord(w, manyProperties(rows));
        w.load_record(id);
        QTest::qWait(30);

        // The window stays inside the screen's available area, and the form scrolls from the top.
        const QRect available = w.screen()->availableGeometry();
        QVERIFY2(available.contains(w.frameGeometry()), "the window grew past the screen");
        const FormScroll &scroll = *w.formScroll();
        QVERIFY(scroll.maximum() > 0);
        QVERIFY(scroll.scrollBar()->isVisible());
        QCOMPARE(scroll.offset(), 0);
        QVERIFY(shownInBand(scroll, w.PropertyLabel[w.PropertiesOrder.first()]));
        QVERIFY(!shownInBand(scroll, w.PropertyLabel[w.PropertiesOrder.last()]));

        // Each row comes into sight when the keyboard reaches it; edit mode shows its inputs.
        w.EditButton->click();
        for (const qsizetype position : {qsizetype(rows - 1), qsizetype(rows / 2), qsizetype(1)}) {
            DesignTextField *label = w.PropertyLabelInput[w.PropertiesOrder.at(position)];
            label->setFocus();
            QVERIFY2(shownInBand(scroll, label), qPrintable(QStringLiteral("row %1").arg(position)));
        }
        // The wheel scrolls down to the description and the Save button below the last row.
        for (int turn = 0; turn < rows && scroll.offset() < scroll.maximum(); ++turn) {
            QWheelEvent wheel(QPointF(10, 10), scroll.mapToGlobal(QPointF(10, 10)), {}, QPoint(0, -120), Qt::NoButton,
                              {}, Qt::NoScrollPhase, false);
            QApplication::sendEvent(w.formScroll(), &wheel);
        }
        QCOMPARE(scroll.offset(), scroll.maximum());
        QVERIFY(shownInBand(scroll, w.SaveButton));
        QVERIFY(shownInBand(scroll, w.DescriptionInput));

        // Another record starts at the top again, and a short one needs no scrolling.
        w.CancelButton->click();
        w.load_record(1);
        QTest::qWait(30);
        QCOMPARE(scroll.offset(), 0);
        QCOMPARE(scroll.maximum(), 0);
        QVERIFY(!scroll.scrollBar()->isVisible());
    }

    // Rows stand where they show and take the mouse whatever their number, through loading, the
    // modes, a row made amid them, moves from one run of rows to the next, and reuse.
    void rowsStandWhereTheyShow()
    {
        RowsWindow form;
        PasswordsWindow &w = *form.window;
        const qint64 many = storeRecord(w, manyProperties(70));
        w.load_record(many);
        QCOMPARE(rowsAsShownFault(w), QString());
        w.EditButton->click();
        QCOMPARE(rowsAsShownFault(w), QString());

        // A row made at position 31 pushes the rows below it down by one.
        w.create_property(QStringLiteral("url"), 31, QStringLiteral("made"), QString());
        QCOMPARE(w.PropertiesOrder.size(), 71);
        QCOMPARE(rowsAsShownFault(w), QString());
        const qint64 made = w.PropertiesOrder.at(31);
        QCOMPARE(w.PropertyLabelInput[made]->wholeText(), QStringLiteral("made"));

        // Down over the boundary between two runs of rows and back.
        w.move_property(made, QStringLiteral("down"));
        QCOMPARE(w.PropertiesOrder.at(32), made);
        QCOMPARE(rowsAsShownFault(w), QString());
        w.move_property(made, QStringLiteral("up"));
        QCOMPARE(w.PropertiesOrder.at(31), made);
        QCOMPARE(rowsAsShownFault(w), QString());
        QCOMPARE(w.PropertyLabelInput[made]->wholeText(), QStringLiteral("made"));

        // Rows scrolled into sight, or brought into it by a taller window, are repainted.
        for (const int offset : {w.formScroll()->maximum(), w.formScroll()->maximum() / 2, 0}) {
            w.formScroll()->scrollTo(offset);
            QCOMPARE(rowsAsShownFault(w), QString());
        }
        // The sight ends just above row 32, where the second run of rows starts; the window
        // grows, wider too, which moves the row buttons with its right edge.
        const QWidget *page = w.formPage();
        const int sightBottom = page->mapFromParent(QPoint(0, 0)).y() + page->parentWidget()->height();
        w.formScroll()->scrollTo(w.formScroll()->offset() + onPage(w, w.PropertyLabel[w.PropertiesOrder.at(32)]).top()
                                 - sightBottom - 5);
        QCOMPARE(rowsAsShownFault(w), QString());
        w.resize(w.width() + 120, w.height() + 100);
        QTRY_COMPARE(rowsAsShownFault(w), QString());

        // The controls of these rows serve a short record, then a long one again.
        w.CancelButton->click();
        w.load_record(1);
        QCOMPARE(rowsAsShownFault(w), QString());
        w.load_record(many);
        QCOMPARE(rowsAsShownFault(w), QString());
        QCOMPARE(rowTexts(w, false).at(69), QStringLiteral("label 69|value 69|shell"));
    }

    // A record opened while another is being edited shows its rows as a viewed record's.
    void loadShowsTheViewLook_data()
    {
        QTest::addColumn<bool>("fromEdit");
        QTest::newRow("from view") << false;
        QTest::newRow("from edit") << true;
    }
    void loadShowsTheViewLook()
    {
        QFETCH(bool, fromEdit);
        RowsWindow form;
        PasswordsWindow &w = *form.window;
        w.load_record(storeRecord(w, manyProperties(40)));
        if (fromEdit)
            w.EditButton->click();
        QCOMPARE(w.CancelButton->isEnabled(), fromEdit);
        w.load_record(5);
        QVERIFY(!w.CancelButton->isEnabled());
        QVERIFY(!w.PropertiesOrder.isEmpty());
        for (const qint64 index : w.PropertiesOrder) {
            const bool separator = w.PropertyTypes.value(index) == QStringLiteral("separator");
            QVERIFY(w.PropertyLabelInput[index]->isHidden());
            QCOMPARE(w.PropertyLabel[index]->isHidden(), false);
            QVERIFY(w.PropertyLabelInput[index]->isReadOnly());
            QVERIFY(w.PropertyValueInput[index]->isReadOnly());
            QCOMPARE(w.PropertyValueInput[index]->isHidden(), separator);
            if (w.PropertyTypes.value(index) == QStringLiteral("password"))
                QCOMPARE(w.PropertyValueInput[index]->textEcho(), QLineEdit::Password);
            if (!platform::isDarkMode())
                QCOMPARE(w.PropertyValueInput[index]->palette().color(QPalette::Base),
                         PasswordsWindow::disabled_input_background_color());
        }
    }

    // The rows' widths follow the window through a resize and back, and a mode switch, as a
    // fresh load at that width places them.
    void rowsFollowTheWindowWidth()
    {
        RowsWindow form;
        PasswordsWindow &w = *form.window;
        const qint64 many = storeRecord(w, manyProperties(40));
        w.load_record(many);
        const QList<QList<int>> placed = rowSpans(w);
        const int width = w.width();
        w.resize(width + 120, w.height());
        QTRY_VERIFY(rowSpans(w) != placed);
        w.EditButton->click();
        w.CancelButton->click();
        w.resize(width, w.height());
        QTRY_COMPARE(rowSpans(w), placed);
        w.EditButton->click();
        w.CancelButton->click();
        QCOMPARE(rowSpans(w), placed);
        w.load_record(1);
        w.load_record(many);
        QCOMPARE(rowSpans(w), placed);
    }

    // A click in the window reaches a row far down the form once it is scrolled to, and the
    // description below the last row.
    void aClickReachesARowFarDown()
    {
        RowsWindow form;
        PasswordsWindow &w = *form.window;
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        w.load_record(storeRecord(w, manyProperties(70)));
        w.EditButton->click();
        FormScroll &scroll = *w.formScroll();
        for (QWidget *target : {static_cast<QWidget *>(w.PropertyLabelInput[w.PropertiesOrder.at(66)]),
                                static_cast<QWidget *>(w.PropertyValueInput[w.PropertiesOrder.at(40)]),
                                static_cast<QWidget *>(w.DescriptionInput)}) {
            w.TitleInput->setFocus();
            scroll.ensureVisible(onPage(w, target));
            QVERIFY(shownInBand(scroll, target));
            // What the window finds under the mouse takes the click.
            const QPoint at = target->mapTo(&w, target->rect().center());
            QWidget *hit = w.childAt(at);
            QVERIFY2(hit == target || target->isAncestorOf(hit), qPrintable(target->objectName()));
            QTest::mouseClick(hit, Qt::LeftButton, {}, hit->mapFrom(&w, at));
            QVERIFY2(target->hasFocus(), qPrintable(target->objectName()));
        }
    }

    // A control with the focus keeps it when its row moves over the boundary between two runs
    // of rows.
    void focusStaysWithAMovedRow()
    {
        RowsWindow form;
        PasswordsWindow &w = *form.window;
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        w.load_record(storeRecord(w, manyProperties(40)));
        w.EditButton->click();
        const qint64 row = w.PropertiesOrder.at(31);
        w.PropertyDropdownButton[row]->setFocus();
        w.move_property(row, QStringLiteral("down"));
        QCOMPARE(w.PropertiesOrder.at(32), row);
        QVERIFY(w.PropertyDropdownButton[row]->hasFocus());
        w.PropertyLabelInput[row]->setFocus();
        w.move_property(row, QStringLiteral("up"));
        QCOMPARE(w.PropertiesOrder.at(31), row);
        QVERIFY(w.PropertyLabelInput[row]->hasFocus());
        QCOMPARE(rowsAsShownFault(w), QString());
    }

    // A field with the focus keeps its selection when its row moves over the boundary between
    // two runs of rows, and no other control takes the focus meanwhile: a text field that the
    // focus passes through selects its whole text and is left with the cursor at its end.
    void movedRowDisturbsNoOtherControl_data()
    {
        QTest::addColumn<int>("selectionFrom");
        QTest::addColumn<int>("selectionLength");
        QTest::addColumn<int>("cursor");
        QTest::newRow("selected forwards") << 0 << 5 << 5;
        QTest::newRow("selected backwards") << 5 << -5 << 0;
    }

    void movedRowDisturbsNoOtherControl()
    {
        QFETCH(int, selectionFrom);
        QFETCH(int, selectionLength);
        QFETCH(int, cursor);
        RowsWindow form;
        PasswordsWindow &w = *form.window;
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        w.load_record(storeRecord(w, manyProperties(40)));
        w.EditButton->click();
        const qint64 row = w.PropertiesOrder.at(32);
        DesignTextField *label = w.PropertyLabelInput[row];
        label->setFocus();
        label->setSelection(selectionFrom, selectionLength);
        w.PropertyValueInput[row]->setCursorPosition(0);
        QStringList others;
        const QMetaObject::Connection watch =
            connect(qApp, &QApplication::focusChanged, this, [&](QWidget *, QWidget *now) {
                if (now && now != label)
                    others << now->objectName();
            });
        w.move_property(row, QStringLiteral("up"));
        disconnect(watch);
        QCOMPARE(w.PropertiesOrder.at(31), row);
        QVERIFY(label->hasFocus());
        QCOMPARE(label->selectedText(), QStringLiteral("label"));
        QCOMPARE(label->cursorPosition(), cursor);
        QCOMPARE(w.PropertyValueInput[row]->cursorPosition(), 0);
        QCOMPARE(others, QStringList());
    }

    // Opening records one after another keeps the number of widgets, once the window has shown
    // the two largest of them.
    void openingRecordsMakesNoNewWidgets()
    {
        RowsWindow form;
        PasswordsWindow &w = *form.window;
        for (const qint64 id : {1, 5, 1})
            w.load_record(id);
        const qsizetype widgets = QApplication::allWidgets().size();
        for (int open = 0; open < 20; ++open)
            w.load_record(open % 2 == 0 ? 5 : 1);
        QCOMPARE(QApplication::allWidgets().size(), widgets);
        // The last load shows record 1 again, in controls of rows shown before.
        QCOMPARE(rowTexts(w, true), (QStringList{"login name|alice|name", R"(password|s3cr€t "quoted" \ back|password*)",
                                                 "link|https://bank.example/login|url"}));
        for (const qint64 index : w.PropertiesOrder) {
            QCOMPARE(w.PropertyLabelInput[index]->Index, index);
            QCOMPARE(w.PropertyValueSeparatorLine[index]->Index, index);
        }
    }

    // Tab goes through the rows in the order they are shown, also when their controls served
    // rows of other records before, in another order.
    void tabFollowsTheRowsAfterReuse()
    {
        RowsWindow form;
        PasswordsWindow &w = *form.window;
        // 40 and 70 rows reach over the boundaries between runs of rows.
        for (const int count : {3, 6, 2, 6, 4, 7, 1, 5, 40, 70, 3}) {
            w.load_record(storeRecord(w, manyProperties(count)));
            w.EditButton->click();
            // The row inputs that take the focus by Tab, in the rows' order.
            QList<QWidget *> stops;
            for (const qint64 index : w.PropertiesOrder) {
                for (QWidget *control : {static_cast<QWidget *>(w.PropertyLabelInput[index]),
                                         static_cast<QWidget *>(w.PropertyValueInput[index])}) {
                    if (control->isVisibleTo(&w) && control->isEnabled())
                        stops << control;
                }
            }
            QVERIFY(stops.size() >= count);
            for (qsizetype stop = 0; stop + 1 < stops.size(); ++stop)
                QCOMPARE(nextTabStop(stops.at(stop)), stops.at(stop + 1));
            w.CancelButton->click();
        }
    }

    // A row that was highlighted when its record went leaves nothing of it to the row that gets
    // its controls: no highlight colour, the plain copy picture, no run button on a name row.
    void reusedControlsStartPlain()
    {
        RowsWindow form;
        PasswordsWindow &w = *form.window;
        w.load_record(5);
        for (const qint64 index : w.PropertiesOrder)
            w.recordForm().highlight().highlight_property(index, true);
        QVERIFY(w.recordForm().highlight().current_property_index() > 0);
        w.load_record(1);
        w.load_record(1);  // takes the controls of record 5's rows

        QCOMPARE(w.recordForm().highlight().current_property_index(), qint64(-1));
        for (const qint64 index : w.PropertiesOrder) {
            QCOMPARE(w.PropertyCopyButton[index]->backdrop().cacheKey(), pictures::copy().cacheKey());
            QCOMPARE(w.PropertyLabel[index]->palette().color(QPalette::WindowText),
                     QApplication::palette(w.PropertyLabel[index]).color(QPalette::WindowText));
            for (const QLineEdit *input : {static_cast<QLineEdit *>(w.PropertyLabelInput[index]),
                                           static_cast<QLineEdit *>(w.PropertyValueInput[index])})
                QCOMPARE(input->palette().color(QPalette::Text), QApplication::palette(input).color(QPalette::Text));
        }
        QVERIFY(w.PropertyRunButton[w.PropertiesOrder.at(0)]->isHidden());
        QVERIFY(!w.PropertyRunButton[w.PropertiesOrder.at(2)]->isHidden());
        QVERIFY(w.PropertyLabelSeparatorLine[w.PropertiesOrder.at(0)]->isHidden());
    }

    // "show" masks its row again after three seconds; by then the row's controls may serve
    // another record.
    void passwordShownWhileItsRowGoes()
    {
        RowsWindow form;
        PasswordsWindow &w = *form.window;
        w.load_record(1);
        const qint64 passwordRow = w.PropertiesOrder.at(1);
        w.recordForm().actions().show_password(passwordRow);
        w.load_record(5);
        w.load_record(1);
        QCOMPARE(w.PropertyValueInput[passwordRow], nullptr);
        QTest::qWait(editor::kShowPasswordMilliseconds + 100);
        QCOMPARE(w.PropertyValueInput[w.PropertiesOrder.at(1)]->textEcho(), QLineEdit::Password);
    }
};

OSTRELLE_REGISTER_TEST(RecordFormRowsTest)
#include "tst_record_form_rows.moc"
