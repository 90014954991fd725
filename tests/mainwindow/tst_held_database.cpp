// Every write of the main window while another connection holds the database file (another
// program in the middle of a write): nothing is stored, the message names the failure and says
// what was not done, and the edit stays on screen, so that the same action succeeds once the
// file is free. A save that meets a page damaged under the running window says the same. On a
// copy of store-basic: folders "Finance" (2), "Work" (3) with "Servers" (4); records "Bank" (1,
// in Finance), "Mail" (2, top level), "Build server" (5, in Servers).
#include "app/hint_bubble.h"
#include "browser/drag_drop.h"
#include "browser/search_passwords_box.h"
#include "main_window_test_support.h"
#include "store/local_database.h"
#include "test_registry.h"

#include <QPushButton>

using namespace ostrelle;

namespace {

// Runs a write of the main window twice: first while an OtherWriter keeps a write transaction open
// on the same file, then again after release(). The Write value picks the form that is filled, the
// action that is triggered and the checks that follow, so a new value needs a data row and a
// branch in each switch of the first test. Stored state is read back through number() and text(),
// the screen through the controls and shownHint(). The second test overwrites bytes of the file
// instead of locking it and expects the same kind of refusal.
enum class Write { NewRecord, StoredRecord, Folder, NewFolder, Delete, FolderMove, RecordMove };

// Takes the last hint in the list. With no hint shown the result is an empty string, so a missing
// hint fails a comparison with its expected text instead of reading from an empty list.
QString shownHint(PasswordsWindow &w)
{
    const QList<HintBubble *> shown = w.hintBubbles().shownHints();
    return shown.isEmpty() ? QString() : shown.last()->text();
}

// The first row with this title wins. A title that is not listed gives -1, the same value the
// folder move passes as its target, so a missing row does not stop the drop by itself; the checks
// on the stored folder have to notice it.
int rowOf(const PasswordsWindow &w, const QString &title)
{
    for (int row = 0; row < w.SearchPasswordsBox->rowCount(); ++row) {
        if (w.SearchPasswordsBox->row(row).title == title)
            return row;
    }
    return -1;
}

// First column of the first row, or -1 when the query yields no row. It runs on the window's own
// connection, so it would also see changes that connection made and had not committed.
qint64 number(PasswordsWindow &w, const char *sql)
{
    sql::Statement query = w.LocalDBConnection->prepare(sql);
    return query.step() ? query.int64(0) : -1;
}

// First column of the first row as text; no row gives an empty string, which differs from each
// title the tests expect.
QString text(PasswordsWindow &w, const char *sql)
{
    sql::Statement query = w.LocalDBConnection->prepare(sql);
    return query.step() ? query.text(0) : QString();
}

// A second connection to the window's database file in the middle of a write transaction.
class OtherWriter {
public:
    // Opens the file by the window's own path with a copy of the window's key, so both connections
    // work on the same encrypted database.
    explicit OtherWriter(PasswordsWindow &w)
        : m_db(LocalDatabase::openFile(
              SecretBytes(QByteArrayView(w.CredentialInstance->db_encryption_key).toByteArray()),
              w.LocalDBConnection->path(), sql::Connection::OpenMode::ReadWrite))
    {
        // IMMEDIATE takes the write lock right here. A plain BEGIN would take none until its first
        // write, and the window's write would go through. Reading stays possible for others, which
        // the checks made under the lock depend on.
        m_db->exec("BEGIN IMMEDIATE;");
    }
    // Rolling back frees the lock and leaves no trace in the file, so the row counts taken earlier
    // still hold.
    void release() { m_db->exec("ROLLBACK;"); }
    // Writes a row and commits it, so that every other connection reads the file anew.
    void commitAWrite()
    {
        // The row goes into the transaction the constructor opened. After the COMMIT none is open
        // any more, so release() must not follow: SQLite refuses a ROLLBACK without a transaction.
        m_db->exec("INSERT INTO Logs (title) VALUES ('another program');");
        m_db->exec("COMMIT;");
    }

private:
    std::shared_ptr<sql::Connection> m_db;
};

} // namespace

// Lets a Write travel through the test table's columns and QFETCH. The macro specialises a Qt
// template and therefore stands at global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(Write)

class HeldDatabaseTest : public QObject {
    Q_OBJECT

private slots:
    // Each row pairs a write with the exact message and the exact explanation of its dialog. The
    // messages differ by the path the write takes: some carry the database's words alone, others
    // put a prefix before them.
    void writeWhileAnotherConnectionWrites_data()
    {
        QTest::addColumn<Write>("write");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("explanation");
        const QString recordNotSaved = QStringLiteral(
            "The record was not saved. Your changes are still in the form, so that you can save them again.");
        QTest::newRow("new record") << Write::NewRecord << "could not create record: database is locked"
                                    << recordNotSaved;
        QTest::newRow("stored record") << Write::StoredRecord << "database is locked" << recordNotSaved;
        QTest::newRow("folder") << Write::Folder << "database is locked"
                                << "The folder was not saved. Your changes are still in the form, so that you can "
                                   "save them again.";
        // The store refuses a new folder without a word of its own.
        QTest::newRow("new folder") << Write::NewFolder << "The folder could not be created."
                                    << "The folder was not saved. Your changes are still in the form, so that you "
                                       "can save them again.";
        QTest::newRow("deletion") << Write::Delete << "database is locked" << "The record was not deleted.";
        QTest::newRow("folder moved") << Write::FolderMove << "DB Error: database is locked"
                                      << "The folder was not moved.";
        QTest::newRow("record moved") << Write::RecordMove << "DB Error: database is locked"
                                      << "The record was not moved.";
    }

