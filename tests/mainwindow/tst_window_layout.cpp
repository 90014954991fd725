// The main window's layout in a real window: the separator drags by mouse with their clamps, the
// vertical pass and the fitted description, the width fitting with its snap to the screen's
// right edge, and the column minimums of the folder form. Texts are measured 10 px a character
// and 20 px a line, so the numbers hold on every machine.
#include "browser/search_passwords_box.h"
#include "desktop_font.h"
#include "fixed_width_measurer.h"
#include "main_window_test_support.h"
#include "mainwindow/control_metrics.h"
#include "mainwindow/positions.h"
#include "test_registry.h"
#include "text_fit.h"

#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <optional>
#include <QStyleOptionFrame>
#include <QStyle>

using namespace ostrelle;
using mainwindow::DragSeparator;

namespace {

// Counts the wrapped-height measurements: one per fit of the description.
class CountingMeasurer final : public platform::TextMeasurer {
public:
    double lineWidth(const QString &text, const platform::FontSpec &font) const override
    {
        return m_fixed.lineWidth(text, font);
    }
    double wrappedHeight(const QString &text, const platform::FontSpec &font, double width) const override
    {
        ++heights;
        return m_fixed.wrappedHeight(text, font, width);
    }
    mutable int heights = 0;

private:
    test::FixedWidthMeasurer m_fixed;
};

// Presses on the handle's middle, drags to window x and releases there, as a user does: the
// handle keeps the mouse while the button is held, so every event goes to it first.
void dragHandle(PasswordsWindow *window, QWidget *handle, int x)
{
    const QPoint middle(handle->width() / 2, handle->height() / 2);
    const QPoint target = handle->mapFrom(window->canvas(), QPoint(x, handle->y() + middle.y()));
    QTest::mousePress(handle, Qt::LeftButton, {}, middle);
    QTest::mouseMove(handle, target);
    QTest::mouseRelease(handle, Qt::LeftButton, {}, target);
}

// The description laid out from `top` with `characters` of text; no button below it.
void describe(PasswordsWindow *window, int top, int characters)
{
    window->DescriptionInput->show();
    window->DescriptionInput->setPlainText(QString(characters, QLatin1Char('x')));
    window->DescriptionInput->move(window->DescriptionInput->x(), top);
    window->SaveButton->hide();
    window->CancelButton->hide();
    window->SaveFolderButton->hide();
}

void fillList(PasswordsWindow *window, const QStringList &titles)
{
    window->SearchPasswordsBox->clear();
    for (const QString &title : titles)
        window->SearchPasswordsBox->addTopLevelItem(new QTreeWidgetItem({title, QStringLiteral("1"),
                                                                         QStringLiteral("folder")}));
}

} // namespace

class WindowLayoutTest : public QObject {
    Q_OBJECT

private slots:
    // --- Separator drags ---

    void separatorDrags_data()
    {
        QTest::addColumn<QString>("handle");
        QTest::addColumn<int>("x");
        QTest::addColumn<double>("listPercent");
        QTest::addColumn<double>("labelsPercent");

        // The window is 800 wide; the form runs from 250 to 780 while the list has 30 percent.
        QTest::newRow("list to x 0") << "box" << 0 << 15.0 << 30.0;
        QTest::newRow("list left of the window") << "box" << -50 << 15.0 << 30.0;
        QTest::newRow("list to 240") << "box" << 240 << 30.0 << 30.0;
        QTest::newRow("list past 60 percent") << "box" << 700 << 60.0 << 30.0;
        QTest::newRow("labels to 409") << "form" << 409 << 30.0 << 30.0;
        QTest::newRow("labels to 462") << "form" << 462 << 30.0 << 40.0;
        QTest::newRow("labels left of the form") << "form" << 100 << 30.0 << 16.0;
        QTest::newRow("labels past 60 percent") << "form" << 760 << 30.0 << 60.0;
    }

