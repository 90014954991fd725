// The main window's hint bubbles and its folder information panel, in a real window: the box's
// width and place, the colours of both appearances, the hide a second later, and the panel's
// tops, heights and read-only description. Texts are measured 10 px a character and 20 px a
// line.
#include "app/hint_bubble.h"
#include "appearance.h"
#include "fixed_width_measurer.h"
#include "main_window_test_support.h"
#include "manual_timers.h"
#include "mainwindow/control_metrics.h"
#include "mainwindow/form_geometry.h"
#include "test_registry.h"

#include <QApplication>
#include <QPointer>

using namespace ostrelle;

class WindowHintsFolderInfoTest : public QObject {
    Q_OBJECT

private slots:
    // --- Hints ---

    void hintBoxes_data()
    {
        QTest::addColumn<int>("windowWidth");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("boxWidth");
        QTest::addColumn<int>("boxHeight");

        const QString text500(50, QLatin1Char('m'));
        // The text, at most 400 and half the window wide, 15 px before it and 5 + 40 after it for
        // the check icon. Wrapped at its width + 5, the 500 px text takes two lines.
        QTest::newRow("500 px text") << 900 << text500 << 460 << 60;
        QTest::newRow("500 px text, 600 px window") << 600 << text500 << 360 << 60;
        QTest::newRow("500 px text, 700 px window") << 700 << text500 << 410 << 60;
        QTest::newRow("empty message") << 800 << QString() << 60 << 40;
        // Markup is text like any other: it is measured, and shown, as it stands.
        QTest::newRow("markup") << 800 << QStringLiteral("<b>x</b>") << 140 << 40;
    }

    void hintBoxes()
    {
        QFETCH(int, windowWidth);
        QFETCH(QString, message);
        QFETCH(int, boxWidth);
        QFETCH(int, boxHeight);
        test::FixedWidthMeasurer measurer;
        test::MainWindowEnvironment env;
        PasswordsWindow *window = env.openSettled(measurer, QSize(windowWidth, 500));
        QVERIFY(window);
        window->show_hint(message, false, 400);

        const QList<HintBubble *> shown = window->hintBubbles().shownHints();
        QCOMPARE(shown.size(), 1);
        HintBubble *hint = shown.first();
        QCOMPARE(hint->parentWidget(), window->canvas());
        QCOMPARE(hint->text(), message);
        QVERIFY(hint->isVisible());
        // Centred over the content area.
        const QRect box = hint->parts().box;
        QCOMPARE(box.size(), QSize(boxWidth, boxHeight));
        QCOMPARE(box.x(), mainwindow::roundPixels(windowWidth / 2.0) - mainwindow::roundPixels(boxWidth / 2.0));
        QCOMPARE(box.y(), 250 - boxHeight / 2);
        // The check icon stands 40 px left of the box's right edge, right of the text.
        QCOMPARE(hint->parts().check.x(), box.x() + boxWidth - 40);
        QVERIFY(hint->parts().label.right() < hint->parts().check.left());
        QVERIFY(box.contains(hint->parts().check.topLeft()));
        QVERIFY(hint->geometry().contains(hint->parts().check));
    }

    void hintColours_data()
    {
        QTest::addColumn<bool>("alert");
        QTest::addColumn<bool>("dark");
        QTest::addColumn<QColor>("fill");
        QTest::addColumn<QColor>("text");

        QTest::newRow("alert, light") << true << false << QColor(223, 53, 0) << QColor(255, 255, 255);
        QTest::newRow("alert, dark") << true << true << QColor(95, 40, 40) << QColor(255, 160, 160);
        QTest::newRow("success, light") << false << false << QColor(46, 125, 50) << QColor(255, 255, 255);
        QTest::newRow("success, dark") << false << true << QColor(17, 73, 27) << QColor(255, 255, 255);
    }

    void hintColours()
    {
        QFETCH(bool, alert);
        QFETCH(bool, dark);
        QFETCH(QColor, fill);
        QFETCH(QColor, text);
        test::FixedWidthMeasurer measurer;
        test::MainWindowEnvironment env;
        PasswordsWindow *window = env.openSettled(measurer);
        QVERIFY(window);
        const test::Appearance appearance(dark);
        window->show_hint(QStringLiteral("Missing Input: Title"), alert, 400);
        HintBubble *hint = window->hintBubbles().shownHints().value(0);
        QVERIFY(hint);
        QCOMPARE(hint->isAlert(), alert);
        QCOMPARE(hint->colours().fill, fill);
        QCOMPARE(hint->colours().text, text);
    }