    // Fills the form, takes the lock, acts, checks that file and form are as before, frees the
    // lock and acts again. The order matters: the second action runs on whatever the refused one
    // left behind, with nothing typed again.
    void writeWhileAnotherConnectionWrites()
    {
        QFETCH(Write, write);
        QFETCH(QString, message);
        QFETCH(QString, explanation);
        test::MainWindowEnvironment env;
        PasswordsWindow *window = env.openSettled();
        QVERIFY(window);
        PasswordsWindow &w = *window;
        test::RecordedDialogs dialogs(true);
        // The engine would wait five seconds for the lock first; the outcome is the same.
        w.LocalDBConnection->exec("PRAGMA busy_timeout = 0;");
        // Taken before the lock, as the base for the check after the refusal and, for the
        // deletion, for the expected count of one less at the end.
        const qint64 records = number(w, "SELECT count(*) FROM Passwords;");
        const qint64 folders = number(w, "SELECT count(*) FROM Folders;");

        // The form as the user leaves it, and the action that writes it.
        const auto act = [&] {
            // Called twice without change, so it must only trigger the write and never fill in the
            // form.
            switch (write) {
            case Write::NewRecord:
            case Write::StoredRecord:
            case Write::Delete:
                (write == Write::Delete ? w.DeleteButton : w.SaveButton)->click();
                break;
            case Write::Folder:
            case Write::NewFolder:
                w.SaveFolderButton->click();
                break;
            case Write::FolderMove:
                // Folder 4 dropped with -1 for the row lands at the top level: its parent_id goes
                // from 3 to NULL once the write succeeds.
                w.SearchPasswordsBox_DropObjectOnRow(w.SearchPasswordsBox,
                                                     browser::dragText(browser::RowKind::Folder, 4), -1, -1);
                break;
            case Write::RecordMove:
                // The target row is looked up at each call, so the second drop does not rely on a
                // position found before the first one.
                w.SearchPasswordsBox_DropObjectOnRow(w.SearchPasswordsBox,
                                                     browser::dragText(browser::RowKind::Password, 2),
                                                     rowOf(w, QStringLiteral("Finance")),
                                                     rowOf(w, QStringLiteral("Finance")));
                break;
            }
        };
        switch (write) {
        case Write::NewRecord:
            w.new_login(-1);
            QTest::keyClicks(w.TitleInput, QStringLiteral("Router"));
            break;
        case Write::StoredRecord:
        case Write::Delete:
            // The deletion is also started from an edited form, so that its refusal can be shown
            // to keep the unsaved title.
            w.load_record(2);
            w.EditButton->click();
            QTest::keyClicks(w.TitleInput, QStringLiteral(" edited"));
            break;
        case Write::Folder:
        case Write::NewFolder:
            // 4 opens the stored folder "Servers", -1 a form for a folder that does not exist yet;
            // both get the same new title.
            w.folder_form_show(write == Write::Folder ? 4 : -1, -1);
            w.FolderTitleInput2->setWholeText(QStringLiteral("Racks"));
            break;
        case Write::FolderMove:
        case Write::RecordMove:
            break;
        }

        // The lock comes only after the form is filled, so that loading the record and entering
        // edit mode meet a free file and the action alone runs into the lock.
        OtherWriter other(w);
        act();
        // Comparing whole lists also proves the number: one dialog, neither none nor a second one
        // for the same failure.
        QCOMPARE(dialogs.messages, QStringList{message});
        QCOMPARE(dialogs.explanations, QStringList{explanation});
        // Nothing was written.
        QCOMPARE(number(w, "SELECT count(*) FROM Passwords;"), records);
        QCOMPARE(number(w, "SELECT count(*) FROM Folders;"), folders);
        QCOMPARE(text(w, "SELECT title FROM Passwords WHERE ID = 2;"), QStringLiteral("Mail"));
        QCOMPARE(text(w, "SELECT title FROM Folders WHERE ID = 4;"), QStringLiteral("Servers"));
        QCOMPARE(number(w, "SELECT parent_id FROM Folders WHERE ID = 4;"), qint64(3));
        // The condition sits in the query because SQLite hands out a NULL column as the integer 0,
        // which number() could not tell from a stored 0.
        QCOMPARE(number(w, "SELECT count(*) FROM Passwords WHERE ID = 2 AND folder_id IS NULL;"), qint64(1));
        QCOMPARE(number(w, "SELECT count(*) FROM DeletedPasswords;"), qint64(0));
        // The edit is still on screen, ready to be saved again.
        switch (write) {
        case Write::NewRecord:
        case Write::StoredRecord:
        case Write::Delete:
            QVERIFY(w.CancelButton->isEnabled() && !w.TitleInput->isHidden());
            QCOMPARE(w.TitleInput->wholeText(), write == Write::NewRecord ? QStringLiteral("Router")
                                                                      : QStringLiteral("Mail edited"));
            // The second act() depends on this: click() on a disabled Qt button does nothing.
            QCOMPARE(w.SaveButton->isEnabled(), true);
            break;
        case Write::Folder:
        case Write::NewFolder:
            QVERIFY(!w.FolderTitleInput2->isHidden() && !w.SaveFolderButton->isHidden());
            QCOMPARE(w.FolderTitleInput2->wholeText(), QStringLiteral("Racks"));
            break;
        case Write::FolderMove:
        case Write::RecordMove:
            break;
        }

        // Once the other program is done, the same action stores it.
        other.release();
        act();
        // The recorder is not emptied between the two actions, so a size of 1 means that the
        // second one raised no further dialog.
        QCOMPARE(dialogs.messages.size(), 1);
        switch (write) {
        case Write::NewRecord:
            QCOMPARE(shownHint(w), QStringLiteral("created successfully"));
            QCOMPARE(number(w, "SELECT count(*) FROM Passwords WHERE title = 'Router';"), qint64(1));
            break;
        case Write::StoredRecord:
            QCOMPARE(shownHint(w), QStringLiteral("updated successfully"));
            QCOMPARE(text(w, "SELECT title FROM Passwords WHERE ID = 2;"), QStringLiteral("Mail edited"));
            break;
        case Write::Folder:
            QCOMPARE(shownHint(w), QStringLiteral("folder updated successfully"));
            QCOMPARE(text(w, "SELECT title FROM Folders WHERE ID = 4;"), QStringLiteral("Racks"));
            break;
        case Write::NewFolder:
            QCOMPARE(shownHint(w), QStringLiteral("folder created successfully"));
            QCOMPARE(number(w, "SELECT count(*) FROM Folders WHERE title = 'Racks' AND parent_id IS NULL;"), qint64(1));
            break;
        case Write::Delete:
            QCOMPARE(shownHint(w), QStringLiteral("item deleted successfully"));
            QCOMPARE(number(w, "SELECT count(*) FROM Passwords;"), records - 1);
            break;
        case Write::FolderMove:
            QCOMPARE(shownHint(w), QStringLiteral("folder moved"));
            QCOMPARE(number(w, "SELECT count(*) FROM Folders WHERE ID = 4 AND parent_id IS NULL;"), qint64(1));
            break;
        case Write::RecordMove:
            QCOMPARE(shownHint(w), QStringLiteral("password moved"));
            QCOMPARE(number(w, "SELECT folder_id FROM Passwords WHERE ID = 2;"), qint64(2));
            break;
        }
    }