    void separatorDrags()
    {
        QFETCH(QString, handle);
        QFETCH(int, x);
        QFETCH(double, listPercent);
        QFETCH(double, labelsPercent);
        test::FixedWidthMeasurer measurer;
        test::MainWindowEnvironment env;
        PasswordsWindow *window = env.openSettled(measurer);
        QVERIFY(window);
        window->LayoutPartDragFormLabelIcon->show();
        QWidget *dragged = handle == "box" ? static_cast<QWidget *>(window->LayoutPartDragSearchBoxIcon)
                                           : window->LayoutPartDragFormLabelIcon;
        dragHandle(window, dragged, x);

        QCOMPARE(window->search_passwords_box_percent, listPercent);
        QCOMPARE(window->FormLabelsPercent, labelsPercent);
        QCOMPARE(window->pos->dragSeparators, DragSeparator::None);
        // The pass ran with the new percentages: list, handles and columns follow.
        const int B = window->search_passwords_box_right();
        QCOMPARE(window->SearchPasswordsBox->width(), B);
        QCOMPARE(window->LayoutPartDragSearchBoxIcon->x(), B + 10 - 6);
        QCOMPARE(window->LayoutPartDragFormLabelIcon->x(), window->form_labels_right() - 1);
        QCOMPARE(window->TitleInput->x(), window->Form_left());
    }

    // A press that no handle took: each drag event still lays the form out, and no percentage
    // changes.
    void dragOutsideTheHandlesOnlyLaysOut()
    {
        test::FixedWidthMeasurer measurer;
        test::MainWindowEnvironment env;
        PasswordsWindow *window = env.openSettled(measurer);
        QVERIFY(window);
        QTest::mousePress(window->canvas(), Qt::LeftButton, {}, QPoint(500, 480));
        QCOMPARE(window->pos->dragSeparators, DragSeparator::None);
        window->search_passwords_box_percent = 40; // not laid out yet
        QTest::mouseMove(window->canvas(), QPoint(520, 470));
        QCOMPARE(window->search_passwords_box_percent, 40.0);
        QCOMPARE(window->FormLabelsPercent, 30.0);
        QCOMPARE(window->SearchPasswordsBox->width(), 310);
        QTest::mouseRelease(window->canvas(), Qt::LeftButton, {}, QPoint(520, 470));
    }

    // The window holds the mouse while a separator is dragged, so the release ends the drag
    // wherever it happens, outside the window too; the moves after it change nothing.
    void releaseOutsideTheWindowEndsTheDrag_data()
    {
        QTest::addColumn<QString>("handle");
        QTest::addColumn<QPoint>("release"); // in the content area's coordinates
        QTest::newRow("list handle, left of the window") << "box" << QPoint(-60, 200);
        QTest::newRow("list handle, below the window") << "box" << QPoint(300, 900);
        QTest::newRow("label handle, right of the window") << "form" << QPoint(1200, 150);
    }

    void releaseOutsideTheWindowEndsTheDrag()
    {
        QFETCH(QString, handle);
        QFETCH(QPoint, release);
        test::FixedWidthMeasurer measurer;
        test::MainWindowEnvironment env;
        PasswordsWindow *window = env.openSettled(measurer);
        QVERIFY(window);
        window->LayoutPartDragFormLabelIcon->show();
        QWidget *pressed = handle == "box" ? static_cast<QWidget *>(window->LayoutPartDragSearchBoxIcon)
                                           : window->LayoutPartDragFormLabelIcon;
        QTest::mousePress(pressed, Qt::LeftButton, {}, QPoint(6, 36));
        QCOMPARE(QWidget::mouseGrabber(), window->canvas());
        QTest::mouseMove(window->canvas(), release);
        QTest::mouseRelease(window->canvas(), Qt::LeftButton, {}, release);
        QCOMPARE(window->pos->dragSeparators, DragSeparator::None);
        QCOMPARE(QWidget::mouseGrabber(), nullptr);

        // Back in the window with no button held: the percentages stay where the drag left them.
        const double list = window->search_passwords_box_percent;
        const double labels = window->FormLabelsPercent;
        QTest::mouseMove(window->canvas(), QPoint(400, 200));
        QCOMPARE(window->search_passwords_box_percent, list);
        QCOMPARE(window->FormLabelsPercent, labels);
    }

