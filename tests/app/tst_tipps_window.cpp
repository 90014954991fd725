/*
 * Checks the Tipps window through TippsWindow::instance(), which opens a window when there is none
 * and otherwise hands back the open one. Each case therefore gets its window by asking for it, and
 * cleanup() discards it so that the next case or data row builds a new one. The cases cover the
 * fit of the texts under larger desktop fonts, closing and reopening, the fixed size, and the
 * labels at their design places.
 */
#include "app/main_menu_bar.h"
#include "app/tipps_window.h"
#include "app_test_support.h"
#include "desktop_font.h"
#include "text_fit.h"
#include "test_registry.h"

#include <QLabel>
#include <QMenuBar>
#include <QPointer>
#include <QTest>

using ostrelle::TippsWindow;

class TippsWindowTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this after each data row too, so a window built under one font size is not
    // handed to the next row.
    void cleanup() { ostrelle::test::discardAllWindows(); }

    // A desktop font larger than the design's: the window draws its texts in the desktop's size,
    // the places scaled with it, and none is cut.
    void largerDesktopFont_data()
    {
        QTest::addColumn<int>("points");
        QTest::newRow("14 pt") << 14;
        QTest::newRow("18 pt") << 18;
    }

    void largerDesktopFont()
    {
        QFETCH(int, points);
        // Must come before instance(), so that the window is built with the larger font in place.
        // The object stays in scope until the checks are done.
        const ostrelle::test::DesktopFont font(points);
        TippsWindow *window = TippsWindow::instance();
        QCOMPARE(ostrelle::test::textFault(*window), QString());
        const auto *heading = window->findChild<QLabel *>(QStringLiteral("Label1"));
        QVERIFY(heading->font().bold());
        // 512 is the width of the content at the design's size, so a larger value shows that the
        // places grew with the font.
        QVERIFY(window->centralWidget()->width() > 512);
    }

    void existsOnceUntilClosed()
    {
        TippsWindow *first = TippsWindow::instance();
        QVERIFY(first->isVisible());
        QCOMPARE(TippsWindow::instance(), first);
        QCOMPARE(ostrelle::test::visibleWindowTitles(), QStringList{"Tipps"});

        // A QPointer turns null when its object is destroyed, which tells a deleted window from
        // one that is merely hidden.
        const QPointer<TippsWindow> closed(first);
        first->close();
        // The deletion is posted as an event. Delivering it here makes it happen now, without a
        // return to the event loop.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!closed);
        TippsWindow *second = TippsWindow::instance();
        QVERIFY(second->isVisible());
        QCOMPARE(ostrelle::test::visibleWindowTitles(), QStringList{"Tipps"});
    }

    // Escape closes the window in front, as the title bar's close button does; the next request
    // opens a new one.
    void escapeCloses()
    {
        const QPointer<TippsWindow> window(TippsWindow::instance());
        window->activateWindow();
        // Activation comes later from the window system, so the check polls until the window is in
        // front.
        QTRY_COMPARE(QApplication::activeWindow(), window.data());
        QTest::keyClick(window.data(), Qt::Key_Escape);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(window.isNull());
        QCOMPARE(ostrelle::test::visibleWindowTitles(), QStringList());
        // This call also opens the window that the next line expects to see.
        QVERIFY(TippsWindow::instance() != nullptr);
        QCOMPARE(ostrelle::test::visibleWindowTitles(), QStringList{"Tipps"});
    }

    void fixedWindowWithCloseButtonOnly()
    {
        TippsWindow *window = TippsWindow::instance();
        const Qt::WindowFlags flags = window->windowFlags();
        QVERIFY(flags & Qt::WindowCloseButtonHint);
        QVERIFY(!(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint
                           | Qt::WindowFullscreenButtonHint)));
        QCOMPARE(window->centralWidget()->size(), QSize(512, 317));
        // Equal minimum and maximum sizes leave the user nothing to resize.
        QCOMPARE(window->minimumSize(), window->maximumSize());
        QVERIFY(ostrelle::MainMenuBar::menuBarOf(window));
    }

    void labels_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QRect>("geometry");
        QTest::addColumn<bool>("bold");
        QTest::newRow("heading") << "Label1" << "Keyboard" << QRect(20, 20, 100, 20) << true;
        QTest::newRow("first line of a two-line tip")
            << "Label4" << "Holding down shift or alt by klicking copy button or run button inside"
            << QRect(43, 189, 457, 20) << false;
        // The two lines of the tip are 16 pixels apart but 20 high, so the labels overlap by 4
        // pixels: 189 + 20 = 209, and this one starts at 205.
        QTest::newRow("second line begins with a blank")
            << "Label5" << " a property minimizes the window." << QRect(43, 205, 457, 20) << false;
        QTest::newRow("last") << "Label11" << "You can re order items or drag folders in the box"
                              << QRect(43, 258, 457, 20) << false;
    }

    void labels()
    {
        QFETCH(QString, name);
        QFETCH(QString, text);
        QFETCH(QRect, geometry);
        QFETCH(bool, bold);
        const QLabel *label = TippsWindow::instance()->findChild<QLabel *>(name);
        QVERIFY(label);
        QCOMPARE(label->text(), text);
        QCOMPARE(label->geometry(), geometry);
        QCOMPARE(label->font().bold(), bold);
        // Counts the labels in the whole window, so an extra one fails too. The names run up to
        // Label11 although there are ten labels.
        QCOMPARE(TippsWindow::instance()->findChildren<QLabel *>().size(), 10);
    }
};

OSTRELLE_REGISTER_TEST(TippsWindowTest)
#include "tst_tipps_window.moc"
