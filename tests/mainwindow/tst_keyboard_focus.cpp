// Where the keyboard focus goes in the real main window, on a copy of store-basic whose record 1
// ("Bank") holds "login name", "password" and "link": Tab through the record form, keys that
// hand the focus to the search field, the first Left after the window opened on its last
// record, and the tips window brought back from the menu.
#include "app/tipps_window.h"
#include "browser/search_passwords_box.h"
#include "editor/property_navigation.h"
#include "mainwindow/form/record_form.h"
#include "main_window_test_support.h"
#include "test_registry.h"

#include <QApplication>
#include <QCursor>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTimer>

#include <optional>

using namespace ostrelle;

namespace {

enum Control { Title, FirstLabel, LastValue, Description, Search, FirstCopy };

// Where the pointer rests when the main window opens.
enum Pointer { PointerAway, PointerOnRemembered, PointerOnOther };

QWidget *control(PasswordsWindow &w, int which)
{
    switch (which) {
    case Title: return w.TitleInput;
    case FirstLabel: return w.PropertyLabelInput[w.PropertiesOrder.first()];
    case LastValue: return w.PropertyValueInput[w.PropertiesOrder.last()];
    case Description: return w.DescriptionInput;
    case Search: return w.SearchInput;
    default: return w.PropertyCopyButton[w.PropertiesOrder.first()];
    }
}

// A key as the keyboard gives it: pressed where the focus is, released where the focus is then.
void typeKey(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QTest::keyPress(QApplication::focusWidget(), key, modifiers);
    QTest::keyRelease(QApplication::focusWidget(), key, modifiers);
}

// Where the focus is, by the form's row positions: "title", "label 0", "value 2", "description",
// "folder title", or the control's class for any other.
QString focusName(PasswordsWindow &w)
{
    QWidget *focused = QApplication::focusWidget();
    if (focused == w.TitleInput)
        return QStringLiteral("title");
    if (focused == w.DescriptionInput)
        return QStringLiteral("description");
    if (focused == w.FolderTitleInput2)
        return QStringLiteral("folder title");
    for (qsizetype position = 0; position < w.PropertiesOrder.size(); ++position) {
        const qint64 index = w.PropertiesOrder[position];
        if (focused == w.PropertyLabelInput[index])
            return QStringLiteral("label %1").arg(position);
        if (focused == w.PropertyValueInput[index])
            return QStringLiteral("value %1").arg(position);
    }
    return focused ? QString::fromLatin1(focused->metaObject()->className()) : QStringLiteral("none");
}

// Runs the window's deferred calls that fall due within `milliseconds` from now: the event loop
// runs timers in the order in which they fall due, so those are done once a later one has run.
void runDeferredCalls(int milliseconds)
{
    bool done = false;
    QTimer::singleShot(milliseconds, [&done] { done = true; });
    QTRY_VERIFY(done);
}

} // namespace