    // A window that is no longer active lets go of the mouse.
    void deactivationLetsGoOfTheMouse()
    {
        test::FixedWidthMeasurer measurer;
        test::MainWindowEnvironment env;
        PasswordsWindow *window = env.openSettled(measurer);
        QVERIFY(window);
        QTest::mousePress(window->LayoutPartDragSearchBoxIcon, Qt::LeftButton, {}, QPoint(6, 36));
        QCOMPARE(QWidget::mouseGrabber(), window->canvas());
        QEvent deactivate(QEvent::WindowDeactivate);
        QApplication::sendEvent(window, &deactivate);
        QCOMPARE(QWidget::mouseGrabber(), nullptr);
        QTest::mouseRelease(window->canvas(), Qt::LeftButton, {}, QPoint(300, 200));
    }

    // Leaving the window ends the drag: the moves that follow change nothing.
    void leavingTheWindowEndsTheDrag()
    {
        test::FixedWidthMeasurer measurer;
        test::MainWindowEnvironment env;
        PasswordsWindow *window = env.openSettled(measurer);
        QVERIFY(window);
        QWidget *handle = window->LayoutPartDragSearchBoxIcon;
        QTest::mousePress(handle, Qt::LeftButton, {}, QPoint(6, 36));
        QCOMPARE(window->pos->dragSeparators, DragSeparator::Box);
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(window, &leave);
        QCOMPARE(window->pos->dragSeparators, DragSeparator::None);
        QTest::mouseMove(handle, handle->mapFrom(window->canvas(), QPoint(400, 200)));
        QCOMPARE(window->search_passwords_box_percent, 30.0);
        QTest::mouseRelease(handle, Qt::LeftButton);
    }

    // --- The vertical pass and the description ---

    void blockTriggersStopsTheVerticalPass()
    {
        test::FixedWidthMeasurer measurer;
        test::MainWindowEnvironment env;
        PasswordsWindow *window = env.openSettled(measurer, QSize(800, 420));
        QVERIFY(window);
        describe(window, 395, 2000);
        const QRect description = window->DescriptionInput->geometry();
        const QSize content = window->canvas()->size();
        const int minimum = window->canvas()->minimumHeight();
        window->BlockTriggers = true;
        window->properties_window_size();
        QCOMPARE(window->DescriptionInput->geometry(), description);
        QCOMPARE(window->canvas()->size(), content);
        QCOMPARE(window->canvas()->minimumHeight(), minimum);
        QVERIFY(window->BlockTriggers);

        // Without the guard the same pass fits the description and grows the window.
        window->BlockTriggers = false;
        window->properties_window_size();
        QCOMPARE(window->DescriptionInput->height(), 150);
        QVERIFY(!window->BlockTriggers);
        QTRY_COMPARE(window->canvas()->height(), 395 + 150 + 32);
    }

    void windowGrowsBelowTheForm_data()
    {
        QTest::addColumn<int>("bottom");
        QTest::addColumn<bool>("apiEnabled");
        QTest::addColumn<int>("minimumHeight");
        QTest::addColumn<int>("height");

        // The window is 420 high; the form's bottom is the description's.
        QTest::newRow("gap 20, remote off") << 400 << false << 432 << 432;
        QTest::newRow("gap 20, remote on") << 400 << true << 455 << 455;
        QTest::newRow("gap 32 is enough") << 388 << false << 420 << 420;
        QTest::newRow("short form") << 150 << false << 300 << 420;
    }

    void windowGrowsBelowTheForm()
    {
        QFETCH(int, bottom);
        QFETCH(bool, apiEnabled);
        QFETCH(int, minimumHeight);
        QFETCH(int, height);
        test::FixedWidthMeasurer measurer;
        test::MainWindowEnvironment env;
        PasswordsWindow *window = env.openSettled(measurer, QSize(800, 420));
        QVERIFY(window);
        window->CredentialInstance->api_enabled = apiEnabled;
        // One line of text, 20 high, + 4, + the area's frame and margins.
        const int fitted = 24 + mainwindow::textAreaChromeHeight(*window->DescriptionInput);
        describe(window, bottom - fitted, 3);
        window->properties_window_size();
        QCOMPARE(window->DescriptionInput->geometry().bottom() + 1, bottom);
        QCOMPARE(window->DescriptionLabel->y(), bottom - fitted);
        QCOMPARE(window->canvas()->minimumHeight(), minimumHeight);
        QTRY_COMPARE(window->canvas()->height(), height);
        // The label handle is centred between the first row's top and the form's bottom.
        QCOMPARE(window->LayoutPartDragFormLabelIcon->y(), (window->form_top() + bottom + 1) / 2 - 36);
    }

