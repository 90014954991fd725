// The property rows' copy and run buttons and the shown password in the real main window, on a
// copy of the store-basic fixture, with fakes in place of the clipboard, the browser, the
// terminal, the hidden-shell runner and the keyboard's modifier keys.
#include "app/pictures.h"
#include "app/preferences.h"
#include "mainwindow/form/record_form.h"
#include "fake_clipboard.h"
#include "fake_desktop_services.h"
#include "fake_process_services.h"
#include "main_window_test_support.h"
#include "test_registry.h"

#include <QPushButton>

using namespace ostrelle;

namespace {

class ActionsWindow {
public:
    ActionsWindow()
    {
        if (window)
            window->recordForm().actions().setServices({clipboard, opener, terminal, runner, keys});
    }

    test::FakeClipboard clipboard;
    test::FakeUrlOpener opener;
    test::FakeTerminal terminal;
    test::FakeShellRunner runner;
    test::FakeModifierKeys keys;
    test::MainWindowEnvironment env;
    PasswordsWindow *window = env.openSettled();
};

bool highlighted(const PasswordsWindow &w, qint64 index)
{
    return w.PropertyLabel[index]->palette().color(QPalette::WindowText) == editor::kHighlightColour;
}

QList<qint64> highlightedRows(const PasswordsWindow &w)
{
    QList<qint64> rows;
    for (const qint64 index : w.PropertiesOrder) {
        if (highlighted(w, index))
            rows << index;
    }
    return rows;
}

QString lastUsed(const PasswordsWindow &w, const char *record)
{
    return w.LastUsedPropertyPosition.contains(record) ? fromStd(w.LastUsedPropertyPosition.at(record).dump())
                                                       : QString();
}

} // namespace

class PropertyRowActionsTest : public QObject {
    Q_OBJECT

private slots:
    // Record 1: "login name" (1), "password" (2), "link" (3).
    void copyButtons_data()
    {
        QTest::addColumn<qint64>("index");
        QTest::addColumn<QString>("copied");
        QTest::addColumn<QString>("remembered");
        QTest::newRow("name row: remembered") << qint64(1) << QStringLiteral("alice") << QStringLiteral("0");
        QTest::newRow("masked password: the whole value")
            << qint64(2) << QStringLiteral(R"(s3cr€t "quoted" \ back)") << QStringLiteral("1");
        QTest::newRow("url row: only copied") << qint64(3) << QStringLiteral("https://bank.example/login") << QString();
    }

    void copyButtons()
    {
        QFETCH(qint64, index);
        QFETCH(QString, copied);
        QFETCH(QString, remembered);
        ActionsWindow form;
        PasswordsWindow &w = *form.window;
        w.load_record(1);
        QVERIFY(!w.PropertyCopyButton_MouseDown(w.PropertyCopyButton[index], 3, 3));
        QCOMPARE(form.clipboard.secrets, QStringList{copied});
        QCOMPARE(lastUsed(w, "1"), remembered);
        QCOMPARE(w.ClickedPropertyIndex, remembered.isEmpty() ? qint64(-1) : index);
        // A remembered row is highlighted alone, and its copy button takes the focus.
        QCOMPARE(highlightedRows(w), remembered.isEmpty() ? QList<qint64>{} : QList<qint64>{index});
        if (!remembered.isEmpty())
            QCOMPARE(w.focusWidget(), w.PropertyCopyButton[index]);
        QVERIFY(!w.isMinimized());
    }

    // Edit > Copy copies the highlighted row; with none, the focused field's own copy applies.
    void editCopyTakesTheHighlightedRow()
    {
        ActionsWindow form;
        PasswordsWindow &w = *form.window;
        w.load_record(1);
        QVERIFY(!w._EditCopy_Action());
        QVERIFY(form.clipboard.secrets.isEmpty());
        w.recordForm().highlight().highlight_property(2, true);
        QVERIFY(w._EditCopy_Action());
        QCOMPARE(form.clipboard.secrets, QStringList{R"(s3cr€t "quoted" \ back)"});
        QCOMPARE(w.focusWidget(), w.PropertyCopyButton[2]);
    }

