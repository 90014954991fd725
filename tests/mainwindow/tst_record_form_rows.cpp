// The property rows of the real main window as records come and go: a record taller than the
// screen scrolls in the form instead of growing the window past the screen, and the controls of
// hidden rows serve later rows, so that opening records one after another makes no new ones.
#include "app/pictures.h"
#include "editor/property_actions.h"
#include "mainwindow/form/record_form.h"
#include "main_window_test_support.h"
#include "mainwindow/form_scroll.h"
#include "test_registry.h"

#include <QApplication>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QWheelEvent>

using namespace ostrelle;
using test::rowTexts;

namespace {

// `count` rows of every kind, a separator every fifth.
QString manyProperties(int count)
{
    static const char *const types[] = {"name", "password", "url", "separator", "shell"};
    QStringList rows;
    for (int row = 0; row < count; ++row)
        rows << QStringLiteral(R"({"label":"label %1","value":"value %1","type":"%2"})").arg(row).arg(types[row % 5]);
    return QLatin1Char('[') + rows.join(QLatin1Char(',')) + QLatin1Char(']');
}

qint64 storeRecord(PasswordsWindow &w, const QString &properties)
{
    return w.CredentialInstance
        ->save_password(0, QStringLiteral("Many rows"), properties, QStringLiteral("notes"), -1, -1, std::nullopt, -1,
                        std::nullopt)
        .id;
}

// The control stands whole inside the band of the form that shows.
bool shownInBand(const FormScroll &scroll, const QWidget *control)
{
    const QRect inBand(control->mapTo(&scroll, QPoint(0, 0)), control->size());
    return scroll.rect().contains(inBand);
}

// The next control after `control` that Tab would give the focus to.
QWidget *nextTabStop(QWidget *control)
{
    for (QWidget *next = control->nextInFocusChain(); next != control; next = next->nextInFocusChain()) {
        if ((next->focusPolicy() & Qt::TabFocus) && next->isVisibleTo(next->window()) && next->isEnabled())
            return next;
    }
    return control;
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
        for (const int count : {3, 6, 2, 6, 4, 7, 1, 5}) {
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
        QCOMPARE(w.PropertyValueInput[w.PropertiesOrder.at(1)]->echoMode(), QLineEdit::Password);
    }
};

OSTRELLE_REGISTER_TEST(RecordFormRowsTest)
#include "tst_record_form_rows.moc"