    // Record form buttons stand 8 px below the description, also when it is hidden.
    void buttonsBelowTheDescription_data()
    {
        QTest::addColumn<bool>("descriptionShown");
        QTest::newRow("description shown") << true;
        QTest::newRow("description hidden") << false;
    }

    void buttonsBelowTheDescription()
    {
        QFETCH(bool, descriptionShown);
        test::FixedWidthMeasurer measurer;
        test::MainWindowEnvironment env;
        PasswordsWindow *window = env.openSettled(measurer);
        QVERIFY(window);
        describe(window, 200, 3);
        window->DescriptionInput->setVisible(descriptionShown);
        window->SaveButton->show();
        window->CancelButton->show();
        window->properties_window_size();
        const int below = window->DescriptionInput->geometry().bottom() + 1 + 8;
        for (QPushButton *button : {window->SaveButton, window->CancelButton, window->SaveFolderButton,
                                    window->CancelFolderButton})
            QCOMPARE(button->y(), below);
    }

    void descriptionFitsItsText_data()
    {
        QTest::addColumn<int>("characters");
        QTest::addColumn<bool>("editing");
        QTest::addColumn<int>("textHeight"); // the height left for the text, frame and margins aside
        QTest::addColumn<int>("scrollBar");  // Qt::ScrollBarPolicy afterwards

        QTest::newRow("one line, view-only") << 3 << false << 24 << int(Qt::ScrollBarAlwaysOff);
        QTest::newRow("three lines, view-only") << 60 << false << 64 << int(Qt::ScrollBarAlwaysOff);
        QTest::newRow("long text scrolls") << 2000 << false << -1 << int(Qt::ScrollBarAlwaysOn);
        // While editing it is at least 50 high and its scroll bar stays as the long text left it.
        QTest::newRow("one line, editing") << 3 << true << 0 << int(Qt::ScrollBarAlwaysOn);
        QTest::newRow("emptied, editing") << 0 << true << 0 << int(Qt::ScrollBarAlwaysOn);
    }

    void descriptionFitsItsText()
    {
        QFETCH(int, characters);
        QFETCH(bool, editing);
        QFETCH(int, textHeight);
        QFETCH(int, scrollBar);
        test::FixedWidthMeasurer measurer;
        test::MainWindowEnvironment env;
        PasswordsWindow *window = env.openSettled(measurer, QSize(800, 600));
        QVERIFY(window);
        DesignTextArea *area = window->DescriptionInput;
        describe(window, 150, 2000);
        window->set_text_area_height(area);
        QCOMPARE(area->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);

        window->CancelButton->setEnabled(editing);
        area->setPlainText(QString(characters, QLatin1Char('x')));
        window->set_text_area_height(area);
        const int chrome = mainwindow::textAreaChromeHeight(*area);
        const int expected = textHeight > 0 ? textHeight + chrome : textHeight == 0 ? 50 : 150;
        QCOMPARE(area->height(), expected);
        QCOMPARE(int(area->verticalScrollBarPolicy()), scrollBar);
        QCOMPARE(area->y(), 150);
    }

    // A fit called from outside fits twice: once itself and once in the vertical pass it runs,
    // whose own nested fit is stopped by the guard.
    void fitFromOutsideMeasuresTwice()
    {
        CountingMeasurer measurer;
        test::MainWindowEnvironment env;
        PasswordsWindow *window = env.openSettled(measurer);
        QVERIFY(window);
        describe(window, 150, 30);
        measurer.heights = 0;
        window->set_text_area_height(window->DescriptionInput);
        QCOMPARE(measurer.heights, 2);
        measurer.heights = 0;
        window->properties_window_size();
        QCOMPARE(measurer.heights, 1);
    }