    // Record 5: "host" (1), a separator (2), "ssh" (3), "uptime" (4).
    void lastUsedPropertyAndHover()
    {
        ActionsWindow form;
        PasswordsWindow &w = *form.window;
        w.load_record(5);
        // The remembered separator row is stepped over downwards: the shell row's run button.
        w.LastUsedPropertyPosition = parseJson(R"({"5":1})");
        w.key_naviagtion_last_property();
        QCOMPARE(highlightedRows(w), QList<qint64>{3});
        QCOMPARE(w.focusWidget(), w.PropertyRunButton[3]);
        QCOMPARE(w.PropertyRunButton[3]->backdrop().cacheKey(), pictures::play_highlighted().cacheKey());

        // Hovering a run button highlights its row until the pointer leaves.
        w.PropertyRunButton_MouseEnter(w.PropertyRunButton[4]);
        QCOMPARE(highlightedRows(w), (QList<qint64>{3, 4}));
        w.PropertyRunButton_MouseExit(w.PropertyRunButton[4]);
        QCOMPARE(highlightedRows(w), QList<qint64>{3});
        // A copy button's row stays highlighted once clicked; another row's hover releases it.
        w.PropertyCopyButton_MouseDown(w.PropertyCopyButton[1], 3, 3);
        QCOMPARE(highlightedRows(w), QList<qint64>{1});
        w.PropertyCopyButton_MouseExit(w.PropertyCopyButton[1]);
        QCOMPARE(highlightedRows(w), QList<qint64>{1});
        w.PropertyCopyButton_MouseEnter(w.PropertyCopyButton[3]);
        QCOMPARE(highlightedRows(w), QList<qint64>{3});
        QCOMPARE(w.ClickedPropertyIndex, qint64(-1));
    }

    void runButtons()
    {
        ActionsWindow form;
        PasswordsWindow &w = *form.window;
        w.load_record(1);
        w.PropertyRunButton_MouseDown(w.PropertyRunButton[3], 3, 3);
        QCOMPARE(form.opener.addresses, QStringList{"https://bank.example/login"});
        QCOMPARE(lastUsed(w, "1"), QStringLiteral("2"));
        QCOMPARE(w.ClickedPropertyIndex, qint64(3));

        // Record 5: "host", a separator, "ssh" (shell) and "uptime" (hidden-shell).
        w.load_record(5);
        w.PropertyRunButton_MouseDown(w.PropertyRunButton[6], 3, 3);
        QCOMPARE(form.terminal.commandLines,
                 QStringList{w.PreferencesInstance->shell_praefix() + QStringLiteral("ssh admin@build.example")});
        QCOMPARE(lastUsed(w, "5"), QStringLiteral("2"));

        // A hidden command ends later; Shift held at that moment in view mode minimises.
        w.PropertyRunButton_MouseDown(w.PropertyRunButton[7], 3, 3);
        QCOMPARE(form.runner.commandLines, QStringList{"uptime"});
        w.PropertyRunButton_MouseDown(w.PropertyRunButton[7], 3, 3);
        QCOMPARE(form.runner.commandLines.size(), qsizetype(1)); // a second click while it runs: nothing
        QVERIFY(!w.isMinimized());
        form.keys.held.shift = true;
        QVERIFY(form.runner.finish(QStringLiteral("up 3 days\n")));
        QTRY_VERIFY(w.windowState() & Qt::WindowMinimized);
    }

    // Each shown password is masked again by its own timer, also after a second "show".
    void shownPasswordsAreMaskedAgain()
    {
        ActionsWindow form;
        PasswordsWindow &w = *form.window;
        w.load_record(1);
        w.create_property(QStringLiteral("password"), -1, QStringLiteral("pin"), QStringLiteral("1234"));
        const qint64 second = w.PropertiesOrder.last();
        PropertyRowActions &actions = w.recordForm().actions();
        actions.show_password(2);
        actions.show_password(second);
        QCOMPARE(w.PropertyValueInput[2]->textEcho(), QLineEdit::Normal);
        QCOMPARE(w.PropertyValueInput[second]->textEcho(), QLineEdit::Normal);
        QCOMPARE(w.method_integer_param, second);
        QTRY_COMPARE_WITH_TIMEOUT(w.PropertyValueInput[2]->textEcho(), QLineEdit::Password, 5000);
        QTRY_COMPARE_WITH_TIMEOUT(w.PropertyValueInput[second]->textEcho(), QLineEdit::Password, 1000);

        // In edit mode a shown password stays readable.
        w.EditButton->click();
        actions.show_password(2);
        QTest::qWait(50);
        QCOMPARE(w.PropertyValueInput[2]->textEcho(), QLineEdit::Normal);
    }
};

OSTRELLE_REGISTER_TEST(PropertyRowActionsTest)

#include "tst_property_row_actions.moc"
