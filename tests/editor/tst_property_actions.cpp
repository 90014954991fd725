/*
 * Checks what a click on a property row does: opening an address, starting a terminal, running a
 * hidden command or copying a value. runRequest turns type, value and prefix into a request, and
 * runProperty hands it to the matching service and reports an ActionEnd through a callback;
 * copyProperty returns its ActionEnd directly. FakeWindow joins fake services that record what
 * they receive, and one test puts a real shell runner in place of the fake. The remaining tests
 * cover which copy clicks mark a row and the JSON object that remembers a position for each record
 * id.
 */
#include "temporary_data_folder.h"
#include "app/preferences.h"
#include "editor/property_actions.h"
#include "fake_clipboard.h"
#include "fake_desktop_services.h"
#include "fake_process_services.h"
#include "test_registry.h"

#include <QTest>

using namespace ostrelle;
using editor::ActionEnd;
using editor::Hint;
using editor::RunRequest;
using platform::ModifierState;
using platform::ShellOutcome;

// Both enums are used as data columns, and QTest::addColumn requires a declared meta-type.
Q_DECLARE_METATYPE(RunRequest::Kind)
Q_DECLARE_METATYPE(ShellOutcome::Status)

namespace {

// The services of one window, all fakes, with the record of what the actions ended with.
struct FakeWindow {
    test::FakeClipboard clipboard;
    test::FakeUrlOpener opener;
    test::FakeTerminal terminal;
    test::FakeShellRunner runner;
    test::FakeModifierKeys keys;
    // Members are initialised in the order of declaration, so the five fakes have to stand above
    // this one. Tests change a fake such as keys after construction and expect the actions to see
    // it.
    editor::ActionServices services{clipboard, opener, terminal, runner, keys};
    bool editMode = false;
    // Holds the ends in the order in which they came; a hidden command adds its own only when it
    // finishes.
    QList<ActionEnd> ends;

    // Returns false when the run is refused. Both lambdas capture this and a hidden command calls
    // them after run has returned, so the window must stay in place until the command ends. The
    // edit mode is passed as a function so that it is read at the end and not at the click.
    bool run(const QString &type, const QString &value, const QString &praefix = {})
    {
        return editor::runProperty(editor::runRequest(type, value, praefix), services, [this] { return editMode; },
                                   [this](const ActionEnd &end) { ends << end; });
    }
};

} // namespace

class PropertyActionsTest : public QObject {
    Q_OBJECT

private slots:
    void urlToOpen_data();
    void urlToOpen();
    void runRequestByType_data();
    void runRequestByType();
    void shellCommandTakesThePreferencesPrefix();
    void hints_data();
    void hints();
    void hiddenShellHintOfARealCommand();
    void minimise_data();
    void minimise();
    void actionsGoToTheirServices();
    void hiddenShellEndsWhenTheCommandEnds();
    void copyClickMarksRow_data();
    void copyClickMarksRow();
    void lastUsedPosition_data();
    void lastUsedPosition();
    void rememberAddsAndReplaces();
};

void PropertyActionsTest::urlToOpen_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("address");
    QTest::newRow("upper-case scheme") << "HTTPS://x" << "HTTPS://x";
    QTest::newRow("http without colon") << "httpdocs" << "httpdocs";
    QTest::newRow("mixed case") << "hTtP://a" << "hTtP://a";
    QTest::newRow("other scheme") << "ftp:x" << "http://ftp:x";
    QTest::newRow("empty") << "" << "http://";
    QTest::newRow("three letters") << "htt" << "http://htt";
    QTest::newRow("host only") << "www.example.org" << "http://www.example.org";
    // The value is not trimmed. With the space in front it does not begin with http, so the prefix
    // is added and the space remains behind it.
    QTest::newRow("leading space") << " http://x" << "http:// http://x";
}

void PropertyActionsTest::urlToOpen()
{
    QFETCH(QString, value);
    QFETCH(QString, address);
    QCOMPARE(editor::urlToOpen(value), address);
}

void PropertyActionsTest::runRequestByType_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<RunRequest::Kind>("kind");
    QTest::addColumn<QString>("text");
    // The value is "v x" and the shell prefix "cd ~/. && " throughout.
    QTest::newRow("url") << "url" << RunRequest::Kind::OpenUrl << "http://v x";
    QTest::newRow("URL") << "URL" << RunRequest::Kind::OpenUrl << "http://v x";
    QTest::newRow("shell") << "shell" << RunRequest::Kind::Terminal << "cd ~/. && v x";
    QTest::newRow("hidden-shell runs the value alone") << "hidden-shell" << RunRequest::Kind::HiddenShell << "v x";
    QTest::newRow("name") << "name" << RunRequest::Kind::None << "";
    QTest::newRow("password") << "password" << RunRequest::Kind::None << "";
    QTest::newRow("separator") << "separator" << RunRequest::Kind::None << "";
    QTest::newRow("unknown type") << "note" << RunRequest::Kind::None << "";
}