    // With the platform's own fonts, a fitted description shows all its lines without scrolling.
    void fittedDescriptionShowsItsTextWhole()
    {
        test::MainWindowEnvironment env;
        QVERIFY(env.copyStoreBasic());
        PasswordsWindow *window = env.openWindow();
        test::MainWindowEnvironment::showSettled(window);
        DesignTextArea *area = window->DescriptionInput;
        area->show();
        area->setPlainText(QStringLiteral("line one\nline two\na third line that is long enough to wrap once at "
                                          "the width the area has in the window"));
        window->set_text_area_height(area);
        area->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        QTRY_VERIFY(area->isVisible());
        QCoreApplication::processEvents();
        QCOMPARE(area->verticalScrollBar()->maximum(), 0);
        QVERIFY(area->height() < 150);
    }

    // --- Measuring ---

    void textWidthMeasuresLabelsOnly()
    {
        test::FixedWidthMeasurer measurer;
        test::MainWindowEnvironment env;
        PasswordsWindow *window = env.openSettled(measurer);
        QVERIFY(window);
        QCOMPARE(window->pos->text_width(QStringLiteral("Bank"), window->TitleLabel), 40.0);
        QCOMPARE(window->pos->text_width(QStringLiteral("Bank"), window->TitleInput), 0.0);
        QCOMPARE(window->pos->text_width(QStringLiteral("Bank"), window->SaveButton), 0.0);
        QCOMPARE(window->pos->text_width(QStringLiteral("Bank"), nullptr), 0.0);
        // The title label is as wide as its text + 5, its copy button right after it.
        window->TitleLabel->setText(QStringLiteral("Bank"));
        window->set_form_widths();
        QCOMPARE(window->TitleLabel->width(), 45);
        QCOMPARE(window->TitleCopyButton->x(), window->Form_left() + 45);
    }

    // --- Width fitting ---

    void fittingToTheContents_data()
    {
        QTest::addColumn<int>("titleCharacters"); // one list row of this many characters; 0: none
        QTest::addColumn<int>("width");           // -1: the screen's width
        QTest::addColumn<double>("listPercent");

        // The form shows no property rows: it needs 300 px, and the labels keep their share.
        QTest::newRow("empty list: the minimum width") << 0 << 600 << 15.0;
        // 400 + 30 + 10 = 440 for the list, 740 in all; the window of 665 widens.
        QTest::newRow("list of 40 characters") << 40 << 740 << 440.0 / 740 * 100;
        QTest::newRow("contents wider than the screen") << 120 << -1 << 60.0;
    }

    void fittingToTheContents()
    {
        QFETCH(int, titleCharacters);
        QFETCH(int, width);
        QFETCH(double, listPercent);
        test::FixedWidthMeasurer measurer;
        test::MainWindowEnvironment env;
        PasswordsWindow *window = env.openSettled(measurer, QSize(665, 462));
        QVERIFY(window);
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        window->move(screen.topLeft());
        fillList(window, titleCharacters > 0 ? QStringList{QString(titleCharacters, QLatin1Char('x'))}
                                             : QStringList{});
        window->FormLabelsPercent = 42;
        QVERIFY(window->_WindowsAdjustWidth_Action());
        QTRY_COMPARE(window->canvas()->width(), width < 0 ? screen.width() : width);
        QCOMPARE(window->search_passwords_box_percent, listPercent);
        QCOMPARE(window->FormLabelsPercent, 42.0);
        QCOMPARE(window->SearchPasswordsBox->width(), window->search_passwords_box_right());
    }

    // Rows inside a collapsed folder are not shown, and not measured; shown ones count the list's
    // own indentation a level of depth.
    void fittingMeasuresShownRowsOnly_data()
    {
        QTest::addColumn<bool>("expanded");
        QTest::addColumn<int>("indentation");
        QTest::addColumn<int>("width");
        QTest::addColumn<double>("listPercent");

        // 400 + 12 + 30 + 10 = 452 for the list, 752 in all; the list would then take more than
        // 60 percent, so the window grows by one step of 5.
        QTest::newRow("expanded folder, 12 a level") << true << 12 << 757 << 452.0 / 757 * 100;
        // 400 + 21 + 30 + 10 = 461, 761 in all: two steps of 5 bring the list under 60 percent.
        QTest::newRow("expanded folder, 21 a level") << true << 21 << 771 << 461.0 / 771 * 100;
        QTest::newRow("collapsed folder") << false << 21 << 600 << 15.0;
    }

