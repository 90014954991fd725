#pragma once
// Shared by the tests of the record list in the main window: a window on a small store built at
// small costs, which notes the calls into the record form's entry points that the list makes
// and the hints it shows, and the store's tree of the examples.
#include "../app/app_test_support.h"
#include "../browser/browser_test_support.h"
#include "browser/find.h"
#include "browser/folders.h"
#include "browser/search_passwords_box.h"
#include "mainwindow/passwords_window.h"
#include "platform_gui/application_quit.h"

#include <QApplication>
#include <QFile>
#include <QTest>

namespace ostrelle::test {

// The main window, with the record form's entry points that are not the list's noted instead of
// run (loading and clearing the form run as they are, and are noted too).
class ObservedWindow : public PasswordsWindow {
public:
    using PasswordsWindow::PasswordsWindow;

    void load_record(qint64 id) override
    {
        calls << QStringLiteral("load_record %1").arg(id);
        PasswordsWindow::load_record(id);
    }
    void clear_form() override
    {
        calls << QStringLiteral("clear_form");
        PasswordsWindow::clear_form();
    }
    void new_login(qint64 folder) override { calls << QStringLiteral("new_login %1").arg(folder); }
    void new_password(qint64 folder) override { calls << QStringLiteral("new_password %1").arg(folder); }
    void new_credit_card(qint64 folder) override { calls << QStringLiteral("new_credit_card %1").arg(folder); }
    void new_emailaddress(qint64 folder) override { calls << QStringLiteral("new_emailaddress %1").arg(folder); }
    void folder_form_show(qint64 folder, qint64 parent) override
    {
        calls << QStringLiteral("folder_form_show %1 %2").arg(folder).arg(parent);
    }
    void key_naviagtion_last_property() override { calls << QStringLiteral("key_naviagtion_last_property"); }
    void show_folder_info(qint64 folder) override { calls << QStringLiteral("show_folder_info %1").arg(folder); }
    void show_hint(const QString &message, bool alert, qint64) override
    {
        hints << (alert ? QStringLiteral("alert: ") : QString()) + message;
    }

    // The calls since the last look, emptied.
    QStringList takeCalls() { return std::exchange(calls, {}); }

    QStringList calls;
    QStringList hints;
};

// A key as the keyboard gives it: pressed on `widget`, released on the widget that has the focus
// then (a key that moves the focus is released elsewhere).
inline void typeKey(QWidget *widget, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QTest::keyPress(widget, key, modifiers);
    QWidget *focused = QApplication::focusWidget();
    QTest::keyRelease(focused ? focused : widget, key, modifiers);
}

// The example tree, written through the store:
//   Bank (9, a description)       Bank Account
//   Work (3)                      Work Login
//     Mail (7)                    Mail Account
//       Deep (12)                 Deep Secret
//     Empty (5)
//   Loose Note (no folder), Lost One (folder 99, which does not exist)
struct ExampleTree {
    qint64 bankAccount = 0;
    qint64 workLogin = 0;
    qint64 mailAccount = 0;
    qint64 deepSecret = 0;
    qint64 looseNote = 0;
    qint64 lostOne = 0;
};

inline ExampleTree writeExampleTree(BrowserStore &store)
{
    store.clear();
    store.folder(9, QStringLiteral("Bank"), -1, 0, QStringLiteral("Bank notes"));
    store.folder(3, QStringLiteral("Work"), -1, 1);
    store.folder(7, QStringLiteral("Mail"), 3, 0);
    store.folder(12, QStringLiteral("Deep"), 7, 0);
    store.folder(5, QStringLiteral("Empty"), 3, 1);
    ExampleTree tree;
    tree.bankAccount = store.record(QStringLiteral("Bank Account"), 9, 0);
    tree.workLogin = store.record(QStringLiteral("Work Login"), 3, 0);
    tree.mailAccount = store.record(QStringLiteral("Mail Account"), 7, 0);
    tree.deepSecret = store.record(QStringLiteral("Deep Secret"), 12, 0);
    tree.looseNote = store.record(QStringLiteral("Loose Note"), -1, 0);
    tree.lostOne = store.record(QStringLiteral("Lost One"), -1, 1);
    store.setRecordFolder(tree.lostOne, 99);
    return tree;
}

// A window on the store, shown, its post-construction step done (the folder view filled, the
// focus in the search field). Dialogs and a quit are answered by the test.
class RecordListWindow {
public:
    explicit RecordListWindow(BrowserStore &store)
    {
        platform::setQuitHook([this](int code) { quits << code; });
        // Every window starts without the last one's record and folder.
        QFile::remove(PasswordsWindow::settings_file());
        window = new ObservedWindow(store.unlockAgain());
        window->show();
        QVERIFY(QTest::qWaitForWindowActive(window));
        // The post-construction step has filled the folder view.
        QTRY_VERIFY(window->SearchPasswordsBox->itemsExpandable());
        QTRY_VERIFY(window->SearchInput->hasFocus());
    }
    ~RecordListWindow()
    {
        discardAllWindows();
        platform::setQuitHook({});
    }
    RecordListWindow(const RecordListWindow &) = delete;
    RecordListWindow &operator=(const RecordListWindow &) = delete;

    SearchPasswordsBox &list() const { return *window->SearchPasswordsBox; }
    QStringList rows() const
    {
        QList<browser::ListRow> all;
        for (int i = 0; i < list().rowCount(); ++i)
            all << list().row(i);
        return describeRows(all);
    }
    // The row of that title; -1 when none.
    int rowOf(const QString &title) const
    {
        for (int i = 0; i < list().rowCount(); ++i) {
            if (list().cellText(i, 0) == title)
                return i;
        }
        return -1;
    }

    RecordedDialogs dialogs;
    QList<int> quits;
    ObservedWindow *window = nullptr;
};

// Three segments of a search, whatever their texts.
inline const browser::Segments kSomeSegments{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")};

// The title of the list's selected row; empty when none is selected.
inline QString selectedTitle(const RecordListWindow &w)
{
    const int row = w.list().selectedRow();
    return row < 0 ? QString() : w.list().cellText(row, 0);
}

} // namespace ostrelle::test