    // Two hints within a second: both show, the newer on top, and both go when the first one's
    // second has passed; the second hide finds nothing left. No control keeps the focus.
    void hintsGoTogetherASecondAfterTheFirst()
    {
        test::FixedWidthMeasurer measurer;
        test::MainWindowEnvironment env;
        PasswordsWindow *window = env.openSettled(measurer);
        QVERIFY(window);
        test::ManualTimers timers;
        window->hintBubbles().setScheduler(timers.scheduler());
        QTRY_VERIFY(window->SearchInput->hasFocus());

        window->show_hint(QStringLiteral("title copied"), false, 400);
        QVERIFY(!window->SearchInput->hasFocus());
        QVERIFY(!window->focusWidget() || !window->focusWidget()->hasFocus());
        timers.advanceTo(300);
        window->show_hint(QStringLiteral("error"), true, 10);
        const QList<HintBubble *> shown = window->hintBubbles().shownHints();
        QCOMPARE(shown.size(), 2);
        QCOMPARE(window->HintLabelIndexes(), (QList<qint64>{1, 2}));
        const QObjectList stack = window->canvas()->children();
        QVERIFY(stack.indexOf(shown[1]) > stack.indexOf(shown[0]));
        QPointer<HintBubble> first = shown[0];
        QPointer<HintBubble> second = shown[1];

        timers.advanceTo(999);
        QVERIFY(first->isVisible() && second->isVisible());
        timers.advanceTo(1000);
        QVERIFY(!first->isVisible() && !second->isVisible());
        QVERIFY(window->HintLabelIndexes().isEmpty());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(first.isNull() && second.isNull());
        timers.advanceTo(1300);
        QVERIFY(window->hintBubbles().shownHints().isEmpty());
    }

    // --- The folder information panel ---

    void folderInformation_data()
    {
        QTest::addColumn<QString>("description");

        QTest::newRow("one short line") << QStringLiteral("racks in room 4");
        QTest::newRow("long text") << QString(700, QLatin1Char('r'));
    }

    void folderInformation()
    {
        QFETCH(QString, description);
        test::FixedWidthMeasurer measurer;
        test::MainWindowEnvironment env;
        PasswordsWindow *window = env.openSettled(measurer);
        QVERIFY(window);
        QVERIFY(window->CredentialInstance->update_folder(4, QStringLiteral("Servers"), description, -1, -1,
                                                          std::nullopt, std::nullopt));
        window->load_record(1);
        QCOMPARE(window->CurrentRecordID, qint64(1));
        // The description is measured at the width it has before the panel widens it.
        const int perLine = mainwindow::textAreaWrapWidth(*window->DescriptionInput) / 10;
        const int lines = (int(description.size()) + perLine - 1) / perLine;

        window->show_folder_info(4);
        QCOMPARE(window->CurrentRecordID, qint64(0));
        QVERIFY(!window->FolderTitleLabel->isHidden());
        QCOMPARE(window->FolderTitleLabel->text(), QStringLiteral("Servers"));
        QCOMPARE(window->FolderTitleLabel->y(), 60);
        DesignTextArea *area = window->DescriptionInput;
        QVERIFY(!area->isHidden());
        QVERIFY(area->isReadOnly());
        QCOMPARE(area->toPlainText(), description);
        QCOMPARE(area->y(), 105);
        QCOMPARE(area->height(), lines * 20 + 4 + mainwindow::textAreaChromeHeight(*area));
        QVERIFY(window->KeyGreyBig->isHidden());
        // Title and description take the whole form, from 250 to 780.
        QCOMPARE(window->FolderTitleLabel->x(), 250);
        QCOMPARE(window->FolderTitleLabel->width(), 530);
        QCOMPARE(area->x(), 250);
        QCOMPARE(area->width(), 530);

        // Nothing can be typed into it.
        area->setFocus();
        QTest::keyClicks(area, QStringLiteral("typed"));
        QCOMPARE(area->toPlainText(), description);
    }

    // Only listed folders reach the panel; an id without a row leaves the form as it is.
    void folderInformationOfAMissingFolder()
    {
        test::FixedWidthMeasurer measurer;
        test::MainWindowEnvironment env;
        PasswordsWindow *window = env.openSettled(measurer);
        QVERIFY(window);
        window->show_folder_info(999);
        QVERIFY(window->FolderTitleLabel->isHidden());
        QVERIFY(!window->KeyGreyBig->isHidden());
    }
};

OSTRELLE_REGISTER_TEST(WindowHintsFolderInfoTest)
#include "tst_window_hints_folder_info.moc"