void PropertyActionsTest::runRequestByType()
{
    QFETCH(QString, type);
    QFETCH(RunRequest::Kind, kind);
    QFETCH(QString, text);
    QCOMPARE(editor::runRequest(type, QStringLiteral("v x"), QStringLiteral("cd ~/. && ")), (RunRequest{kind, text}));
}

// The prefix comes from ShellDirectoryPath: "~/." gives "cd ~/. && ", and an empty path gives no
// prefix at all instead of a cd without a directory.
void PropertyActionsTest::shellCommandTakesThePreferencesPrefix()
{
    test::TemporaryDataFolder folder;
    Preferences preferences;
    QCOMPARE(preferences.ShellDirectoryPath, QStringLiteral("~/."));
    QCOMPARE(editor::runRequest(QStringLiteral("shell"), QStringLiteral("ls -l"), preferences.shell_praefix()).text,
             QStringLiteral("cd ~/. && ls -l"));
    preferences.ShellDirectoryPath.clear();
    QCOMPARE(editor::runRequest(QStringLiteral("shell"), QStringLiteral("ls -l"), preferences.shell_praefix()).text,
             QStringLiteral("ls -l"));
}

// The output of a finished command is put between quotation marks exactly as printed, with its
// line break and without escaping inner quotes. The other two states give a fixed sentence and an
// alert, and output that had already arrived, such as "partial", is not shown.
void PropertyActionsTest::hints_data()
{
    QTest::addColumn<ShellOutcome::Status>("status");
    QTest::addColumn<QString>("output");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("alert");
    QTest::newRow("ok and a line break") << ShellOutcome::Status::Finished << "ok\n" << "result: \"ok\n\"" << false;
    QTest::newRow("nothing printed") << ShellOutcome::Status::Finished << "" << "result: \"\"" << false;
    QTest::newRow("quotes kept") << ShellOutcome::Status::Finished << "a \"b\"" << "result: \"a \"b\"\"" << false;
    QTest::newRow("stopped at the limit") << ShellOutcome::Status::TimedOut << "partial"
                                          << "command stopped after 30 seconds" << true;
    QTest::newRow("not started") << ShellOutcome::Status::FailedToStart << "" << "command could not be started" << true;
}

void PropertyActionsTest::hints()
{
    QFETCH(ShellOutcome::Status, status);
    QFETCH(QString, output);
    QFETCH(QString, text);
    QFETCH(bool, alert);
    QCOMPARE(editor::hiddenShellHint({status, output}), (Hint{text, alert}));
}

