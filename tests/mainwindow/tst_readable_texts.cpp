// Every text of the main window, its generator and preferences sheets and the tips window, in a
// light and a dark desktop, stands out from what it is drawn on at 4.5:1: the window in each of
// its states (empty, a record shown, edited, a new record, the folder form, the sync line on, a
// search), as the window draws it.
#include "app/highlight_colour.h"
#include "app/preferences_window.h"
#include "browser/paint_plan.h"
#include "app/tipps_window.h"
#include "generator/password_generator_window.h"
#include "dark_desktop.h"
#include "main_window_test_support.h"
#include "readable_texts.h"
#include "test_registry.h"

#include <QPushButton>

using namespace ostrelle;

namespace {

// Each value needs both an entry in the table of readable_data() and a case in the switch of
// readable(): the table makes it run, the switch brings the window into that state.
enum class State { Empty, Record, Edit, LongTexts, LongTextsEdited, NewRecord, FolderForm, SyncLine, Search, Generator, Preferences, Tips };

} // namespace

// Lets a test column carry a State. The macro must stand at global scope, hence after the unnamed
// namespace has closed.
Q_DECLARE_METATYPE(State)

class ReadableTextsTest : public QObject {
    Q_OBJECT

private:
    // Takes the first folder in the order of the list, or 0 if the list shows none.
    static qint64 firstFolderId(PasswordsWindow &w)
    {
        for (int row = 0; row < w.list().rowCount(); ++row) {
            if (w.list().row(row).kind == browser::RowKind::Folder)
                return w.list().row(row).id;
        }
        return 0;
    }

    // One row each of type name, url and password, so that plain, link and masked rows are all
    // drawn.
    static qint64 record(PasswordsWindow &w)
    {
        return test::storeRecord(
            w, QStringLiteral(R"([{"label":"login name","value":"alice","type":"name"},)"
                              R"({"label":"site","value":"example.org","type":"url"},)"
                              R"({"label":"secret","value":"pw123","type":"password"}])"));
    }

    // A value and a description too long to show whole: each shows a note of what it shows.
    static qint64 longTexts(PasswordsWindow &w)
    {
        const QString value = QString(60'000, u'v');
        QString description;
        // The size is tested before each append, so the text ends at 300,000 characters or less
        // than one line beyond. The value above needs no JSON escaping, as it is made of "v"
        // alone.
        for (int line = 0; description.size() < 300'000; ++line)
            description += QStringLiteral("line %1 of a long description\n").arg(line);
        return w.CredentialInstance
            ->save_password(0, QStringLiteral("Long"),
                            QStringLiteral(R"([{"label":"login name","value":"%1","type":"name"}])").arg(value),
                            description, -1, -1, std::nullopt, -1, std::nullopt)
            .id;
    }

private slots:
    void readable_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::addColumn<State>("state");
        const std::pair<const char *, State> states[] = {
            {"empty form", State::Empty},          {"record shown", State::Record},
            {"record edited", State::Edit},        {"long texts", State::LongTexts},
            {"long texts edited", State::LongTextsEdited}, {"new record", State::NewRecord},
            {"folder form", State::FolderForm},    {"sync line", State::SyncLine},
            {"search", State::Search},             {"generator", State::Generator},
            {"preferences", State::Preferences},   {"tips", State::Tips},
        };
        for (const bool dark : {false, true}) {
            // Twelve states on two desktops give 24 rows, named like "dark, search".
            for (const auto &[name, state] : states)
                QTest::addRow("%s, %s", dark ? "dark" : "light", name) << dark << state;
        }
    }

    void readable()
    {
        QFETCH(bool, dark);
        QFETCH(State, state);
        const test::SharpText sharp;
        // Set up before the window opens, so that the window is built with the dark colours.
        // Locals are destroyed in reverse order, so the environment goes first and the dark
        // desktop after it.
        std::optional<test::DarkDesktop> darkDesktop;
        if (dark)
            darkDesktop.emplace();
        test::MainWindowEnvironment env;
        PasswordsWindow &w = *env.openSettled();
        // The window to examine is the main window unless a case puts a sheet or the tips window
        // in its place.
        QWidget *window = &w;
        switch (state) {
        case State::Empty:
            break;
        case State::Record:
            w.load_record(record(w));
            break;
        case State::Edit:
            w.load_record(record(w));
            w.EditButton->click();
            break;
        case State::LongTexts:
            w.load_record(longTexts(w));
            break;
        case State::LongTextsEdited:
            w.load_record(longTexts(w));
            w.EditButton->click();
            break;
        case State::NewRecord:
            w.new_login(firstFolderId(w));
            break;
        case State::FolderForm:
            w.folder_form_show(0, firstFolderId(w));
            break;
        case State::SyncLine:
            // Switched on before the load, since loading a record is what refreshes the sync line.
            w.CredentialInstance->api_enabled = true;
            w.load_record(record(w));
            break;
        case State::Search:
            // Typed as keys into the focused input, so the search runs as it does for a user and
            // its matches are drawn.
            w.SearchInput->setFocus();
            QTest::keyClicks(w.SearchInput, QStringLiteral("a"));
            break;
        case State::Generator: {
            auto *sheet = new PasswordGeneratorWindow(&w, -1, &w);
            sheet->show();
            window = sheet;
            break;
        }
        case State::Preferences: {
            auto *sheet = new PreferencesWindow(&w);
            sheet->show();
            window = sheet;
            break;
        }
        case State::Tips:
            window = TippsWindow::instance();
            break;
        }
        // Gives pending layout and paint events 30 ms to finish before the texts are examined.
        QTest::qWait(30);
        // The colour of search matches depends on the desktop, so the one in use is handed to the
        // check.
        const QList<QColor> matches{dark ? kHighlightOnDark : browser::kMatchColour};
        // Compared with an empty list instead of testing isEmpty(), so that a failure prints a
        // text that cannot be read.
        QCOMPARE(test::unreadableTexts(*window, matches), QStringList());
    }
};

OSTRELLE_REGISTER_TEST(ReadableTextsTest)

#include "tst_readable_texts.moc"
