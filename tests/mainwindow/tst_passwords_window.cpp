// The main window as a frame: its design, its construction and refusal, the settings file "w"
// across a close and a new window, its colours in light and dark mode, and Return and Escape.
#include "platform_gui/contrast.h"
#include "box_answerer.h"
#include "browser/search_passwords_box.h"
#include "main_window_test_support.h"
#include "mainwindow/colour_state.h"
#include "platform_gui/screen.h"
#include "test_registry.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QPalette>
#include <QPushButton>
#include <QSignalSpy>

using namespace ostrelle;


namespace {

// Object names of the control arrays. A window that holds nothing but the design has one widget
// under each of these names, the template at index 0; row controls made later would raise the
// counts.
const QStringList kArrayNames{"PropertyValueInput", "PropertyCopyButton", "PropertyDropdownButton",
                              "PropertyLabelInput", "PropertyRunButton", "PropertyLabelSeparatorLine",
                              "PropertyValueSeparatorLine", "PropertyLabel"};

// Searches the whole widget tree by object name and gives nullptr when nothing matches. With
// duplicates it would return just one of them, so designControls checks that the name occurs once
// before it uses the result.
QWidget *control(const PasswordsWindow &window, const QString &name)
{
    return window.findChild<QWidget *>(name);
}

// A window whose store is refused stops right after the design is built: the design's own state.
PasswordsWindow *designOnly()
{
    // A Credential fresh from its constructor has authenticated nobody, so the window's
    // constructor refuses it. That refusal shows a message and asks to quit, so a
    // MainWindowEnvironment must exist first to record both. The refused window also posts its own
    // deletion: use the pointer before deferred deletes are processed.
    auto credential = std::make_unique<Credential>();
    return new PasswordsWindow(std::move(credential));
}

// Gives the colours the dark rows are checked against: Base 0x1E is the 30, 30, 30 expected for
// the description, and Window 0x32 is the background behind the folder path. Roles not set here
// keep the values of a default-constructed palette.
QPalette darkPalette()
{
    QPalette palette;
    palette.setColor(QPalette::Window, QColor(0x32, 0x32, 0x32));
    palette.setColor(QPalette::WindowText, Qt::white);
    palette.setColor(QPalette::Base, QColor(0x1E, 0x1E, 0x1E));
    palette.setColor(QPalette::Text, Qt::white);
    return palette;
}

// The window's frame as the window manager will draw it around the window, menu bar included.
QRect frameOf(const QWidget &window)
{
    // QWidget::geometry() leaves the frame out, and frameGeometry() has no frame to report before
    // a window is shown. Adding the platform's margins makes the result usable for windows that
    // were built but not yet shown.
    return window.geometry().marginsAdded(platform::frameMargins(&window));
}

// A window of the design size whose frame, title bar and menu bar included, is centred on the
// main screen (odd pixels may fall to either side).
bool centredAtDesignSize(const PasswordsWindow &window)
{
    // Compares the gap on one side with the gap on the other. On a screen with columns 0 to 1919,
    // a frame 675 wide at 622 ends at 1296, leaving 622 on the left and 623 on the right; the
    // difference of 1 still passes.
    const QRect screen = platform::mainScreenGeometry();
    const QRect frame = frameOf(window);
    return window.canvas()->size() == QSize(665, 462) && qAbs(frame.left() - screen.left() - (screen.right() - frame.right())) <= 1
           && qAbs(frame.top() - screen.top() - (screen.bottom() - frame.bottom())) <= 1;
}

// The canvas in screen coordinates, which is the rectangle the window-left, window-top,
// window-width and window-height entries of "w" describe. The window's own geometry can be larger,
// because a menu bar may take space beside the canvas, so the two must not be swapped.
QRect contentOf(const PasswordsWindow &window)
{
    return QRect(window.geometry().topLeft() + window.canvas()->pos(), window.canvas()->size());
}

} // namespace

// The tests that build a window do it in a fixed order: environment, copy of the store, files "w"
// or "p", then openWindow, because the constructor already reads them. Loading the last record, or
// clearing the form, follows after the window is shown, so those results are awaited with
// showSettled or a QTRY macro.
class PasswordsWindowTest : public QObject {
    Q_OBJECT

private slots:
    // --- Design ---