class KeyboardFocusTest : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { test::discardAllWindows(); }

    void tabThroughTheForm_data()
    {
        QTest::addColumn<bool>("newLogin");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("to");
        for (const bool newLogin : {false, true}) {
            const char *form = newLogin ? "new login" : "Bank edited";
            QTest::addRow("%s: Tab from the title", form) << newLogin << int(Title) << int(Qt::Key_Tab) << int(FirstLabel);
            QTest::addRow("%s: Tab from the last value", form)
                << newLogin << int(LastValue) << int(Qt::Key_Tab) << int(Description);
            QTest::addRow("%s: Shift+Tab from the description", form)
                << newLogin << int(Description) << int(Qt::Key_Backtab) << int(LastValue);
        }
    }

    // Tab goes from the title through the rows to the description, and a field it reaches has
    // its text selected, so that typing replaces it.
    void tabThroughTheForm()
    {
        QFETCH(bool, newLogin);
        QFETCH(int, from);
        QFETCH(int, key);
        QFETCH(int, to);
        test::MainWindowEnvironment env;
        PasswordsWindow &w = *env.openSettled();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        if (newLogin) {
            w.new_login(-1);
        } else {
            w.load_record(1);
            w.EditButton->click();
        }
        // The title's own late focus after the form goes into edit mode.
        QTest::qWait(50);
        control(w, from)->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), control(w, from));

        typeKey(Qt::Key(key), key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
        // The deferred focus steps that follow Tab in the title and in a label.
        QTest::qWait(60);
        QCOMPARE(QApplication::focusWidget(), control(w, to));
        if (auto *field = qobject_cast<QLineEdit *>(control(w, to))) {
            const QString before = field->text();
            QCOMPARE(field->selectedText(), before);
            QTest::keyClicks(field, QStringLiteral("typed"));
            QCOMPARE(field->text(), QStringLiteral("typed"));
        }
    }

    void keysTypedAheadCountInOrder_data()
    {
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<QString>("to");
        QTest::newRow("Tab, Tab from the title") << "edit" << "title" << QStringList{"Tab", "Tab"} << "value 0";
        QTest::newRow("Tab, Tab, Tab from the title") << "edit" << "title" << QStringList{"Tab", "Tab", "Tab"}
                                                      << "label 1";
        QTest::newRow("Tab, Tab in a new login") << "new login" << "title" << QStringList{"Tab", "Tab"} << "value 0";
        QTest::newRow("Shift+Tab, Tab from a label") << "edit" << "label 1" << QStringList{"Backtab", "Tab"}
                                                     << "label 2";
        QTest::newRow("Tab, Tab right after Edit") << "just edited" << "" << QStringList{"Tab", "Tab"} << "value 0";
        QTest::newRow("Tab right after the folder form opened") << "folder form" << "" << QStringList{"Tab"}
                                                                << "description";
    }

    // Keys typed in quick succession, a fast typist's or those typed while the form opens, each
    // count in their order, and what is typed after them lands where they left the focus: no
    // focus step left for later takes it back.
    void keysTypedAheadCountInOrder()
    {
        QFETCH(QString, form);
        QFETCH(QString, from);
        QFETCH(QStringList, keys);
        QFETCH(QString, to);
        test::MainWindowEnvironment env;
        PasswordsWindow &w = *env.openSettled();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        if (form == "new login") {
            w.new_login(-1);
        } else if (form == "folder form") {
            w.folder_form_show(-1, -1);
        } else {
            w.load_record(1);
            w.EditButton->click();
        }
        if (!from.isEmpty()) {
            runDeferredCalls(50);
            QWidget *start = from == "title" ? static_cast<QWidget *>(w.TitleInput)
                                             : w.PropertyLabelInput[w.PropertiesOrder[from.back().digitValue()]];
            start->setFocus(Qt::OtherFocusReason);
            QCOMPARE(QApplication::focusWidget(), start);
        }

        for (const QString &key : keys) {
            const bool back = key == "Backtab";
            typeKey(back ? Qt::Key_Backtab : Qt::Key_Tab, back ? Qt::ShiftModifier : Qt::NoModifier);
        }
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("typed"));
        QCOMPARE(focusName(w), to);
        runDeferredCalls(50);
        QCOMPARE(focusName(w), to);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral(" on"));
        QWidget *focused = QApplication::focusWidget();
        const auto *field = qobject_cast<QLineEdit *>(focused);
        const auto *area = qobject_cast<QPlainTextEdit *>(focused);
        QCOMPARE(field ? field->text() : area ? area->toPlainText() : QString(), QStringLiteral("typed on"));
    }

    void keysIntoTheSearchField_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("key");
        QTest::newRow("Right on a copy button") << int(FirstCopy) << int(Qt::Key_Right);
        QTest::newRow("Tab on a copy button") << int(FirstCopy) << int(Qt::Key_Tab);
        QTest::newRow("Tab from the description") << int(Description) << int(Qt::Key_Tab);
    }

    // The key's release, in the search field it moved the focus to, searches nothing: the list
    // keeps its rows and its selection.
    void keysIntoTheSearchField()
    {
        QFETCH(int, from);
        QFETCH(int, key);
        test::MainWindowEnvironment env;
        PasswordsWindow &w = *env.openSettled();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        w.load_record(1);
        if (from == Description) {
            w.EditButton->click();
            QTest::qWait(50);
        } else {
            w.recordForm().highlight().key_navigation_properties(0, editor::NavigationDirection::None);
        }
        QTest::qWait(50);
        w.SearchPasswordsBox->selectRow(0);
        control(w, from)->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), control(w, from));
        const quint64 changes = w.SearchPasswordsBox->changeCount();

        typeKey(Qt::Key(key));
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(w.SearchInput));
        QTest::qWait(30);
        QCOMPARE(w.SearchPasswordsBox->changeCount(), changes);
        QCOMPARE(w.SearchPasswordsBox->selectedRow(), 0);

        // A key typed there searches as before.
        QTest::keyClick(w.SearchInput, Qt::Key_B);
        QVERIFY(w.SearchPasswordsBox->changeCount() != changes);
    }

    void firstLeftAfterTheStart_data()
    {
        QTest::addColumn<qint64>("record");
        QTest::addColumn<qint64>("lastFolder");
        QTest::addColumn<int>("waitMs");
        QTest::addColumn<int>("pointer");
        // Bank lies in folder 2, Mail at the top level, Build server in folder 4 inside 3.
        const QList<std::pair<qint64, const char *>> records{{1, "Bank"}, {2, "Mail"}, {5, "Build server"}};
        for (const auto &[record, title] : records) {
            const qint64 own = record == 1 ? 2 : record == 5 ? 4 : 0;
            QList<qint64> folders{-1, 0};
            if (own >= 1)
                folders << own;
            for (const qint64 folder : folders) {
                for (const int wait : {0, 50, 300}) {
                    QTest::addRow("%s, last folder %lld, Left after %d ms", title, folder, wait)
                        << record << folder << wait << int(PointerAway);
                }
            }
            // The pointer rests where the user clicked a copy button before the last close.
            for (const int wait : {0, 50, 300}) {
                QTest::addRow("%s, pointer on the remembered row, Left after %d ms", title, wait)
                    << record << own << wait << int(PointerOnRemembered);
                if (record != 2) {
                    QTest::addRow("%s, pointer on another row, Left after %d ms", title, wait)
                        << record << own << wait << int(PointerOnOther);
                }
            }
        }
    }

    // The window opens on the record it closed on, maybe under a pointer that rests on a copy
    // button. The first Left in the search field lights the row last used in that record and
    // gives its button the keyboard, so that Up moves the highlight and leaves the list alone.
    void firstLeftAfterTheStart()
    {
        QFETCH(qint64, record);
        QFETCH(qint64, lastFolder);
        QFETCH(int, waitMs);
        QFETCH(int, pointer);
        test::MainWindowEnvironment env;
        QVERIFY(env.copyStoreBasic());
        Json settings = parseJson(R"({"search-box-width":30,"form-labels-width":30,"window-left":60,)"
                                  R"("window-top":70,"window-width":800,"window-height":500,)"
                                  R"("last-used-properties":{"1":1,"2":0,"5":0}})");
        settings["last-record-id"] = record;
        settings["last-folder-id"] = lastFolder;
        const qsizetype rememberedPosition = record == 1 ? 1 : 0;
        const QPoint pointerBefore = QCursor::pos();
        const auto putPointerBack = qScopeGuard([&] { QCursor::setPos(pointerBefore); });
        QCursor::setPos(0, 0);
        std::optional<QPoint> restingAt;
        if (pointer != PointerAway) {
            // Where the copy button will stand: on a window opened as this one will be.
            env.writeSettings(settings);
            PasswordsWindow &earlier = *env.openWindow();
            earlier.show();
            QTRY_VERIFY(!earlier.PropertiesOrder.isEmpty());
            const qsizetype position = pointer == PointerOnRemembered ? rememberedPosition : 2;
            QWidget *button = earlier.PropertyCopyButton[earlier.PropertiesOrder.at(position)];
            restingAt = button->mapToGlobal(button->rect().center());
            test::discardAllWindows();
        }
        env.writeSettings(settings);
        PasswordsWindow &w = *env.openWindow();
        w.show();
        QTRY_VERIFY(!w.PropertiesOrder.isEmpty() && QApplication::focusWidget() == w.SearchInput);
        // The window system reports the pointer that rests where the window came up once the
        // record's rows stand there; the user has not moved it.
        if (restingAt)
            QCursor::setPos(*restingAt);
        if (waitMs > 0)
            QTest::qWait(waitMs);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(w.SearchInput));
        const qint64 remembered = w.PropertiesOrder.at(rememberedPosition);

        typeKey(Qt::Key_Left);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(w.PropertyCopyButton[remembered]));
        QCOMPARE(w.recordForm().highlight().current_property_index(), remembered);
        // The steps that follow the start take the keyboard from nobody.
        QTest::qWait(100);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(w.PropertyCopyButton[remembered]));

        const int selected = w.SearchPasswordsBox->selectedRow();
        const quint64 changes = w.SearchPasswordsBox->changeCount();
        typeKey(Qt::Key_Up);
        const std::optional<editor::ControlIndex> above = editor::navigationTarget(
            w.recordForm().rows().rows(), rememberedPosition, editor::NavigationDirection::Up);
        QVERIFY(above);
        QCOMPARE(w.recordForm().highlight().current_property_index(), *above);
        QVERIFY(QApplication::focusWidget() != w.SearchPasswordsBox);
        QTest::qWait(30);
        QCOMPARE(w.SearchPasswordsBox->selectedRow(), selected);
        QCOMPARE(w.SearchPasswordsBox->changeCount(), changes);
    }

    // Help > Tipps brings the tips window back also when it was minimised.
    void tipsWindowComesBackFromMinimised()
    {
        test::MainWindowEnvironment env;
        PasswordsWindow &w = *env.openSettled();
        QVERIFY(w._HelpTipps_Action());
        TippsWindow *tips = TippsWindow::instance();
        QVERIFY(QTest::qWaitForWindowExposed(tips));
        tips->showMinimized();
        QTRY_VERIFY(tips->isMinimized());

        QVERIFY(w._HelpTipps_Action());
        QCOMPARE(TippsWindow::instance(), tips);
        QTRY_VERIFY(!tips->isMinimized());
        QVERIFY(tips->isVisible());
    }
};

OSTRELLE_REGISTER_TEST(KeyboardFocusTest)

#include "tst_keyboard_focus.moc"