void PropertyActionsTest::hiddenShellHintOfARealCommand()
{
    // This runner starts real processes and takes the place of the fake one in the services below;
    // the other four stay fakes.
    platform::ProcessShellRunner runner;
    FakeWindow window;
    QList<ActionEnd> ends;
    // The shell receives a reverse solidus and an n within single quotes, so it is printf that
    // makes the line break.
    QVERIFY(editor::runProperty(editor::runRequest(QStringLiteral("hidden-shell"), QStringLiteral("printf 'ok\\n'"), {}),
                                {window.clipboard, window.opener, window.terminal, runner, window.keys},
                                [] { return false; },
                                [&](const ActionEnd &end) { ends << end; }));
    // The command ends later, so this keeps the event loop running until one end has arrived, for
    // 10 seconds at most. The at(0) calls below depend on it.
    QTRY_COMPARE_WITH_TIMEOUT(ends.size(), 1, 10'000);
    QCOMPARE(ends.at(0).hint->text, QStringLiteral("result: \"ok\n\""));
    // The 9 characters of the opening part with its quotation mark, 3 for "ok" and the line break,
    // and 1 for the closing mark make 13, so nothing was trimmed or added.
    QCOMPARE(ends.at(0).hint->text.size(), 9 + 3 + 1);
    QVERIFY(!ends.at(0).hint->alert);
}

// In view mode either key is enough to minimise the window; in edit mode neither has an effect.
void PropertyActionsTest::minimise_data()
{
    QTest::addColumn<bool>("editMode");
    QTest::addColumn<bool>("shift");
    QTest::addColumn<bool>("option");
    QTest::addColumn<bool>("minimise");
    QTest::newRow("view, shift") << false << true << false << true;
    QTest::newRow("view, option") << false << false << true << true;
    QTest::newRow("view, both") << false << true << true << true;
    QTest::newRow("view, none") << false << false << false << false;
    QTest::newRow("edit, shift") << true << true << false << false;
    QTest::newRow("edit, option") << true << false << true << false;
}

void PropertyActionsTest::minimise()
{
    QFETCH(bool, editMode);
    QFETCH(bool, shift);
    QFETCH(bool, option);
    QFETCH(bool, minimise);
    const ModifierState held{shift, option};
    // The rule is first asked directly and then through copyProperty and runProperty, which must
    // both come to the same answer.
    QCOMPARE(editor::minimiseAfterAction(editMode, held), minimise);

    FakeWindow window;
    window.editMode = editMode;
    window.keys.held = held;
    // Copying ends at once, so the edit mode is passed as a plain value here. The hint names the
    // label and does not show the copied value.
    QCOMPARE(editor::copyProperty(QStringLiteral("s3cr\"t"), QStringLiteral("login name"), editMode, window.services),
             (ActionEnd{Hint{QStringLiteral("login name copied"), false}, minimise}));
    QCOMPARE(window.clipboard.secrets, QStringList{QStringLiteral("s3cr\"t")});
    QVERIFY(window.run(QStringLiteral("url"), QStringLiteral("x")));
    // value(0) gives a default ActionEnd if nothing has ended, where at(0) would go past the end
    // of the list.
    QCOMPARE(window.ends.value(0).minimise, minimise);
}

void PropertyActionsTest::actionsGoToTheirServices()
{
    FakeWindow window;
    // Both kinds of quotation marks and a reverse solidus show that the command line reaches the
    // terminal without further quoting or escaping.
    const QString awkward = QStringLiteral("echo \"it's\" \\ done");
    QVERIFY(window.run(QStringLiteral("url"), QStringLiteral("ftp:x")));
    QVERIFY(window.run(QStringLiteral("shell"), awkward, QStringLiteral("cd ~/. && ")));
    // A password has nothing to run, yet the call is accepted and ends at once without reaching a
    // service.
    QVERIFY(window.run(QStringLiteral("password"), QStringLiteral("secret")));
    QCOMPARE(window.opener.addresses, QStringList{QStringLiteral("http://ftp:x")});
    QCOMPARE(window.terminal.commandLines, QStringList{QStringLiteral("cd ~/. && ") + awkward});
    QVERIFY(window.runner.commandLines.isEmpty());
    // Each ended at once, without a hint; a browser or terminal that fails to start adds none.
    window.opener.opens = false;
    window.terminal.starts = false;
    QVERIFY(window.run(QStringLiteral("url"), QStringLiteral("x")));
    QVERIFY(window.run(QStringLiteral("shell"), QStringLiteral("x")));
    // Three runs before the services were made to fail and two after give five ends. Each equals a
    // default ActionEnd, with no hint and no minimising.
    QCOMPARE(window.ends, QList<ActionEnd>(5, ActionEnd{}));
}

// The hidden command's end comes later: the mode and the keys are read then, and a second run
// meanwhile is refused.
void PropertyActionsTest::hiddenShellEndsWhenTheCommandEnds()
{
    FakeWindow window;
    window.keys.held = {true, false};  // Shift held at the click ...
    QVERIFY(window.run(QStringLiteral("hidden-shell"), QStringLiteral("make")));
    QVERIFY(window.ends.isEmpty());
    // The first command is still pending, so this run returns false and its command line never
    // reaches the runner.
    QVERIFY(!window.run(QStringLiteral("hidden-shell"), QStringLiteral("make")));
    QCOMPARE(window.runner.commandLines, QStringList{QStringLiteral("make")});
    window.keys.held = {};  // ... and released before the command ends: the window stays.
    // The callback has run by the time finish returns, which is why the next line can already
    // compare the end.
    QVERIFY(window.runner.finish(QStringLiteral("done\n")));
    QCOMPARE(window.ends, (QList<ActionEnd>{{Hint{QStringLiteral("result: \"done\n\""), false}, false}}));

    // Once the first command has ended, another one is accepted.
    QVERIFY(window.run(QStringLiteral("hidden-shell"), QStringLiteral("make")));
    window.keys.held = {false, true};
    window.editMode = true;  // the form went to edit mode meanwhile: no minimising
    QVERIFY(window.runner.finish(QStringLiteral("")));
    QVERIFY(!window.ends.last().minimise);
    QVERIFY(window.run(QStringLiteral("hidden-shell"), QStringLiteral("make")));
    // The reverse case: started in edit mode and ended in view mode with Option still held, so the
    // window is minimised.
    window.editMode = false;
    QVERIFY(window.runner.finish(QStringLiteral("")));
    QVERIFY(window.ends.last().minimise);
}

// A copy click marks rows of the types password and name, whatever their letter case. The types
// that can be run and an unknown type are not marked.
void PropertyActionsTest::copyClickMarksRow_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<bool>("marks");
    QTest::newRow("password") << "password" << true;
    QTest::newRow("Name") << "Name" << true;
    QTest::newRow("url") << "url" << false;
    QTest::newRow("shell") << "shell" << false;
    QTest::newRow("hidden-shell") << "hidden-shell" << false;
    QTest::newRow("unknown") << "note" << false;
}