    void fittingMeasuresShownRowsOnly()
    {
        QFETCH(bool, expanded);
        QFETCH(int, indentation);
        QFETCH(int, width);
        QFETCH(double, listPercent);
        test::FixedWidthMeasurer measurer;
        test::MainWindowEnvironment env;
        PasswordsWindow *window = env.openSettled(measurer, QSize(665, 462));
        QVERIFY(window);
        window->move(QGuiApplication::primaryScreen()->geometry().topLeft());
        window->SearchPasswordsBox->setIndentation(indentation);
        fillList(window, {QStringLiteral("F")});
        window->SearchPasswordsBox->insertChildRows(0, {{QString(40, QLatin1Char('r')), 5}});
        window->SearchPasswordsBox->topLevelItem(0)->setExpanded(expanded);
        QVERIFY(window->_WindowsAdjustWidth_Action());
        QTRY_COMPARE(window->canvas()->width(), width);
        QCOMPARE(window->search_passwords_box_percent, listPercent);
    }

    void fittingKeepsTheRightEdge_data()
    {
        QTest::addColumn<int>("gap"); // between the window's and the screen's right edges
        QTest::addColumn<bool>("flush");

        QTest::newRow("10 short: snapped") << 10 << true;
        QTest::newRow("19 short: snapped") << 19 << true;
        QTest::newRow("20 short: stays") << 20 << false;
        QTest::newRow("30 short: stays") << 30 << false;
    }

    void fittingKeepsTheRightEdge()
    {
        QFETCH(int, gap);
        QFETCH(bool, flush);
        test::FixedWidthMeasurer measurer;
        test::MainWindowEnvironment env;
        PasswordsWindow *window = env.openSettled(measurer, QSize(665, 462));
        QVERIFY(window);
        fillList(window, {});
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        const int screenRight = screen.x() + screen.width();
        // move() places the frame; the content area lies inside it.
        const QPoint frameToContent = env.contentOf(*window).topLeft() - QPoint(window->x(), window->y());
        window->move(QPoint(screenRight - gap - 665, screen.y() + 20) - frameToContent);
        QTRY_COMPARE(env.contentOf(*window).x() + 665, screenRight - gap);
        const int left = env.contentOf(*window).x();

        QVERIFY(window->_WindowsAdjustWidth_Action());
        QTRY_COMPARE(window->canvas()->width(), 600);
        // Snapped, it ends at the screen's edge: its content area is placed flush, and keeping it
        // on the screen then takes in the frame's border as well.
        if (flush)
            QTRY_COMPARE(window->frameGeometry().x() + window->frameGeometry().width(), screenRight);
        else
            QTRY_COMPARE(env.contentOf(*window).x(), left);
    }

    // The folder form widens the label column to 120 while the values keep 200.
    void requiredMinimumsWidenTheLabels()
    {
        test::FixedWidthMeasurer measurer;
        test::MainWindowEnvironment env;
        PasswordsWindow *window = env.openSettled(measurer);
        QVERIFY(window);
        window->FormLabelsPercent = 16;
        window->pos->adjust_withs_to_required_min(-1, 120, 200);
        QCOMPARE(window->FormLabelsPercent, 22.0);
        QCOMPARE(window->search_passwords_box_percent, 30.0);
        QCOMPARE(window->canvas()->width(), 800);
        QCOMPARE(window->LayoutPartDragFormLabelIcon->x(), window->form_labels_right() - 1);
    }

    // The folder title grows with its text, but never past the window's right edge: not while a
    // long title is typed, nor when the window is made narrower.
    void folderTitleStaysInTheWindow_data()
    {
        QTest::addColumn<int>("characters");
        QTest::newRow("short") << 3;
        QTest::newRow("long") << 200;
    }