    void designControls_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("geometry");
        QTest::addColumn<bool>("hidden");
        QTest::addColumn<bool>("enabled");
        // The name serves both as row tag and as the object name to look up. The defaults describe
        // the common case, shown and enabled, so the rows spell out just the deviations.
        const auto row = [](const char *name, QRect geometry, bool hidden = false, bool enabled = true) {
            QTest::newRow(name) << QString::fromLatin1(name) << geometry << hidden << enabled;
        };
        row("SearchInput", {1, 1, 178, 29});
        row("KeyGreyBig", {357, 113, 200, 200});
        row("DescriptionInput", {357, 213, 288, 120});
        row("SearchPasswordsBox", {0, 29, 232, 433});
        // Its Open event sizes it to its empty text: 40 px + 12.
        row("TitleInput", {447, 58, 52, 34});
        row("SaveButton", {569, 380, 80, 20}, false, false);
        row("EditButton", {587, 23, 57, 20}, false, false);
        row("CancelButton", {356, 375, 80, 20}, false, false);
        row("DeleteButton", {460, 23, 80, 20});
        row("SessionWillExpireLabel", {436, 434, 209, 20});
        row("SyncedAtLabel", {317, 412, 300, 20});
        row("SyncedAtCanva", {626, 413, 18, 18});
        row("DescriptionLabel", {245, 212, 72, 20});
        row("NewPasswordButton", {245, 23, 25, 20});
        row("LayoutPartDragSearchBoxIcon", {233, 191, 12, 72});
        row("LayoutPartDragFormLabelIcon", {342, 113, 12, 72}, true);
        row("TitleLabel", {244, 59, 184, 34});
        row("CancelFolderButton", {357, 348, 80, 20}, true);
        row("SaveFolderButton", {569, 348, 80, 20}, true);
        row("FolderTitleLabel", {245, 76, 112, 34}, true);
        row("ResetFindButton", {186, 6, 18, 18});
        row("FolderParentTitleLabel", {282, 53, 153, 20}, true);
        row("FolderTitleInput2", {425, 64, 52, 34}, true); // sized by its Open event, like TitleInput
        row("TitleCopyButton", {403, 76, 21, 22});
    }

    void designControls()
    {
        QFETCH(QString, name);
        QFETCH(QRect, geometry);
        QFETCH(bool, hidden);
        QFETCH(bool, enabled);
        test::MainWindowEnvironment env;
        PasswordsWindow *window = designOnly();
        // A failed comparison leaves the test function here, so a missing control is reported by
        // its count and the pointer from control() is not dereferenced while null.
        QCOMPARE(window->findChildren<QWidget *>(name).size(), 1);
        QWidget *found = control(*window, name);
        QCOMPARE(window->canvas()->size(), QSize(665, 462));
        QCOMPARE(found->geometry(), geometry);
        // Uses isHidden(), the widget's own flag, because the window itself is not shown in this
        // test: isVisible() would be false for all controls and could not tell them apart.
        QCOMPARE(found->isHidden(), hidden);
        QCOMPARE(found->isEnabled(), enabled);
    }

    void designArraysHoldOnlyTheirTemplate()
    {
        test::MainWindowEnvironment env;
        PasswordsWindow *window = designOnly();
        for (const QString &name : kArrayNames) {
            const QList<QWidget *> members = window->findChildren<QWidget *>(name);
            QCOMPARE(members.size(), 1);
            // Above the window's top edge, and hidden, so that no assistive tool reaches it.
            QVERIFY2(members.first()->isHidden(), qPrintable(name));
            // Maps the point just below the template's last pixel row to canvas coordinates; 0 is
            // therefore still outside. A value input at y -74 with height 22 ends at -52.
            QVERIFY2(members.first()->mapTo(window->canvas(), QPoint(0, members.first()->height())).y() <= 0,
                     qPrintable(name));
        }
        // Index 0 belongs to the template, so it is the sole index while no record's rows exist.
        // Its masked echo and its line end points are checked too.
        QCOMPARE(window->PropertyValueInput.indexes(), QList<qint64>{0});
        QCOMPARE(window->PropertyLabel[0]->Index, qint64(0));
        QCOMPARE(window->PropertyValueInput[0]->textEcho(), QLineEdit::Password);
        QCOMPARE(window->PropertyLabelSeparatorLine[0]->from(), QPoint(2, -83));
        QCOMPARE(window->PropertyValueSeparatorLine[0]->to(), QPoint(204, -84));
    }

    void designTextsAndFonts()
    {
        test::MainWindowEnvironment env;
        PasswordsWindow *window = designOnly();
        QCOMPARE(window->windowTitle(), QStringLiteral("Password"));
        // This is the design's minimum height. Once the form has been laid out in an opened
        // window, the effective minimum is higher: lockedEdgesFollowTheResize ends at 300, not
        // 200.
        QCOMPARE(window->canvas()->minimumSize(), QSize(600, 200));
        QVERIFY(!(window->windowFlags() & Qt::WindowMaximizeButtonHint));
        QCOMPARE(window->SaveButton->text(), QStringLiteral("Save"));
        QCOMPARE(window->NewPasswordButton->text(), QStringLiteral("+"));
        QCOMPARE(window->SessionWillExpireLabel->text(), QStringLiteral("session will expire"));
        QCOMPARE(window->SyncedAtLabel->text(), QStringLiteral("Synced to remote Database"));
        QCOMPARE(window->FolderParentTitleLabel->text(), QStringLiteral("parent folder title"));
        QCOMPARE(window->TitleInput->font().pixelSize(), 22);
        QCOMPARE(window->FolderTitleLabel->font().pixelSize(), 22);
        QCOMPARE(window->SessionWillExpireLabel->font().pixelSize(), 10);
        QCOMPARE(window->SessionWillExpireLabel->textColour(), QColor(0x79, 0x79, 0x79));
        QCOMPARE(window->SyncedAtLabel->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
        // The folder form's Save is the default button although the design hides it. Return must
        // press it once it is shown, and must do nothing while it is hidden; both cases are rows
        // of returnAndEscapePressTheDesignsButtons.
        QVERIFY(window->SaveFolderButton->isDefault());
        // The list shows only the titles; a row's id and kind are cells no column shows.
        QCOMPARE(window->SearchPasswordsBox->columnCount(), 1);
        QVERIFY(window->SearchPasswordsBox->isHeaderHidden());
    }

    // Locked edges move first, then the horizontal pass places list and form: at a width of 800
    // with both percentages at 30 the list ends at 230, the form runs from 250 to 780.
    void lockedEdgesFollowTheResize()
    {
        test::MainWindowEnvironment env;
        QVERIFY(env.copyStoreBasic());
        PasswordsWindow *window = env.openWindow();
        window->show();
        // Grows the window by a difference instead of setting a size, since the window may be
        // taller than its canvas. From 665 x 462 the canvas gets to 665 + 135 = 800 and 462 + 60 =
        // 522.
        window->resize(window->width() + 135, window->height() + 60);
        QTRY_COMPARE(window->canvas()->size(), QSize(800, 522));
        QCOMPARE(window->SearchPasswordsBox->geometry(), QRect(0, 29, 230, 493)); // reaches the bottom
        // The right-hand controls all end at the form's right edge: 723 + 57, 571 + 209 and 762 +
        // 18 each give 780. The vertical shift is the plain 60, as in 434 + 60 = 494 and 413 + 60
        // = 473, while the Edit button keeps its y of 23.
        QCOMPARE(window->EditButton->geometry(), QRect(723, 23, 57, 20));
        QCOMPARE(window->SessionWillExpireLabel->geometry(), QRect(571, 494, 209, 20));
        QCOMPARE(window->SyncedAtCanva->geometry(), QRect(762, 473, 18, 18));
        QCOMPARE(window->TitleInput->geometry(), QRect(250, 58, 52, 34));
        // The handle is centred on the border between list and form: 234 + 6 = 240, which is 30
        // percent of 800. Vertically its middle is 225 + 36 = 261, half of the canvas height of
        // 522.
        QCOMPARE(window->LayoutPartDragSearchBoxIcon->geometry(), QRect(234, 225, 12, 72));
        // The templates above the top edge are no rows of the form: the pass leaves them.
        QCOMPARE(window->PropertyValueInput[0]->geometry(), QRect(105, -74, 292, 22));
        QCOMPARE(window->PropertyRunButton[0]->geometry(), QRect(409, -74, 21, 22));
        // Never smaller than the minimum: the vertical pass of the cleared form raises its
        // height to 300.
        window->resize(100, 100);
        QTRY_COMPARE(window->canvas()->size(), QSize(600, 300));
    }

    void descriptionShowsItsSelectionOnlyWithTheFocus()
    {
        test::MainWindowEnvironment env;
        QVERIFY(env.copyStoreBasic());
        PasswordsWindow *window = env.openWindow();
        test::MainWindowEnvironment::showSettled(window);
        // The cleared form hides the description, and a hidden widget cannot receive the focus, so
        // it has to be shown before the focus changes below mean something.
        window->DescriptionInput->show();
        window->DescriptionInput->setPlainText(QStringLiteral("line one"));
        window->DescriptionInput->setFocus();
        window->DescriptionInput->selectAll();
        window->SearchInput->setFocus();
        // Losing the focus removes the selection from the cursor, yet the window has to remember
        // it: the next two steps expect the same text selected again when the focus returns, with
        // the content untouched.
        QVERIFY(!window->DescriptionInput->textCursor().hasSelection());
        window->DescriptionInput->setFocus();
        QCOMPARE(window->DescriptionInput->textCursor().selectedText(), QStringLiteral("line one"));
        QCOMPARE(window->DescriptionInput->toPlainText(), QStringLiteral("line one"));
    }

    // --- Construction ---

    void unauthenticatedStoreQuitsWithCode1_data()
    {
        // Two ways to arrive without a usable store, a null Credential and one that is not
        // authenticated. Both must end in the same message and the same exit code.
        QTest::addColumn<bool>("missing");
        QTest::newRow("not authenticated") << false;
        QTest::newRow("no store") << true;
    }

    void unauthenticatedStoreQuitsWithCode1()
    {
        QFETCH(bool, missing);
        test::MainWindowEnvironment env;
        // The window deletes itself after the refusal. QPointer turns null when that happens,
        // which lets the test observe it without touching freed memory.
        QPointer<PasswordsWindow> window =
            new PasswordsWindow(missing ? nullptr : std::make_unique<Credential>());
        QCOMPARE(env.dialogs.messages, QStringList{"System Error: You are not authenticated!"});
        QCOMPARE(env.quits, QList<int>{1});
        QVERIFY(window->isRefused());
        // What the login window does next shows nothing.
        window->show();
        QVERIFY(!window->isVisible());
        // Deferred deletes normally wait for the event loop. Sending them here carries out the
        // deletion at once, so the check that follows needs no waiting.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(window.isNull());
        // A refused window read no settings, so it must not write any either; otherwise it would
        // replace the user's stored layout with the design's values.
        QVERIFY(!QFile::exists(env.file("w")));
    }

    void firstStartWithoutSettings()
    {
        test::MainWindowEnvironment env;
        QVERIFY(env.copyStoreBasic());
        PasswordsWindow *window = env.openWindow();
        // The constructor's "empty" form.
        QVERIFY(window->TitleLabel->isHidden() && window->TitleInput->isHidden());
        QVERIFY(window->EditButton->isHidden() && window->DeleteButton->isHidden());
        QVERIFY(window->SaveButton->isHidden() && !window->SaveButton->isEnabled());
        QVERIFY(window->SyncedAtCanva->isHidden() && window->SyncedAtLabel->isHidden());
        QVERIFY(window->NewPasswordButton->isEnabled());
        // The snapshot that later change checks compare with. "properties" holds the array as a
        // string, "[]", and not as a nested JSON array, so the text must match in exactly this
        // form.
        QCOMPARE(window->PreviousAttributes, QStringLiteral(R"({"title":"","properties":"[]","description":""})"));
        QCOMPARE(compactJsonText(window->LastUsedPropertyPosition), QStringLiteral("{}"));
        QCOMPARE(window->ResetFindButton->cursor().shape(), Qt::PointingHandCursor);
        QCOMPARE(window->LayoutPartDragSearchBoxIcon->cursor().shape(), Qt::SplitHCursor);
        QVERIFY(centredAtDesignSize(*window));

        // The post-construction step clears the form and focuses the search field.
        test::MainWindowEnvironment::showSettled(window);
        // The focus is set by a step that runs after the constructor and can come late, so the
        // test waits for it. The checks after this one rely on that step having cleared the form.
        QTRY_VERIFY(window->SearchInput->hasFocus());
        QVERIFY(!window->KeyGreyBig->isHidden());
        QVERIFY(window->DescriptionInput->isHidden());
        QCOMPARE(window->CurrentRecordID, qint64(0));
        QCOMPARE(window->search_passwords_box_percent, 30.0);
        QCOMPARE(window->FormLabelsPercent, 30.0);
        QVERIFY(window->PreferencesInstance);
        // Tab visits the design's controls by their tab index, as the constructor left them.
        QStringList tabOrder;
        QWidget *next = window->FolderTitleInput2;
        // The focus chain is a ring, so the walk ends on coming back to its start. The test has to
        // be at the bottom of the loop, because at the top the start would already count as the
        // end.
        do {
            // Filters by focus policy and not by visibility: FolderTitleInput2 is hidden in the
            // design and still belongs to the expected order.
            if (next->focusPolicy() & Qt::TabFocus)
                tabOrder << next->objectName();
            next = next->nextInFocusChain();
        } while (next != window->FolderTitleInput2);
        QCOMPARE(tabOrder, (QStringList{"FolderTitleInput2", "TitleInput", "DescriptionInput", "SearchInput",
                                        "EditButton", "DeleteButton", "NewPasswordButton"}));
        QVERIFY(window->img);
        QCOMPARE(window->LocalDBConnection, window->CredentialInstance->database_connection);
    }

    // --- The settings file "w" ---

    void settingsRestoreAndReopenTheLastRecord()
    {
        test::MainWindowEnvironment env;
        QVERIFY(env.copyStoreBasic());
        // The values are chosen to survive a round trip. Both percentages lie inside the accepted
        // range, and folder 2 is the folder record 1 is stored in; a close writes the record's own
        // folder, so a different id here would come back changed.
        Json stored = parseJson(R"({"search-box-width":25.5,"form-labels-width":40.5,"window-left":60,)"
                                R"("window-top":70,"window-width":700,"window-height":480,"last-record-id":1,)"
                                R"("last-folder-id":2,"last-used-properties":{"1":2}})");
        env.writeSettings(stored);
        PasswordsWindow *window = env.openWindow();
        QCOMPARE(window->search_passwords_box_percent, 25.5);
        QCOMPARE(window->FormLabelsPercent, 40.5);
        QCOMPARE(contentOf(*window), QRect(60, 70, 700, 480));
        QCOMPARE(window->CurrentFolderID, qint64(2));
        QCOMPARE(compactJsonText(window->LastUsedPropertyPosition), QStringLiteral(R"({"1":2})"));

        window->show();
        // The constructor has taken over the sizes and ids, but the record itself is loaded after
        // the window is shown. Waiting for the title marks the end of that load.
        QTRY_COMPARE(window->TitleLabel->text(), QStringLiteral("Bank"));
        QCOMPARE(window->CurrentRecordID, qint64(1));
        QVERIFY(!window->TitleLabel->isHidden());
        QCOMPARE(window->DescriptionInput->toPlainText(), QStringLiteral("PIN hint: ü"));
        // A loaded record compares as unchanged.
        QVERIFY(!window->form_status_changed());
        QVERIFY(window->NewPasswordButton->isEnabled());

        // Closed as it was opened, "w" holds what it held.
        QVERIFY(window->close());
        // Compares the two objects as text, which covers all entries at once, including
        // last-used-properties.
        QCOMPARE(compactJsonText(env.readSettings()), compactJsonText(stored));
    }

    void damagedSettingsCentreTheWindow_data()
    {
        QTest::addColumn<QByteArray>("content");
        // The three rows fail at successive stages: content that cannot be decrypted, an object
        // with most entries missing, and a full set with one value of the wrong type.
        QTest::newRow("not an envelope") << QByteArray("garbage\n");
        QTest::newRow("partial") << Credential::aes_encrypt(R"({"search-box-width":25,"form-labels-width":40})",
                                                            settingsKey()) + '\n';
        // Leaving out last-used-properties is not what spoils this row, since other tests store
        // settings without it and have them accepted. The text "wide" alone must make the window
        // discard the rest, the valid record id 1 included.
        QTest::newRow("a width that is not a number")
            << Credential::aes_encrypt(R"({"search-box-width":"wide","form-labels-width":40,"window-left":60,)"
                                       R"("window-top":70,"window-width":800,"window-height":500,)"
                                       R"("last-record-id":1,"last-folder-id":2})",
                                       settingsKey()) + '\n';
    }

    void damagedSettingsCentreTheWindow()
    {
        QFETCH(QByteArray, content);
        test::MainWindowEnvironment env;
        QVERIFY(env.copyStoreBasic());
        QVERIFY(test::writeFileBytes(env.file("w"), content));
        PasswordsWindow *window = env.openWindow();
        QVERIFY(centredAtDesignSize(*window));
        // Settings are taken as a whole or not at all. The partial row stores usable percentages
        // of 25 and 40, and the window still has to start with 30 for both.
        QCOMPARE(window->search_passwords_box_percent, 30.0);
        QCOMPARE(window->FormLabelsPercent, 30.0);
        QCOMPARE(window->CurrentRecordID, qint64(0));
        QCOMPARE(window->CurrentFolderID, qint64(0));
        // Damaged window settings are replaced silently by the defaults, unlike a damaged "p",
        // which is reported to the user.
        QVERIFY(env.dialogs.messages.isEmpty());
    }

    // The window reads "p" while it is being built, before it has a place on the screen: the
    // message about a damaged file opens over the window the user unlocked in, not in a corner.
    void damagedPreferencesMessageOverTheLoginWindow()
    {
        test::MainWindowEnvironment env;
        QVERIFY(env.copyStoreBasic());
        QVERIFY(test::writeFileBytes(env.file("p"), "garbage\n"));
        Preferences::forgetReportedReadFailure();
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        QWidget login;
        login.setWindowTitle(QStringLiteral("Password Login"));
        // The login window's top left corner lies 40 px right of and 30 px below the screen's
        // centre. A box centred on the screen would have its middle outside this window, so the
        // last check can tell the two placements apart.
        login.setGeometry(QRect(screen.center() + QPoint(40, 30), QSize(361, 280)));
        login.show();
        login.activateWindow();
        // Activation reaches the application asynchronously. The message is expected to belong to
        // the active window, so the main window must not be built before this has taken effect.
        QTRY_COMPARE(QApplication::activeWindow(), &login);
        // Without the hook the message opens as a real box. The BoxAnswerer has to exist before
        // openWindow, because the box appears during construction; it answers the box and records
        // its owner and its middle.
        platform::Dialogs::setMessageHook({});
        test::BoxAnswerer user(20);
        PasswordsWindow *window = env.openWindow();
        QVERIFY(window->PreferencesInstance->readFailed());
        // Exactly one box must have appeared. A failure returns here, before the lists are indexed
        // at 0.
        QCOMPARE(user.owners.size(), 1);
        QCOMPARE(user.owners[0].data(), &login);
        QVERIFY(login.frameGeometry().contains(user.middles[0]));
    }

    void settingsOffScreenAreMovedBack()
    {
        test::MainWindowEnvironment env;
        QVERIFY(env.copyStoreBasic());
        Json stored = parseJson(R"({"search-box-width":30,"form-labels-width":30,"window-left":20000,)"
                                R"("window-top":15000,"window-width":700,"window-height":480,"last-record-id":0,)"
                                R"("last-folder-id":0})");
        env.writeSettings(stored);
        PasswordsWindow *window = env.openWindow();
        // The position is corrected while the size is kept: 700 x 480 fits the screen, so moving
        // the window is enough.
        QVERIFY(window->screen()->availableGeometry().contains(window->frameGeometry()));
        QCOMPARE(window->canvas()->size(), QSize(700, 480));
    }

    // A window not yet shown, restored from "w", is kept inside the screen's available area by
    // its frame; it moves only as far as needed, and a window that fits stays where it was, start
    // after start.
    void restoredWindowKeptOnScreen_data()
    {
        QTest::addColumn<QString>("place");
        QTest::newRow("flush with the right edge") << "flush right";
        QTest::newRow("past the right edge") << "past right";
        QTest::newRow("past the bottom edge") << "past bottom";
        QTest::newRow("inside") << "inside";
    }

    void restoredWindowKeptOnScreen()
    {
        QFETCH(QString, place);
        test::MainWindowEnvironment env;
        QVERIFY(env.copyStoreBasic());
        const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
        // Supplies the frame margins before a main window exists, since the flush position below
        // has to be computed from them. It is not shown, just like the windows this test examines.
        const QWidget probe;
        const QMargins frame = platform::frameMargins(&probe);
        // This size passes through unchanged: 700 is above the minimum width of 600, and 300 is
        // the height to which the cleared form raises a smaller window.
        const QSize size(700, 300);
        QPoint stored(area.left() + 60, area.top() + 70);
        // QRect::right() is the last column inside, hence the + 1. With an area of 0 to 1919 and a
        // right margin of 4, the content starts at 1920 - 4 - 700 = 1216 and ends at 1915, which
        // puts the frame's edge on 1919.
        if (place == "flush right")
            stored.setX(area.right() + 1 - frame.right() - size.width());
        else if (place == "past right")
            stored.setX(area.right() - 100);
        else if (place == "past bottom")
            stored.setY(area.bottom() - 100);
        const auto settingsAt = [&](const QPoint &topLeft) {
            Json object = parseJson(R"({"search-box-width":30,"form-labels-width":30,"last-record-id":0,)"
                                    R"("last-folder-id":0})");
            object["window-left"] = topLeft.x();
            object["window-top"] = topLeft.y();
            object["window-width"] = size.width();
            object["window-height"] = size.height();
            return object;
        };
        env.writeSettings(settingsAt(stored));

        // Repeats the start because an error of a frame's width per start, such as storing the
        // frame's corner and reading it as the content's, adds up. From the second round on, "w"
        // holds what the previous window wrote at its close.
        for (int start = 1; start <= 3; ++start) {
            PasswordsWindow *window = env.openWindow();
            QVERIFY(!window->isVisible());
            const QRect content = contentOf(*window);
            QCOMPARE(content.size(), size);
            QVERIFY2(area.contains(frameOf(*window)), qPrintable(QStringLiteral("start %1").arg(start)));
            // Just the axis that overflowed may change. Past the bottom, the left edge stays as
            // stored and the frame ends on the area's last row; in the other cases the top stays
            // as stored.
            if (place == "past bottom") {
                QCOMPARE(content.left(), stored.x());
                QCOMPARE(frameOf(*window).bottom(), area.bottom());
            } else {
                // Never lower than stored: the frame's corner is not taken for the content's.
                QCOMPARE(content.top(), stored.y());
                if (place == "inside")
                    QCOMPARE(content.left(), stored.x());
                else
                    QCOMPARE(frameOf(*window).right(), area.right());
            }
            // The next start opens where this one ended.
            QVERIFY(window->close());
            const Json written = env.readSettings();
            // Holds the content's corner after the correction and not the one first stored, so a
            // window that was moved back opens in its new place next time.
            QCOMPARE(QPoint(written.at("window-left").get<int>(), written.at("window-top").get<int>()),
                     content.topLeft());
        }
    }

    // A size from a larger screen, or a huge one, is reduced so that the whole window, frame and
    // menu bar included, fits the screen's available area.
    void savedSizeLargerThanTheScreenIsReduced_data()
    {
        QTest::addColumn<QSize>("stored");
        QTest::newRow("20000 x 20000") << QSize(20000, 20000);
        QTest::newRow("a larger monitor") << QSize(2560, 1400);
    }

    void savedSizeLargerThanTheScreenIsReduced()
    {
        QFETCH(QSize, stored);
        test::MainWindowEnvironment env;
        QVERIFY(env.copyStoreBasic());
        // The percentages lie outside the accepted range on purpose: 75 must come back as 60 and 5
        // as 16, independently of the reduced window size.
        Json object = parseJson(R"({"search-box-width":75,"form-labels-width":5,"window-left":10,"window-top":10,)"
                                R"("last-record-id":0,"last-folder-id":0})");
        object["window-width"] = stored.width();
        object["window-height"] = stored.height();
        env.writeSettings(object);
        PasswordsWindow *window = env.openWindow();
        const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
        // Equality, not mere containment: the frame must fill the available area and start at its
        // corner, although 10, 10 was stored. This holds as long as the screen's area is no larger
        // than the stored size in either direction.
        QCOMPARE(frameOf(*window), area);
        QCOMPARE(window->search_passwords_box_percent, 60.0);
        QCOMPARE(window->FormLabelsPercent, 16.0);
    }

    void closeWritesTheRecordAndItsFolder_data()
    {
        QTest::addColumn<qint64>("record");
        QTest::addColumn<qint64>("folderBefore");
        QTest::addColumn<qint64>("folderWritten");
        // Where a record is open, the current folder differs from the expected one, so a close
        // that wrote the current folder instead of looking up the record's would fail. The current
        // folder counts when the record id is 0.
        QTest::newRow("a record in folder 2") << qint64(1) << qint64(0) << qint64(2);
        QTest::newRow("a top-level record") << qint64(2) << qint64(7) << qint64(0);
        QTest::newRow("a record in a subfolder") << qint64(5) << qint64(3) << qint64(4);
        QTest::newRow("no record: the current folder") << qint64(0) << qint64(4) << qint64(4);
        // Record 99 is not in the store, so no folder can be looked up and 0 is written, not the
        // current folder 4. The id 99 itself is still written.
        QTest::newRow("a record deleted meanwhile") << qint64(99) << qint64(4) << qint64(0);
    }

    void closeWritesTheRecordAndItsFolder()
    {
        QFETCH(qint64, record);
        QFETCH(qint64, folderBefore);
        QFETCH(qint64, folderWritten);
        test::MainWindowEnvironment env;
        QVERIFY(env.copyStoreBasic());
        PasswordsWindow *window = env.openWindow();
        test::MainWindowEnvironment::showSettled(window);
        // Sets the ids directly, without loading the record, so that combinations such as a
        // missing record or a foreign folder can be produced at all.
        window->CurrentRecordID = record;
        window->CurrentFolderID = folderBefore;
        window->LastUsedPropertyPosition["1"] = 2;
        QVERIFY(window->close());

        const Json written = env.readSettings();
        QCOMPARE(written.at("last-record-id").get<qint64>(), record);
        QCOMPARE(written.at("last-folder-id").get<qint64>(), folderWritten);
        QCOMPARE(compactJsonText(written.at("last-used-properties")), QStringLiteral(R"({"1":2})"));
        QCOMPARE(written.at("window-width").get<qint64>(), qint64(665));
        QCOMPARE(written.at("window-height").get<qint64>(), qint64(462));
    }

    void lastRecordGoneClearsTheForm()
    {
        test::MainWindowEnvironment env;
        QVERIFY(env.copyStoreBasic());
        env.writeSettings(parseJson(R"({"search-box-width":30,"form-labels-width":30,"window-left":10,)"
                                    R"("window-top":10,"window-width":700,"window-height":480,)"
                                    R"("last-record-id":42,"last-folder-id":4})"));
        PasswordsWindow *window = env.openWindow();
        // The constructor takes the stored id as it is. The later step finds no record 42 and
        // resets the id to 0, and from then on the close follows the no-record case and keeps
        // folder 4.
        QCOMPARE(window->CurrentRecordID, qint64(42));
        test::MainWindowEnvironment::showSettled(window);
        // The post-construction step may come late on a loaded machine.
        QTRY_COMPARE(window->CurrentRecordID, qint64(0));
        QVERIFY(!window->KeyGreyBig->isHidden());
        QVERIFY(window->close());
        QCOMPARE(env.readSettings().at("last-record-id").get<qint64>(), qint64(0));
        QCOMPARE(env.readSettings().at("last-folder-id").get<qint64>(), qint64(4));
    }

    // --- Colours ---

    void coloursFollowAppearanceAndEditing_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::addColumn<bool>("folderForm");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QColor>("description");
        QTest::addColumn<bool>("ownBackground");
        // The key's first part follows the palette and its last part follows the folder form. In
        // the light rows the description gets the disabled input colour while the folder form is
        // closed and the enabled one while it is open.
        QTest::newRow("light") << false << false << QStringLiteral("light.cdis.cinv.cfen.cfinv")
                               << QColor(0xEA, 0xEA, 0xEA) << true;
        QTest::newRow("dark") << true << false << QStringLiteral("dark.cdis.cinv.cfen.cfinv") << QColor(30, 30, 30)
                              << false;
        QTest::newRow("light, folder form open") << false << true << QStringLiteral("light.cdis.cinv.cfen.cfvis")
                                                 << QColor(0xFF, 0xFF, 0xFF) << true;
        QTest::newRow("dark, folder form open") << true << true << QStringLiteral("dark.cdis.cinv.cfen.cfvis")
                                                << QColor(0x1B, 0x1B, 0x1B) << false;
    }

    void coloursFollowAppearanceAndEditing()
    {
        QFETCH(bool, dark);
        QFETCH(bool, folderForm);
        QFETCH(QString, key);
        QFETCH(QColor, description);
        QFETCH(bool, ownBackground);
        test::MainWindowEnvironment env;
        QVERIFY(env.copyStoreBasic());
        const QPalette original = QApplication::palette();
        PasswordsWindow *window = env.openWindow();
        // The first paint recolours whatever the state.
        window->Event_Paint();
        QCOMPARE(window->window_color_trigger, QStringLiteral("light.cdis.cinv.cfen.cfinv"));
        if (dark)
            QApplication::setPalette(darkPalette());
        // Showing this one button is enough to count as an open folder form here; the rest of that
        // form stays as it was.
        window->CancelFolderButton->setVisible(folderForm);
        window->Event_Paint();
        // The results are copied into locals so that the application-wide palette can be restored
        // before the first comparison. A failing comparison leaves the function, and later tests
        // would otherwise run with the dark palette.
        const QColor shownDescription = window->DescriptionInput->backgroundColour();
        const bool shownBackground = window->canvas()->hasOwnBackground();
        const QColor folderPath = window->FolderParentTitleLabel->textColour();
        QApplication::setPalette(original);

        QCOMPARE(window->window_color_trigger, key);
        QCOMPARE(shownDescription, description);
        QCOMPARE(shownBackground, ownBackground);
        // The canvas keeps this colour in dark mode too, where it is merely not used:
        // hasOwnBackground() is false there and the palette's Window colour shows instead.
        QCOMPARE(window->canvas()->ownBackgroundColour(), QColor(0xE9, 0xE9, 0xE9));
        // The design's grey, as dark or light as it must be to read on the window's background.
        QVERIFY(folderPath.red() == folderPath.green() && folderPath.green() == folderPath.blue());
        const QColor behind = dark ? darkPalette().color(QPalette::Window) : QColor(0xE9, 0xE9, 0xE9);
        QVERIFY2(contrastRatio(folderPath, behind) >= 4.5, qPrintable(folderPath.name()));
        // By the WCAG formula the plain grey 0x79 reaches about 3.6 on 0xE9 and about 2.9 on 0x32,
        // both below 4.5. So the colour must really have moved, towards white in dark mode and
        // towards black in light mode.
        QVERIFY(dark ? folderPath.red() > 0x79 : folderPath.red() < 0x79);
    }

    void fixedColoursAreTheSameInBothModes()
    {
        const QPalette original = QApplication::palette();
        for (const bool dark : {false, true}) {
            if (dark)
                QApplication::setPalette(darkPalette());
            // These static functions give the light values whatever the palette is. The dark
            // description colours expected in coloursFollowAppearanceAndEditing therefore cannot
            // come from them.
            QCOMPARE(PasswordsWindow::window_background_color(), QColor(0xE9, 0xE9, 0xE9));
            QCOMPARE(PasswordsWindow::enabled_input_background_color(), QColor(0xFF, 0xFF, 0xFF));
            QCOMPARE(PasswordsWindow::disabled_input_background_color(), QColor(0xEA, 0xEA, 0xEA));
        }
        QApplication::setPalette(original);
    }

    // --- Return and Escape ---

    void returnAndEscapePressTheDesignsButtons_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QString>("pressed");
        QTest::newRow("Return: the folder form's Save")
            << int(Qt::Key_Return) << QStringList{"SaveFolderButton"} << QStringLiteral("SaveFolderButton");
        QTest::newRow("Return: Save while it is the default")
            << int(Qt::Key_Return) << QStringList{"SaveButton"} << QStringLiteral("SaveButton");
        QTest::newRow("Enter: as Return")
            << int(Qt::Key_Enter) << QStringList{"SaveFolderButton"} << QStringLiteral("SaveFolderButton");
        // Both buttons are shown so that the order decides: Escape must choose Cancel and leave
        // Delete alone.
        QTest::newRow("Escape: Cancel before the others")
            << int(Qt::Key_Escape) << QStringList{"CancelButton", "DeleteButton"} << QStringLiteral("CancelButton");
        QTest::newRow("Escape: the folder form's Cancel")
            << int(Qt::Key_Escape) << QStringList{"CancelFolderButton"} << QStringLiteral("CancelFolderButton");
        // The press is counted whether or not a menu opens; whether it does depends on the
        // pointer, which plusButtonMenu covers.
        QTest::newRow("Escape: +, when nothing else is shown")
            << int(Qt::Key_Escape) << QStringList{} << QStringLiteral("NewPasswordButton");
        QTest::newRow("Return: nothing shown, nothing pressed") << int(Qt::Key_Return) << QStringList{} << QString();
    }

    void returnAndEscapePressTheDesignsButtons()
    {
        QFETCH(int, key);
        QFETCH(QStringList, shown);
        QFETCH(QString, pressed);
        test::MainWindowEnvironment env;
        QVERIFY(env.copyStoreBasic());
        PasswordsWindow *window = env.openWindow();
        test::MainWindowEnvironment::showSettled(window);
        for (const QString &name : shown) {
            auto *button = window->findChild<QPushButton *>(name);
            button->show();
            // The empty form leaves Save disabled, and a disabled button takes no click, so
            // showing it would not be enough.
            button->setEnabled(true);
        }
        // Save is the default just for its own row. In the others the flag is cleared explicitly,
        // so Return has to find the folder form's Save or nothing.
        window->SaveButton->setDefault(shown.contains(QStringLiteral("SaveButton")));

        QStringList clicked;
        // Listens to all push buttons on the canvas, not just the expected one, so that a wrong or
        // a second press shows up in the list as well.
        for (QPushButton *button : window->canvas()->findChildren<QPushButton *>())
            connect(button, &QPushButton::clicked, this, [&clicked, button] { clicked << button->objectName(); });
        // A key that no control takes: the search field takes Return and Enter for the list.
        QTest::keyClick(window->canvas(), Qt::Key(key));
        QCOMPARE(clicked, pressed.isEmpty() ? QStringList() : QStringList{pressed});
    }
};

// Registers the class with the shared test runner, as this file has no main of its own. The moc
// output included next has to stand after the class, because Q_OBJECT is used here in a source
// file.
OSTRELLE_REGISTER_TEST(PasswordsWindowTest)
#include "tst_passwords_window.moc"