void PropertyActionsTest::copyClickMarksRow()
{
    QFETCH(QString, type);
    QFETCH(bool, marks);
    QCOMPARE(editor::copyClickMarksRow(type), marks);
}

// Record ids 0 and -1 give no start even when the object has an entry under that key. Record 7
// gets a start in each row: the remembered number, or 0 when the entry is missing, negative or not
// readable as a number.
void PropertyActionsTest::lastUsedPosition_data()
{
    QTest::addColumn<QString>("positions");
    QTest::addColumn<qint64>("recordId");
    QTest::addColumn<qint64>("start");  // -1: nothing happens
    QTest::newRow("remembered") << R"({"7":2,"8":1})" << qint64(7) << qint64(2);
    QTest::newRow("not remembered") << R"({"8":1})" << qint64(7) << qint64(0);
    QTest::newRow("new record never saved") << R"({"0":1})" << qint64(0) << qint64(-1);
    QTest::newRow("no record") << R"({"-1":1})" << qint64(-1) << qint64(-1);
    QTest::newRow("negative") << R"({"7":-3})" << qint64(7) << qint64(0);
    // The start is not limited to the number of rows, which lastPropertyStart is not given, so a
    // caller can receive a position beyond the last row.
    QTest::newRow("past the rows is kept") << R"({"7":40})" << qint64(7) << qint64(40);
    QTest::newRow("number as text") << R"({"7":"3"})" << qint64(7) << qint64(3);
    // A fraction is cut and not rounded, so 2.7 gives 2.
    QTest::newRow("fraction") << R"({"7":2.7})" << qint64(7) << qint64(2);
    QTest::newRow("not a number") << R"({"7":"x"})" << qint64(7) << qint64(0);
    QTest::newRow("null") << R"({"7":null})" << qint64(7) << qint64(0);
    QTest::newRow("not an object") << R"([2])" << qint64(7) << qint64(0);
}

void PropertyActionsTest::lastUsedPosition()
{
    QFETCH(QString, positions);
    QFETCH(qint64, recordId);
    QFETCH(qint64, start);
    const Json parsed = parseJson(positions.toUtf8());
    // The value -1 can stand for "no start" without confusion, because a negative remembered
    // position comes back as 0.
    QCOMPARE(editor::lastPropertyStart(parsed, recordId).value_or(-1), start);
}

void PropertyActionsTest::rememberAddsAndReplaces()
{
    Json positions = Json::object();
    editor::rememberPropertyPosition(positions, 12, 3);
    // An entry for record 0 is written like the others, although lastPropertyStart gives nothing
    // for that id.
    editor::rememberPropertyPosition(positions, 0, 1);
    // The second call for record 12 replaces 3 with 0 and adds no second entry. The key keeps its
    // place before "0", as the object holds its keys in the order in which they were added.
    editor::rememberPropertyPosition(positions, 12, 0);
    QCOMPARE(compactJsonText(positions), QStringLiteral(R"({"12":0,"0":1})"));
    QCOMPARE(editor::lastPropertyStart(positions, 12), std::optional<qint64>(0));

    // An array cannot hold an entry by record id, so it is replaced by a new object that contains
    // just this position.
    Json damaged = Json::array();
    editor::rememberPropertyPosition(damaged, 5, 2);
    QCOMPARE(compactJsonText(damaged), QStringLiteral(R"({"5":2})"));
}

OSTRELLE_REGISTER_TEST(PropertyActionsTest)
#include "tst_property_actions.moc"