    void folderTitleStaysInTheWindow()
    {
        QFETCH(int, characters);
        test::FixedWidthMeasurer measurer;
        test::MainWindowEnvironment env;
        PasswordsWindow *window = env.openSettled(measurer);
        QVERIFY(window);
        window->folder_form_show(-1, -1);
        DesignTextField *title = window->FolderTitleInput2;
        QVERIFY(title->isVisible());
        QTest::keyClicks(title, QString(characters, QLatin1Char('W')));
        QCOMPARE(title->x(), window->form_values_left());
        QVERIFY(title->geometry().right() < window->canvas()->width());
        QVERIFY(title->width() >= 52);
        const int wide = title->width();

        window->resize(window->width() - 150, window->height());
        QTRY_COMPARE(window->canvas()->width(), 650);
        QCOMPARE(title->x(), window->form_values_left());
        QVERIFY(title->geometry().right() < window->canvas()->width());
        if (characters < 10)
            QCOMPARE(title->width(), wide);
    }

    // With a larger desktop font the form's buttons, labels and search field are as high as their
    // texts need.
    void controlsHoldALargerFont()
    {
        const test::DesktopFont font(14);
        test::MainWindowEnvironment env;
        PasswordsWindow *window = env.openSettled();
        QVERIFY(window);
        QVERIFY(test::textFitsField(*window->SearchInput));
        for (const QPushButton *button : {window->SaveButton, window->EditButton, window->CancelButton,
                                          window->DeleteButton, window->NewPasswordButton, window->SaveFolderButton,
                                          window->CancelFolderButton})
            QVERIFY2(test::textFitsButton(*button), qPrintable(button->objectName()));
        for (const QLabel *label : {static_cast<QLabel *>(window->DescriptionLabel),
                                    static_cast<QLabel *>(window->FolderParentTitleLabel)})
            QVERIFY2(label->height() >= QFontMetrics(label->font()).height(), qPrintable(label->objectName()));
    }

    // In edit mode each label input shows its label whole, clear of the label column's handle:
    // the column widens where its share is too small for the labels, at a larger desktop font
    // too; where the labels fit, the shares stay as they are.
    void labelInputsShowTheirLabels_data()
    {
        QTest::addColumn<int>("points");
        QTest::addColumn<QString>("label");
        QTest::addColumn<bool>("widens");
        QTest::newRow("new card, usual font") << 0 << QString() << false;
        QTest::newRow("new card, 14 pt") << 14 << QString() << true;
        QTest::newRow("edited record, long label") << 0 << QStringLiteral("the long label of this record") << true;
    }