    // The record is loaded and edited while the file is still whole; the damage comes between the
    // typing and the click on Save.
    void saveMeetingADamagedPage()
    {
        test::MainWindowEnvironment env;
        PasswordsWindow *window = env.openSettled();
        QVERIFY(window);
        PasswordsWindow &w = *window;
        w.load_record(2);
        w.EditButton->click();
        QTest::keyClicks(w.TitleInput, QStringLiteral(" edited"));
        // Read while the file can still be read, because the loop below needs it to find the
        // pages' offsets.
        const qint64 pageSize = number(w, "PRAGMA page_size;");
        QVERIFY(pageSize > 0);
        {
            // Without this commit the save could be served from pages the window had cached when
            // it loaded the record, and never meet the damage. The block ends the writer's life
            // before the bytes are read and replaced.
            OtherWriter other(w);
            other.commitAWrite();
        }
        // Every page but the first, where the file's header and the tables' list are.
        const QString file = w.LocalDBConnection->path();
        // Pages count from 0 here and the loop starts at 1. With a page size of 4096, page 1 has
        // its byte at 4096 + 2048 = 6144 changed; XOR with a value other than 0 changes the byte
        // whatever it was.
        QByteArray damaged = test::fileBytes(file);
        for (qint64 page = 1; page < damaged.size() / pageSize; ++page)
            damaged[page * pageSize + pageSize / 2] ^= 0x5a;
        QVERIFY(test::writeFileBytes(file, damaged));

        w.SaveButton->click();
        QCOMPARE(env.dialogs.messages, QStringList{sql::Connection::damagedMessage(file)});
        QCOMPARE(env.dialogs.explanations,
                 QStringList{"The record was not saved. Your changes are still in the form, so that you can save them "
                             "again."});
        QVERIFY(w.CancelButton->isEnabled() && !w.TitleInput->isHidden());
        QCOMPARE(w.TitleInput->wholeText(), QStringLiteral("Mail edited"));
        // Byte for byte the file written above: the refused save has not touched it.
        QCOMPARE(test::fileBytes(file), damaged);
    }
};

OSTRELLE_REGISTER_TEST(HeldDatabaseTest)
#include "tst_held_database.moc"
