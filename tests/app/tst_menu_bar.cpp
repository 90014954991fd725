/*
 * Checks the application's menu bar against a fixed table of items and then drives it on real
 * windows: which handlers each window binds, which items are enabled, and who gets a choice when a
 * handler declines, is absent or throws. One App, built in a temporary data folder, serves the
 * whole run. The menu registry behind MainMenuBar::instance() and the system clipboard are shared
 * by the tests, so each test that depends on the clipboard fills it first, and an application-wide
 * binding is taken back where it was made. Enabled states are compared after updateEnabled() has
 * been called for the window, and windows left on the heap are discarded after each test row.
 */
#include "app/app.h"
#include "app/main_menu_bar.h"
#include "app/tipps_window.h"
#include "app_test_support.h"
#include "generator/password_generator_window.h" // check-layers: allowed, the menu bar as each window binds it
#include "mainwindow/passwords_window.h" // check-layers: allowed, the menu bar as each window binds it
#include "platform/data_folder.h"
#include "platform_gui/dialogs.h"
#include "store/credential.h"
#include "test_registry.h"
#include "unlock/credentials_window.h" // check-layers: allowed, the menu bar as each window binds it
#include "unlock/login_window.h" // check-layers: allowed, the menu bar as each window binds it
#include "widgets/design_controls.h" // check-layers: allowed, the controls the Edit menu serves
#include "key_play.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>
#include <stdexcept>

using ostrelle::MainMenuBar;

namespace {
using WindowOpener = std::function<QWidget *()>;

// Every item of the menu bar: menu, name, caption, shortcut as the platform shows it.
struct ExpectedItem {
    const char *menu;
    // Object name of the action, which is also the key for looking the item up in the registry.
    const char *name;
    // A caption of "-" marks a separator, whose text is not compared.
    const char *caption;
    // Written as QKeySequence's portable text; an empty string means the item must have no
    // shortcut.
    const char *keys;
};

// The order counts: the test walks the menus and their items with one running index, so a row must
// stand exactly where its item appears in the bar. An item added, moved or removed there needs the
// same change here.
constexpr ExpectedItem expectedItems[] = {
    {"Settings", "AboutItem", "About", ""},
    {"Settings", "Checkforupdate", "Check for update", ""},
    {"Settings", "UntitledItem4", "-", ""},
    {"Settings", "CredentialsMenuItem", "Credentials", ""},
    {"Settings", "ResetCredentialsMenuItem", "Reset Credentials", ""},
    {"Settings", "Preferences", "Preferences", ""},
    {"EditMenu", "EditUndo", "Undo", "Ctrl+Z"},
    {"EditMenu", "UntitledSeparator", "-", ""},
    {"EditMenu", "EditCut", "Cut", "Ctrl+X"},
    {"EditMenu", "EditCopy", "Copy", "Ctrl+C"},
    {"EditMenu", "EditPaste", "&Paste", "Ctrl+V"},
    {"EditMenu", "UntitledSeparator0", "-", ""},
    {"EditMenu", "EditSelectAll", "Select All", "Ctrl+A"},
    {"Windows", "WindowsAdjustWidth", "Adjust width to contents", "Ctrl+Shift+W"},
    {"Windows", "UntitledItem3", "-", ""},
    {"Windows", "MinimizeWindow", "Minimize Window", "Ctrl+W"},
    {"Windows", "WindowToFront", "Restore Settings and bring window to front", ""},
    {"PasswordsMenu", "PasswordsFind", "Find", "Ctrl+F"},
    {"PasswordsMenu", "PasswordsNewPassword", "New Password", "Ctrl+N"},
    {"PasswordsMenu", "PasswordsNewEmailaddress", "New Emailaddress", "Ctrl+E"},
    {"PasswordsMenu", "PasswordsNewFolder", "New Folder", "Ctrl+Shift+N"},
    {"PasswordsMenu", "UntitledItem2", "-", ""},
    {"PasswordsMenu", "PasswordsPasswordgenerator", "Password generator", "Ctrl+G"},
    {"PasswordsMenu", "UntitledItem5", "-", ""},
    {"PasswordsMenu", "PasswordsExport", "Export", ""},
    {"PasswordsMenu", "PasswordsImport", "Import", ""},
    {"PasswordsMenu", "PasswordsSelectListBox", "Select ListBox", "Ctrl+L"},
    {"HelpMenu", "HelpTipps", "Tipps", ""},
};

// Names come in the order itemActions() gives them, and callers compare whole lists, so an
// expected list must follow the menu order as well as name the right items.
QStringList enabledItems(const QWidget *window)
{
    QStringList names;
    const QList<QAction *> items = MainMenuBar::itemActions(window);
    for (const QAction *item : items) {
        // A separator is an action too and is enabled by default, so without this test names such
        // as UntitledItem4 would turn up in the result.
        if (!item->isSeparator() && item->isEnabled())
            names << item->objectName();
    }
    return names;
}

// Sets the authenticated flag by hand, so a main window can be built without going through the
// login window. The caller gets ownership and passes it on to the window.
std::unique_ptr<ostrelle::Credential> unlockedCredential()
{
    auto credential = std::make_unique<ostrelle::Credential>();
    credential->authenticated = true;
    return credential;
}

// A plain window with the menu bar and one text field that holds the focus.
struct FieldWindow {
    // Declared before the field, because the field's initializer already takes this window as its
    // parent.
    QMainWindow window;
    QLineEdit *field = new QLineEdit(&window);