    void labelInputsShowTheirLabels()
    {
        QFETCH(int, points);
        QFETCH(QString, label);
        QFETCH(bool, widens);
        std::optional<test::DesktopFont> font;
        if (points > 0)
            font.emplace(points);
        test::MainWindowEnvironment env;
        PasswordsWindow *window = env.openSettled();
        QVERIFY(window);
        const double labelsPercent = window->FormLabelsPercent;
        if (label.isEmpty()) {
            window->new_credit_card(-1);
        } else {
            const QString properties = QStringLiteral(R"([{"label":"%1","value":"v","type":"name"}])").arg(label);
            const SavePasswordResult saved = window->CredentialInstance->save_password(
                -1, QStringLiteral("Long label"), properties, QString(), -1, -1, std::nullopt, -1, std::nullopt);
            QVERIFY(saved.success);
            window->load_record(saved.id);
            QApplication::processEvents();
            QCOMPARE(window->FormLabelsPercent, labelsPercent);
            window->EditButton->click();
        }
        QApplication::processEvents();
        const QWidget *handle = window->LayoutPartDragFormLabelIcon;
        QVERIFY(handle->isVisible());
        const int handleLeft = handle->mapTo(window, QPoint()).x();
        QVERIFY(!window->PropertiesOrder.isEmpty());
        for (const qint64 index : window->PropertiesOrder) {
            const QLineEdit *field = window->PropertyLabelInput[index];
            QVERIFY(field->isVisible());
            QStyleOptionFrame option;
            option.initFrom(field);
            option.lineWidth = field->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, field);
            const QRect contents = field->style()->subElementRect(QStyle::SE_LineEditContents, &option, field);
            // The field draws its text 2 px into its contents.
            const int textRight = contents.left() + field->textMargins().left() + 2
                                  + QFontMetrics(field->font()).horizontalAdvance(field->text());
            const QString where = field->text() + QStringLiteral(" ends at %1").arg(textRight);
            QVERIFY2(textRight <= contents.right() - field->textMargins().right() - 2, qPrintable(where));
            QVERIFY2(field->mapTo(window, QPoint(textRight, 0)).x() < handleLeft, qPrintable(where));
        }
        QCOMPARE(window->FormLabelsPercent > labelsPercent, widens);
    }

    // The labels are widened for editing only: however the edit ends, and after a restart, the
    // list has the width the user gave it. A separator dragged during the edit keeps its share.
    void editWideningGivesTheListBack_data()
    {
        QTest::addColumn<QString>("end");
        QTest::newRow("cancelled") << "cancel";
        QTest::newRow("saved") << "save";
        QTest::newRow("the window closed during the edit") << "close";
        QTest::newRow("the list's separator dragged during the edit") << "drag list";
    }

    void editWideningGivesTheListBack()
    {
        QFETCH(QString, end);
        test::MainWindowEnvironment env;
        PasswordsWindow *window = env.openSettled();
        QVERIFY(window);
        const QString properties =
            QStringLiteral(R"([{"label":"%1","value":"v","type":"name"}])").arg(QString(60, QLatin1Char('W')));
        const SavePasswordResult saved = window->CredentialInstance->save_password(
            -1, QStringLiteral("Long label"), properties, QString(), -1, -1, std::nullopt, -1, std::nullopt);
        QVERIFY(saved.success);
        window->load_record(saved.id);
        QApplication::processEvents();
        const int listWidth = window->SearchPasswordsBox->width();
        const double listPercent = window->search_passwords_box_percent;
        const double labelsPercent = window->FormLabelsPercent;

        window->EditButton->click();
        QApplication::processEvents();
        // The label column took some of the list's width while the record is edited.
        QVERIFY2(window->SearchPasswordsBox->width() < listWidth,
                 qPrintable(QStringLiteral("%1 px").arg(window->SearchPasswordsBox->width())));
        double expectedPercent = listPercent;
        int expectedWidth = listWidth;
        if (end == "cancel") {
            window->CancelButton->click();
        } else if (end == "save") {
            window->PropertyValueInput[window->PropertiesOrder.first()]->setText(QStringLiteral("changed"));
            QVERIFY(window->form_status_changed());
            window->SaveButton->click();
            QCOMPARE(window->CurrentRecordID, saved.id);
        } else if (end == "drag list") {
            dragHandle(window, window->LayoutPartDragSearchBoxIcon, window->canvas()->width() / 4);
            expectedPercent = window->search_passwords_box_percent;
            expectedWidth = window->SearchPasswordsBox->width();
            QVERIFY(expectedPercent != listPercent);
            window->CancelButton->click();
        }
        QApplication::processEvents();
        if (end != "close") {
            QVERIFY(window->EditButton->isVisible());
            QCOMPARE(window->search_passwords_box_percent, expectedPercent);
            QCOMPARE(window->FormLabelsPercent, labelsPercent);
            QCOMPARE(window->SearchPasswordsBox->width(), expectedWidth);
        }

        QVERIFY(window->close());
        const Json written = env.readSettings();
        QCOMPARE(written.at("search-box-width").get<double>(), expectedPercent);
        QCOMPARE(written.at("form-labels-width").get<double>(), labelsPercent);
        PasswordsWindow *again = env.openWindow();
        test::MainWindowEnvironment::showSettled(again);
        QCOMPARE(again->search_passwords_box_percent, expectedPercent);
        QCOMPARE(again->SearchPasswordsBox->width(), expectedWidth);
    }
};

OSTRELLE_REGISTER_TEST(WindowLayoutTest)
#include "tst_window_layout.moc"