    // The window is shown and activated before the field is given the focus, since the Edit items
    // asked for later depend on which control has it.
    FieldWindow()
    {
        window.setCentralWidget(field);
        MainMenuBar::instance().install(&window);
        window.show();
        window.activateWindow();
        field->setFocus();
    }
};
} // namespace

// Lets a window opener be stored in a QVariant, which a QTest data column needs.
Q_DECLARE_METATYPE(WindowOpener)

class MenuBarTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    // Held by pointer so that it can be built after the data folder is redirected and destroyed
    // before the redirection ends.
    std::unique_ptr<ostrelle::App> m_app;
    QStringList m_messages;

private slots:
    // The override has to come before the App is constructed; otherwise whatever the App looks up
    // in the data folder while starting would come from the real one.
    void initTestCase()
    {
        ostrelle::platform::DataFolder::setOverride(m_dir.path());
        m_app = std::make_unique<ostrelle::App>(ostrelle::App::StartDecision::NotScheduled);
        m_app->installMenuBar();
    }

    // Takes down in the reverse order, so the App is gone before the data folder points back to
    // its usual place.
    void cleanupTestCase()
    {
        m_app.reset();
        ostrelle::platform::DataFolder::setOverride({});
    }

    // Runs before each data row, so messages from one row cannot be counted in the next. The hook
    // keeps the first argument, the message text, and drops the second.
    void init()
    {
        m_messages.clear();
        ostrelle::platform::Dialogs::setMessageHook(
            [this](const QString &text, const QString &) { m_messages << text; });
    }

    // Also runs after a row that failed. Tests can therefore create windows with new and leave
    // them: a failed comparison returns at once and would skip a delete at the end of the test.
    void cleanup() { ostrelle::test::discardAllWindows(); }

    // Compares the bar in two steps, first the menus by name and caption, then each item with its
    // row in expectedItems and with its entry in the registry.
    void menusItemsCaptionsShortcuts()
    {
        QMainWindow window;
        const QMenuBar *bar = MainMenuBar::instance().install(&window);
        QCOMPARE(MainMenuBar::menuBarOf(&window), bar);

        QStringList menuNames;
        QStringList menuCaptions;
        for (const QAction *menu : bar->actions()) {
            menuNames << menu->objectName();
            menuCaptions << menu->text();
        }
        QCOMPARE(menuNames, (QStringList{"Settings", "EditMenu", "Windows", "PasswordsMenu", "HelpMenu"}));
        QCOMPARE(menuCaptions, (QStringList{"Settings", "Edit", "Windows", "Passwords", "Help"}));

        // Runs on across the menus and does not restart for each: the first menu uses rows 0 to 5,
        // so EditUndo is met at index 6.
        std::size_t index = 0;
        for (const QAction *menu : bar->actions()) {
            for (const QAction *item : menu->menu()->actions()) {
                // Stops with a failure when the bar has more items than the table, before the
                // table is read past its end.
                QVERIFY(index < std::size(expectedItems));
                const ExpectedItem &expected = expectedItems[index++];
                const QString name = QString::fromLatin1(expected.name);
                QCOMPARE(menu->objectName(), QString::fromLatin1(expected.menu));
                QCOMPARE(item->objectName(), name);
                const bool separator = qstrcmp(expected.caption, "-") == 0;
                QCOMPARE(item->isSeparator(), separator);
                if (!separator)
                    QCOMPARE(item->text(), QString::fromLatin1(expected.caption));
                // Portable text keeps the comparison independent of the system's language and its
                // way of writing keys.
                QCOMPARE(item->shortcut().toString(QKeySequence::PortableText), QString::fromLatin1(expected.keys));
                QVERIFY(item->isVisible());
                // The registry holds the same item for every window.
                const ostrelle::MenuEntry *entry = MainMenuBar::instance().entry(name);
                QVERIFY(entry);
                // The registry keeps its own form of the shortcut; once converted it must equal
                // what the window's action carries, or lookup and menu would disagree about the
                // key.
                QCOMPARE(MainMenuBar::keySequence(entry->shortcut), item->shortcut());
            }
        }
        // Catches the opposite case to the bound check in the loop: a bar with too few items at
        // its end would leave the index below the table's 28 rows.
        QCOMPARE(index, std::size(expectedItems));
    }

    // boundNames() is compared as a list, so the order of the bindings is part of what is fixed
    // here. Rearranging the bind calls of a window breaks this test even if the same items stay
    // bound.
    void handlersBoundInOrder()
    {
        // Created on the heap and left to cleanup(), unlike the generator below, which is a local
        // object and is gone when the test returns.
        auto &main = *new ostrelle::PasswordsWindow(unlockedCredential());
        QCOMPARE(MainMenuBar::boundNames(&main),
                 (QStringList{"WindowToFront", "MinimizeWindow", "Preferences", "PasswordsExport",
                              "PasswordsImport", "HelpTipps", "PasswordsNewPassword", "PasswordsNewFolder",
                              "EditCopy", "WindowsAdjustWidth", "PasswordsNewEmailaddress",
                              "PasswordsSelectListBox", "PasswordsPasswordgenerator", "PasswordsFind",
                              "EditSelectAll"}));
        QCOMPARE(MainMenuBar::boundNames(ostrelle::LoginWindow::instance()),
                 (QStringList{"CredentialsMenuItem", "ResetCredentialsMenuItem", "WindowToFront"}));
        const ostrelle::PasswordGeneratorWindow generator(nullptr, -1);
        QCOMPARE(MainMenuBar::boundNames(&generator), QStringList{"EditCopy"});
    }

    // Each row holds a function that opens the window, not the window itself. All rows are built
    // before the first one runs, and cleanup() discards windows after each row, so windows created
    // here would not last until their turn.
    void itemsEnabledPerWindow_data()
    {
        QTest::addColumn<WindowOpener>("open");
        QTest::addColumn<QStringList>("enabled");
        // Items expected in every window with a menu bar, whatever that window binds; they come
        // first because their menu is the first in the bar.
        const QStringList application{"AboutItem", "Checkforupdate"};
        QTest::newRow("login") << WindowOpener([] { return ostrelle::LoginWindow::instance(); })
                               << application + QStringList{"CredentialsMenuItem", "ResetCredentialsMenuItem",
                                                            "WindowToFront"};
        QTest::newRow("main") << WindowOpener([] {
            auto *window = new ostrelle::PasswordsWindow(unlockedCredential());
            window->show();
            return window;
        }) << application + QStringList{"Preferences", "EditCopy", "EditSelectAll", "WindowsAdjustWidth",
                                        "MinimizeWindow", "WindowToFront", "PasswordsFind",
                                        "PasswordsNewPassword", "PasswordsNewEmailaddress", "PasswordsNewFolder",
                                        "PasswordsPasswordgenerator", "PasswordsExport", "PasswordsImport",
                                        "PasswordsSelectListBox", "HelpTipps"};
        QTest::newRow("tips") << WindowOpener([] { return ostrelle::TippsWindow::instance(); })
                              << application;
        QTest::newRow("setup") << WindowOpener([] {
            auto *window = new ostrelle::CredentialsWindow;
            window->show();
            return window;
        }) << application;
        // A sheet has no menu bar, only the keys of the items that have one.
        QTest::newRow("generator") << WindowOpener([] {
            auto *window = new ostrelle::PasswordGeneratorWindow(nullptr, -1);
            window->show();
            return window;
        }) << QStringList{"EditCopy"};
    }

    void itemsEnabledPerWindow()
    {
        QFETCH(WindowOpener, open);
        QFETCH(QStringList, enabled);
        QWidget *window = open();
        // Called directly because no menu is opened here that would bring the enabled states up to
        // date.
        MainMenuBar::instance().updateEnabled(window);
        QCOMPARE(enabledItems(window), enabled);
        const QMenuBar *bar = MainMenuBar::menuBarOf(window);
        // The two sides must agree: there is no bar exactly when the window is the generator
        // sheet. The loop below then runs over an empty list for the sheet.
        QCOMPARE(bar == nullptr, qobject_cast<ostrelle::PasswordGeneratorWindow *>(window) != nullptr);
        // The menus themselves stay available.
        for (const QAction *menu : bar ? bar->actions() : QList<QAction *>())
            QVERIFY2(menu->isEnabled(), qPrintable(menu->objectName()));
    }

    // Undo is in none of the rows because setText() clears a line edit's undo history. Select All
    // depends on there being text, not on what is selected already.
    void editItemsFollowTheFocusedField_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("select");
        QTest::addColumn<bool>("masked");
        QTest::addColumn<bool>("readOnly");
        QTest::addColumn<QString>("clipboard");
        QTest::addColumn<QStringList>("enabled");
        QTest::newRow("empty field, empty clipboard") << "" << false << false << false << "" << QStringList();
        QTest::newRow("empty field, text on the clipboard")
            << "" << false << false << false << "x" << QStringList{"EditPaste"};
        QTest::newRow("text, nothing selected") << "abc" << false << false << false << ""
                                                << QStringList{"EditSelectAll"};
        QTest::newRow("text selected") << "abc" << true << false << false << ""
                                       << QStringList{"EditCut", "EditCopy", "EditSelectAll"};
        // A line edit in password mode does not give out its text, so Cut and Copy stay off
        // despite the selection, while Paste and Select All remain.
        QTest::newRow("masked field keeps its text") << "abc" << true << true << false << "x"
                                                     << QStringList{"EditPaste", "EditSelectAll"};
        // Cut and Paste would change the text and so drop out, although there is a selection and
        // the clipboard holds text.
        QTest::newRow("read-only field") << "abc" << true << false << true << "x"
                                         << QStringList{"EditCopy", "EditSelectAll"};
    }

    void editItemsFollowTheFocusedField()
    {
        QFETCH(QString, text);
        QFETCH(bool, select);
        QFETCH(bool, masked);
        QFETCH(bool, readOnly);
        QFETCH(QString, clipboard);
        QFETCH(QStringList, enabled);
        QApplication::clipboard()->setText(clipboard);
        // Setting an empty string may still leave a text entry on the clipboard; clearing it makes
        // the clipboard truly empty for these rows.
        if (clipboard.isEmpty())
            QApplication::clipboard()->clear();

        FieldWindow w;
        w.field->setText(text);
        w.field->setEchoMode(masked ? QLineEdit::Password : QLineEdit::Normal);
        w.field->setReadOnly(readOnly);
        // Has to follow setText(), which removes any selection.
        if (select)
            w.field->selectAll();
        MainMenuBar::instance().updateEnabled(&w.window);
        QCOMPARE(enabledItems(&w.window), (QStringList{"AboutItem", "Checkforupdate"} + enabled));
    }

    // Uses typed keys, not a call that sets the text, because only an edit gives the area
    // something to undo. Availability is asked before and after typing, and a single Undo must
    // take away all five letters.
    void undoFollowsTheTextArea()
    {
        QMainWindow window;
        auto *area = new QPlainTextEdit(&window);
        window.setCentralWidget(area);
        MainMenuBar::instance().install(&window);
        window.show();
        area->setFocus();
        QVERIFY(!MainMenuBar::instance().isAvailable(&window, QStringLiteral("EditUndo")));
        QTest::keyClicks(area, QStringLiteral("typed"));
        QVERIFY(MainMenuBar::instance().isAvailable(&window, QStringLiteral("EditUndo")));
        QVERIFY(MainMenuBar::instance().choose(&window, QStringLiteral("EditUndo")));
        QCOMPARE(area->toPlainText(), QString());
    }

    // A control that holds a window of an outsized text offers in the Edit menu what a plain
    // control holding the whole text offers after the same keys: Undo after an edit of all of
    // the text, Cut and Copy for a selection that reaches past the window.
    void editItemsFollowAWindowedControl_data()
    {
        QTest::addColumn<bool>("area");
        QTest::addColumn<QString>("keys");
        for (const bool area : {false, true}) {
            const char *control = area ? "area" : "field";
            QTest::addRow("%s, select all, delete", control) << area << QStringLiteral("Ctrl+A Del");
            QTest::addRow("%s, select all, cut", control) << area << QStringLiteral("Ctrl+A Ctrl+X");
            QTest::addRow("%s, select all", control) << area << QStringLiteral("Ctrl+A");
            QTest::addRow("%s, typed at the end", control) << area << QStringLiteral("Ctrl+End x");
            QTest::addRow("%s, select all, delete, undo", control) << area << QStringLiteral("Ctrl+A Del Ctrl+Z");
            QTest::addRow("%s, moved, then nothing selected", control) << area << QStringLiteral("Ctrl+A Right");
        }
    }

    // Plays the keys on an ordinary Qt control holding the whole text, then on the windowed
    // control with the same text, and requires the same enabled items from both.
    void editItemsFollowAWindowedControl()
    {
        QFETCH(bool, area);
        QFETCH(QString, keys);
        QString text;
        // Gives 1190 characters: ten lines of 19 and fifty of 20, line ends included.
        for (int line = 0; line < 60; ++line)
            text += QStringLiteral("line %1 of the text\n").arg(line);
        QApplication::clipboard()->setText(QStringLiteral("clip"));
        // The control becomes a child of the local window and is destroyed with it on return, so
        // each control can be passed in only once. Just the list of names outlives the call.
        const auto enabledAfterKeys = [&](QWidget *control) {
            QMainWindow window;
            control->setParent(&window);
            window.setCentralWidget(control);
            MainMenuBar::instance().install(&window);
            window.show();
            window.activateWindow();
            control->setFocus();
            // playKeys() needs a list to write to; its content is not used here.
            QStringList copied;
            ostrelle::test::playKeys(control, keys, copied);
            MainMenuBar::instance().updateEnabled(&window);
            return enabledItems(&window);
        };
        QWidget *plain = nullptr;
        QWidget *windowed = nullptr;
        if (area) {
            auto *plainArea = new QPlainTextEdit;
            plainArea->setPlainText(text);
            plain = plainArea;
            auto *held = new ostrelle::DesignTextArea(nullptr);
            // The limits are set before the text, so that the text is already taken in under them.
            held->setPartLimits({200, 40});
            held->setWholeText(text);
            windowed = held;
        } else {
            auto *plainField = new QLineEdit;
            plainField->setMaxLength(1'000'000);
            // replace() changes the string itself, so the windowed field below also receives the
            // text with spaces for line ends and both fields start with equal content.
            plainField->setText(text.replace(u'\n', u' '));
            // setText() leaves the cursor at the end; both fields are put at the start so that the
            // keys begin from the same place.
            plainField->setCursorPosition(0);
            plain = plainField;
            auto *held = new ostrelle::DesignTextField(nullptr);
            held->setPartLimits({40, 0});
            held->setWholeText(text);
            held->setCursorPosition(0);
            windowed = held;
        }
        const QStringList expected = enabledAfterKeys(plain);
        QCOMPARE(enabledAfterKeys(windowed), expected);
    }

    // The window's handler first, then the application's; when neither handles the choice, the
    // focused field's own command.
    void handlerOrder_data()
    {
        // For example, 0 and 1 mean that the window's handler runs and returns false and the
        // application's then runs and returns true: the calls read "window application" and the
        // field does not copy.
        QTest::addColumn<int>("windowAnswer"); // -1: none bound, 0: false, 1: true
        QTest::addColumn<int>("applicationAnswer");
        QTest::addColumn<QString>("calls");
        QTest::addColumn<bool>("fieldCopied");
        QTest::newRow("window handles") << 1 << 1 << "window" << false;
        QTest::newRow("window declines, application handles") << 0 << 1 << "window application" << false;
        QTest::newRow("both decline") << 0 << 0 << "window application" << true;
        QTest::newRow("window declines, no application handler") << 0 << -1 << "window" << true;
        QTest::newRow("application only") << -1 << 1 << "application" << false;
        QTest::newRow("no handler") << -1 << -1 << "" << true;
    }

    void handlerOrder()
    {
        QFETCH(int, windowAnswer);
        QFETCH(int, applicationAnswer);
        QFETCH(QString, calls);
        QFETCH(bool, fieldCopied);
        // A marker to tell the outcomes apart: it survives unless the field's own copy command
        // replaces it with the field's text.
        QApplication::clipboard()->setText(QStringLiteral("before"));

        FieldWindow w;
        w.field->setText(QStringLiteral("field text"));
        w.field->selectAll();
        QStringList called;
        const QString item = QStringLiteral("EditCopy");
        // Both handlers note their call in the same list, so the list shows the order as well as
        // who was asked. With -1 nothing is bound, which differs from a handler that returns
        // false.
        if (windowAnswer >= 0)
            MainMenuBar::instance().bind(&w.window, item, [&] { called << "window"; return windowAnswer == 1; });
        if (applicationAnswer >= 0)
            MainMenuBar::instance().bindApplication(item, [&] { called << "application"; return applicationAnswer == 1; });

        // As when the menu is about to show.
        MainMenuBar::instance().updateEnabled(&w.window);
        // Goes through the action itself, as a click in the menu does, and not through choose().
        MainMenuBar::instance().action(&w.window, item)->trigger();
        // Comes before the comparisons because a failing QCOMPARE returns at once. The handler
        // refers to local variables and is not tied to this window, so left bound it would reach
        // later tests with dead references.
        MainMenuBar::instance().unbindApplication(item);
        QCOMPARE(called.join(QLatin1Char(' ')), calls);
        QCOMPARE(QApplication::clipboard()->text(), fieldCopied ? QStringLiteral("field text") : QStringLiteral("before"));
    }

    // The keys reach the window's handler before the field's own handling of the same keys.
    void keysOfTheMainWindowFallBackToTheField_data()
    {
        QTest::addColumn<int>("key");
        QTest::newRow("Ctrl+C copies the selection") << int(Qt::Key_C);
        QTest::newRow("Ctrl+A selects all") << int(Qt::Key_A);
    }

    void keysOfTheMainWindowFallBackToTheField()
    {
        QFETCH(int, key);
        QApplication::clipboard()->setText(QStringLiteral("before"));
        auto &main = *new ostrelle::PasswordsWindow(unlockedCredential());
        // Created before the window is shown, so it becomes visible together with its parent and
        // can take the focus.
        auto *field = new QLineEdit(QStringLiteral("hello world"), main.centralWidget());
        int handlerCalls = 0;
        // The stand-in's own handler declines; count the choices on top of it.
        const QString item = key == Qt::Key_C ? QStringLiteral("EditCopy") : QStringLiteral("EditSelectAll");
        MainMenuBar::instance().bind(&main, item, [&] { ++handlerCalls; return main._EditCopy_Action(); });
        main.show();
        main.activateWindow();
        // Shortcuts are matched against the active window, so sending the key earlier could miss
        // the menu item.
        QVERIFY(QTest::qWaitForWindowActive(&main));
        field->setFocus();
        // Selecting only "hello" makes both results visible: copying must yield just these five
        // characters, and selecting all must grow the selection to "hello world".
        field->setSelection(0, 5);

        QTest::keyClick(field, Qt::Key(key), Qt::ControlModifier);
        // Proves that the key went through the menu item, and only once; the field could produce
        // the same text by handling the key alone.
        QCOMPARE(handlerCalls, 1);
        if (key == Qt::Key_C)
            QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("hello"));
        else
            QCOMPARE(field->selectedText(), QStringLiteral("hello world"));
    }

    void minimizeKeepsTheMainWindowOpen()
    {
        auto *main = new ostrelle::PasswordsWindow(unlockedCredential());
        // Becomes null if the window is deleted, so it can be tested safely after the key has been
        // handled.
        const QPointer<QWidget> guard(main);
        main->show();
        main->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(main));
        QTest::keyClick(main, Qt::Key_W, Qt::ControlModifier);
        // Carries out any deletion put off with deleteLater(). Without this a window that was
        // closing would still exist at the next check and the test would pass wrongly.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(guard);
        QVERIFY(main->windowState() & Qt::WindowMinimized);
    }

    // Chooses the item twice, since a second window would only appear on the second choice.
    void helpTippsShowsTheOneTipsWindow()
    {
        auto &main = *new ostrelle::PasswordsWindow(unlockedCredential());
        main.show();
        QVERIFY(MainMenuBar::instance().choose(&main, QStringLiteral("HelpTipps")));
        QVERIFY(MainMenuBar::instance().choose(&main, QStringLiteral("HelpTipps")));
        int tipsWindows = 0;
        // The list of top-level widgets includes hidden ones, so visibility is checked as well as
        // the type.
        for (QWidget *window : QApplication::topLevelWidgets())
            tipsWindows += qobject_cast<ostrelle::TippsWindow *>(window) && window->isVisible();
        QCOMPARE(tipsWindows, 1);
    }

    // An exception differs from a handler returning false. Returning false passes the choice on,
    // in the end to the field's own copy; an exception ends it, so choose() returns false, the
    // text of the exception is reported and the clipboard keeps its marker.
    void failingHandlerIsReportedAndHandlesNothingElse()
    {
        FieldWindow w;
        w.field->setText(QStringLiteral("field text"));
        w.field->selectAll();
        QApplication::clipboard()->setText(QStringLiteral("before"));
        MainMenuBar::instance().bind(&w.window, QStringLiteral("EditCopy"),
                                     []() -> bool { throw std::runtime_error("the record is gone"); });
        QVERIFY(!MainMenuBar::instance().choose(&w.window, QStringLiteral("EditCopy")));
        // Filled through the hook set in init(). Comparing the whole list also shows that the
        // failure is reported just once.
        QCOMPARE(m_messages, QStringList{"the record is gone"});
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("before"));
    }
};

// The include after this line is needed because a class with Q_OBJECT is defined in a source file,
// so its generated code has to be compiled along with it.
OSTRELLE_REGISTER_TEST(MenuBarTest)
#include "tst_menu_bar.moc"
