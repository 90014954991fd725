// The record form in the real main window, on a copy of the store-basic fixture: loading a
// record into rows, the rows' looks and places, and save, edit, cancel and delete against the
// store, with the change fingerprint compared with the stored record after each step.
#include "app/pictures.h"
#include "browser/search_passwords_box.h"
#include "mainwindow/form/record_form.h"
#include "fake_clipboard.h"
#include "main_window_test_support.h"
#include "store/sqlite.h"
#include "test_registry.h"

#include <QPushButton>

using namespace ostrelle;
using test::rowTexts;

namespace {

// The form as the store holds the record: the fingerprint a freshly loaded record gets.
QString storedFingerprint(PasswordsWindow &window, qint64 id)
{
    // Reads the store afresh and joins title, compact properties and description just as the form
    // does. If PreviousAttributes equals this, the form's idea of "unchanged" matches what is
    // really stored.
    const FoundPassword record = window.CredentialInstance->find_password(id);
    return PasswordsWindow::attributes_string(record.title, compactJsonText(record.properties), record.description);
}

bool inEditMode(const PasswordsWindow &window)
{
    // isHidden() asks about the widget's own state, not whether it can be seen on screen, so the
    // result does not depend on its parents.
    return window.CancelButton->isEnabled() && !window.TitleInput->isHidden();
}

bool inViewMode(const PasswordsWindow &window)
{
    // Not the opposite of inEditMode(): an empty form is in neither mode, as its Edit button is
    // hidden, and so is a record with damaged properties, as its Edit button is disabled.
    return !window.CancelButton->isEnabled() && !window.TitleLabel->isHidden() && !window.EditButton->isHidden()
        && window.EditButton->isEnabled();
}

// The top of the first row: 10 px below the title input, which a load puts at 80.
constexpr int kFormTop = 80 + 34 + 10;

// Gives the first column of the first row, or -1 if the query yields no row, which a real count
// cannot be.
qint64 countRows(PasswordsWindow &window, const char *sql)
{
    sql::Statement query = window.LocalDBConnection->prepare(sql);
    return query.step() ? query.int64(0) : -1;
}

// A new record as a template starts one: the form in "edit" with the empty fingerprint.
void startNewRecord(PasswordsWindow &window, const char *properties)
{
    // The order matters: the form is emptied first, and the fingerprint is set before the rows are
    // made. It is that of a record with empty title, "[]" and empty description, not an empty
    // string, so a single row is enough to make the form count as changed.
    window.clear_form();
    window.set_form_status(QStringLiteral("edit"));
    window.PreviousAttributes = PasswordsWindow::attributes_string(QString(), QStringLiteral("[]"), QString());
    window.create_properties_set(parseJson(properties));
}

// Members are initialised in the order they are declared, and the window's initialiser calls env,
// so env has to stay first.
struct RecordFormWindow {
    test::MainWindowEnvironment env;
    PasswordsWindow *window = env.openSettled();
};

} // namespace

// Each test opens a window of its own on a fresh copy of the store, so row indexes start at 1 and
// no test sees another's records. Most steps compare two sides: what the widgets show, and the
// stored record as storedFingerprint() reads it. Handlers are reached through a button's click()
// or, where a disabled button would swallow the click, by calling the ..._Action method.
class RecordFormTest : public QObject {
    Q_OBJECT

private slots:
    void loadShowsTheRecordInRows()
    {
        RecordFormWindow form;
        PasswordsWindow &w = *form.window;
        w.load_record(1);

        QVERIFY(inViewMode(w));
        QCOMPARE(w.TitleLabel->text(), QStringLiteral("Bank"));
        QVERIFY(w.KeyGreyBig->isHidden());
        // The record's folder becomes the current one along with the record.
        QCOMPARE(w.CurrentFolderID, qint64(2));
        QCOMPARE(w.PropertiesOrder, (QList<qint64>{1, 2, 3}));
        QCOMPARE(rowTexts(w), (QStringList{"login name|alice|name", R"(password|s3cr€t "quoted" \ back|password)",
                                           "link|https://bank.example/login|url"}));
        // The eight clones of a row share the index that the rows handed out.
        for (const qint64 index : w.PropertiesOrder) {
            // The handlers for hover and clicks are handed only a control, so its Index is what
            // ties it to its row. One wrong Index would make a button act on another row.
            const QList<Indexed *> clones{w.PropertyLabelInput[index], w.PropertyLabel[index],
                                          w.PropertyDropdownButton[index], w.PropertyCopyButton[index],
                                          w.PropertyRunButton[index], w.PropertyValueInput[index],
                                          w.PropertyLabelSeparatorLine[index], w.PropertyValueSeparatorLine[index]};
            for (const Indexed *clone : clones)
                QCOMPARE(clone->Index, index);
        }
        // The stored text comes back byte for byte, so the record counts as unchanged.
        QCOMPARE(w.PreviousAttributes, storedFingerprint(w, 1));
        // Save and "+" are opposites here: an unchanged form has nothing to save and lets a new
        // record be started, a changed one the reverse.
        QVERIFY(!w.form_status_changed());
        QVERIFY(!w.SaveButton->isEnabled());
        QVERIFY(w.NewPasswordButton->isEnabled());

        // View mode: static labels, read-only values, the password masked, the menu only on it.
        for (qsizetype position = 0; position < w.PropertiesOrder.size(); ++position) {
            const qint64 index = w.PropertiesOrder[position];
            QVERIFY(w.PropertyLabelInput[index]->isHidden());
            QVERIFY(!w.PropertyLabel[index]->isHidden());
            QVERIFY(w.PropertyValueInput[index]->isReadOnly());
            // With kFormTop at 124, the three rows start at 124, 154 and 184. The copy and menu
            // buttons sit 2 and 3 px lower, at 126 and 127 in the first row.
            QCOMPARE(w.PropertyLabelInput[index]->y(), kFormTop + 30 * int(position));
            QCOMPARE(w.PropertyValueInput[index]->y(), kFormTop + 30 * int(position));
            QCOMPARE(w.PropertyCopyButton[index]->y(), kFormTop + 30 * int(position) + 2);
            QCOMPARE(w.PropertyDropdownButton[index]->y(), kFormTop + 30 * int(position) + 3);
            // Index 2 is the password row, the only one with something to offer in view mode.
            QCOMPARE(w.PropertyDropdownButton[index]->isEnabled(), index == 2);
            QCOMPARE(w.PropertyValueInput[index]->palette().color(QPalette::Base), QColor(234, 234, 234));
        }
        QCOMPARE(w.PropertyValueInput[2]->textEcho(), QLineEdit::Password);
        QCOMPARE(w.PropertyValueInput[1]->textEcho(), QLineEdit::Normal);
        // Name and password rows have nothing to run or open, so their run buttons stay hidden;
        // the link row shows its own.
        QVERIFY(w.PropertyRunButton[1]->isHidden() && w.PropertyRunButton[2]->isHidden());
        QVERIFY(!w.PropertyRunButton[3]->isHidden());
        QCOMPARE(w.PropertyRunButton[3]->backdrop().cacheKey(), pictures::link().cacheKey());
        // The three buttons are placed from the right edge at 82, 60 and 38 px, that is 22 px
        // apart, so they follow the width of the canvas.
        QCOMPARE(w.PropertyRunButton[3]->x(), w.canvas()->width() - 82);
        QCOMPARE(w.PropertyCopyButton[3]->x(), w.canvas()->width() - 60);
        QCOMPARE(w.PropertyDropdownButton[3]->x(), w.canvas()->width() - 38);
        // The description follows directly after the rows: three rows of 30 px put it at 124 + 90
        // = 214.
        QCOMPARE(w.DescriptionInput->y(), kFormTop + 90);
        // The record's sync time is NULL; the line is refreshed though it stays hidden.
        QCOMPARE(w.SyncedAtLabel->text(), QStringLiteral("Synced to remote Database: "));
        QVERIFY(w.SyncedAtLabel->isHidden());

        // Edit mode: label inputs editable and white, every menu enabled, masking unchanged.
        w.EditButton->click();
        QVERIFY(inEditMode(w));
        for (const qint64 index : w.PropertiesOrder) {
            QVERIFY(!w.PropertyLabelInput[index]->isHidden() && !w.PropertyLabelInput[index]->isReadOnly());
            QVERIFY(w.PropertyLabel[index]->isHidden());
            QVERIFY(w.PropertyDropdownButton[index]->isEnabled());
            QCOMPARE(w.PropertyLabelInput[index]->palette().color(QPalette::Base), QColor(255, 255, 255));
        }
        // Entering edit mode allows deleting at once, but Save waits for a first change.
        QVERIFY(w.DeleteButton->isEnabled());
        QVERIFY(!w.SaveButton->isEnabled());
    }

    void reloadMakesNewRowsAndErasesTheOld()
    {
        RecordFormWindow form;
        PasswordsWindow &w = *form.window;
        w.load_record(1);
        // Loaded over the shown record with no clearing in between, which the load has to do by
        // itself.
        w.load_record(5);

        // Indexes go on from the last record's 1 to 3 and are not used again, so an old index
        // cannot reach a row of the new record.
        QCOMPARE(w.PropertiesOrder, (QList<qint64>{4, 5, 6, 7}));
        QCOMPARE(rowTexts(w), (QStringList{"host|build.example|name", "||separator",
                                           "ssh|ssh admin@build.example|shell", "uptime|uptime|hidden-shell"}));
        // The rows of the record before keep their index and type, hidden, but no text: the
        // password does not stay in the window.
        for (const qint64 index : {1, 2, 3}) {
            // The controls of the earlier rows still exist and are found by their old index, which
            // is what lets the test look for text left in them.
            QVERIFY(w.PropertyLabelInput[index]->isHidden() && w.PropertyValueInput[index]->isHidden());
            QVERIFY(w.PropertyLabel[index]->isHidden() && w.PropertyDropdownButton[index]->isHidden());
            QVERIFY(w.PropertyLabelInput[index]->wholeText().isEmpty());
            QVERIFY(w.PropertyLabel[index]->text().isEmpty());
            QVERIFY(w.PropertyValueInput[index]->wholeText().isEmpty());
        }
        QCOMPARE(w.PropertyTypes.value(2), QStringLiteral("password"));

        // The separator shows its lines 12 px below its top, and neither input nor copy button.
        const int separatorTop = kFormTop + 30;
        // The separator is the second row, so its top is 124 + 30 = 154 and its lines lie at 166.
        QVERIFY(!w.PropertyLabelSeparatorLine[5]->isHidden() && !w.PropertyValueSeparatorLine[5]->isHidden());
        QCOMPARE(w.PropertyLabelSeparatorLine[5]->from().y(), separatorTop + 12);
        QCOMPARE(w.PropertyValueSeparatorLine[5]->to().y(), separatorTop + 12);
        QVERIFY(w.PropertyValueInput[5]->isHidden() && w.PropertyCopyButton[5]->isHidden());
        // An ordinary row has the two separator lines as well, but keeps them hidden.
        QVERIFY(w.PropertyLabelSeparatorLine[4]->isHidden());
        // Both shell types get the play picture, where a url row gets the link picture.
        QCOMPARE(w.PropertyRunButton[6]->backdrop().cacheKey(), pictures::play().cacheKey());
        QCOMPARE(w.PropertyRunButton[7]->backdrop().cacheKey(), pictures::play().cacheKey());
        // A separator takes a full row's height: four rows of 30 px put the description at 244.
        QCOMPARE(w.DescriptionInput->y(), kFormTop + 120);
        QCOMPARE(w.DescriptionInput->toPlainText(), QStringLiteral("line one\nline two"));
        QVERIFY(!w.form_status_changed());

        // An id that no row holds clears the form.
        w.load_record(3);
        // Id 0 means that no record is shown. The fingerprint is then an empty string, unlike that
        // of a new record, which is made from empty parts.
        QCOMPARE(w.CurrentRecordID, qint64(0));
        QVERIFY(w.PropertiesOrder.isEmpty());
        QVERIFY(!w.KeyGreyBig->isHidden());
        QVERIFY(w.PreviousAttributes.isEmpty());
    }

    // Takes one record through its whole life in one window. Each step starts from the state that
    // the step before has left, so the steps cannot be reordered or run alone.
    void createLoadEditSaveCancelDelete()
    {
        RecordFormWindow form;
        PasswordsWindow &w = *form.window;
        const qint64 before = w.CredentialInstance->passwords_count();

        // Create.
        startNewRecord(w, R"([{"label":"user","value":"","type":"name"},{"label":"password","value":"","type":"password"}])");
        QVERIFY(inEditMode(w));
        QVERIFY(!w.DeleteButton->isEnabled());
        // Its rows differ from the empty fingerprint: a new record can be saved at once.
        QVERIFY(w.form_status_changed());
        QTest::keyClicks(w.TitleInput, QStringLiteral("Router"));
        QTest::keyClicks(w.PropertyValueInput[w.PropertiesOrder[0]], QStringLiteral("admin"));
        DesignTextField *password = w.PropertyValueInput[w.PropertiesOrder[1]];
        // Quotation mark and backslash need escaping in JSON, "é" and the key sign do not. The key
        // sign also takes two UTF-16 units, so cutting or escaping by unit would show.
        password->setWholeText(QStringLiteral("pa\"ss\\é🔑"));
        // Setting the text sends no key event. The End key changes nothing in the text but lets
        // the form check for changes, as typing would.
        QTest::keyClick(password, Qt::Key_End);
        QVERIFY(w.SaveButton->isEnabled() && w.SaveButton->isDefault());
        // While there are unsaved changes no other record can be started.
        QVERIFY(!w.NewPasswordButton->isEnabled());
        w.SaveButton->click();
        // Saving a new record gives the form the id that the store assigned, and later saves go to
        // that id.
        const qint64 id = w.CurrentRecordID;
        QVERIFY(id > 5);
        QCOMPARE(w.CredentialInstance->passwords_count(), before + 1);
        QVERIFY(inViewMode(w));
        QCOMPARE(w.TitleLabel->text(), QStringLiteral("Router"));
        QCOMPARE(w.PreviousAttributes, storedFingerprint(w, id));
        // The escaping survives the store: quotation mark, reverse solidus, raw UTF-8.
        QCOMPARE(w.properties_json(), QStringLiteral("[{\"label\":\"user\",\"value\":\"admin\",\"type\":\"name\"},"
                                                     "{\"label\":\"password\",\"value\":\"pa\\\"ss\\\\é🔑\","
                                                     "\"type\":\"password\"}]"));
        QVERIFY(!w.form_status_changed());

        // Load: the same bytes give the same fingerprint.
        const QString saved = w.PreviousAttributes;
        // Loading builds the rows from the stored text and the fingerprint from the rows. Any
        // difference in escaping or field order would make an untouched record look changed.
        w.load_record(id);
        QCOMPARE(w.PreviousAttributes, saved);
        QVERIFY(!w.form_status_changed());

        // Edit and save.
        w.EditButton->click();
        QVERIFY(w.DeleteButton->isEnabled());
        // Typed at the end of the label "user", which gives the "user name" checked after the
        // save.
        QTest::keyClicks(w.PropertyLabelInput[w.PropertiesOrder[0]], QStringLiteral(" name"));
        QVERIFY(w.SaveButton->isEnabled());
        w.SaveButton->click();
        QCOMPARE(w.CurrentRecordID, id);
        // Still one more than at the start: with an id set, saving updates the record and adds
        // none.
        QCOMPARE(w.CredentialInstance->passwords_count(), before + 1);
        QCOMPARE(w.PreviousAttributes, storedFingerprint(w, id));
        QCOMPARE(w.PropertyLabel[w.PropertiesOrder[0]]->text(), QStringLiteral("user name"));
        QVERIFY(inViewMode(w));

        // Cancel an edit.
        w.EditButton->click();
        QTest::keyClicks(w.TitleInput, QStringLiteral(" 2"));
        QVERIFY(w.form_status_changed());
        w.CancelButton->click();
        QVERIFY(inViewMode(w));
        // The typed " 2" is gone from the input itself, not only from the label, so that the next
        // edit starts from the stored title.
        QCOMPARE(w.TitleInput->wholeText(), QStringLiteral("Router"));
        QCOMPARE(w.PreviousAttributes, storedFingerprint(w, id));
        QVERIFY(!w.form_status_changed());

        // Delete, declined then confirmed.
        w.EditButton->click();
        // The environment's own dialogs record each question and answer no, so this first attempt
        // must change neither the form nor the store.
        w.DeleteButton->click();
        QCOMPARE(form.env.dialogs.confirmations.size(), 1);
        QCOMPARE(form.env.dialogs.confirmations[0].actionCaption, QStringLiteral("Delete"));
        QCOMPARE(form.env.dialogs.confirmations[0].text, QStringLiteral("Delete Record"));
        QCOMPARE(form.env.dialogs.confirmations[0].explanation, QStringLiteral("Are you sure?"));
        QVERIFY(inEditMode(w));
        QCOMPARE(w.CredentialInstance->find_password(id).id, id);
        // A declined delete must not leave an entry in the table of deleted records either.
        QCOMPARE(countRows(w, "SELECT COUNT(*) FROM DeletedPasswords;"), qint64(0));

        // Answers yes from here on. The environment's recorder keeps what it noted before, so both
        // are checked for messages at the end.
        test::RecordedDialogs confirming(true);
        w.DeleteButton->click();
        QCOMPARE(w.CredentialInstance->find_password(id).id, qint64(0));
        QCOMPARE(w.CredentialInstance->passwords_count(), before);
        // Deleting leaves the record's id and title behind in a table of its own. The second
        // step() finding nothing proves that there is exactly one entry.
        sql::Statement deleted = w.LocalDBConnection->prepare("SELECT remote_id, title FROM DeletedPasswords;");
        QVERIFY(deleted.step());
        QCOMPARE(deleted.int64(0), id);
        QCOMPARE(deleted.text(1), QStringLiteral("Router"));
        QVERIFY(!deleted.step());
        QCOMPARE(w.CurrentRecordID, qint64(0));
        QVERIFY(w.PreviousAttributes.isEmpty());
        // After the delete the form is empty, not in view mode: the big key is back, Edit is
        // hidden and there are no rows.
        QVERIFY(!w.KeyGreyBig->isHidden() && w.EditButton->isHidden() && w.PropertiesOrder.isEmpty());
        QVERIFY(confirming.messages.isEmpty() && form.env.dialogs.messages.isEmpty());
    }

    void emptyTitleStoresNothing_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("stored");
        QTest::newRow("empty") << QString() << false;
        // Only a title of length zero is refused. A single space counts as a title and is stored
        // as it is, not trimmed.
        QTest::newRow("one space") << QStringLiteral(" ") << true;
    }

    void emptyTitleStoresNothing()
    {
        QFETCH(QString, title);
        QFETCH(bool, stored);
        RecordFormWindow form;
        PasswordsWindow &w = *form.window;
        const qint64 before = w.CredentialInstance->passwords_count();
        startNewRecord(w, R"([{"label":"password","value":"x","type":"password"}])");
        w.TitleInput->setWholeText(title);
        // Asked first without saving, so the check's own answer and the outcome of the save are
        // compared with the same expectation.
        QCOMPARE(w.validate_inputs(false), stored);
        // Called directly, not clicked: a click on a disabled Save button would do nothing, and a
        // refusal could then not be credited to the title.
        w.SaveButton_Action(w.SaveButton);

        QCOMPARE(w.CredentialInstance->passwords_count(), before + (stored ? 1 : 0));
        // A refused save leaves the form in edit mode with id 0; an accepted one switches it to
        // view mode with the new id.
        QCOMPARE(inViewMode(w), stored);
        QCOMPARE(inEditMode(w), !stored);
        if (stored)
            QCOMPARE(w.CredentialInstance->find_password(w.CurrentRecordID).title, QStringLiteral(" "));
        else
            QCOMPARE(w.CurrentRecordID, qint64(0));
    }

    // Changes everything that a record holds, including the order, number and content of its rows,
    // and expects Cancel to bring it all back from the store.
    void cancelRestoresTitleDescriptionAndRows()
    {
        RecordFormWindow form;
        PasswordsWindow &w = *form.window;
        w.load_record(1);
        const QStringList stored = rowTexts(w);
        const QString storedJson = w.properties_json();
        w.EditButton->click();

        w.TitleInput->setWholeText(QStringLiteral("Bank 2"));
        w.DescriptionInput->setPlainText(QStringLiteral("other"));
        w.PropertyLabelInput[1]->setWholeText(QStringLiteral("login"));
        w.PropertyValueInput[2]->setWholeText(QStringLiteral("new password"));
        // The order goes from 1, 2, 3 to 2, 1, 3 by the move, to 2, 1 by the delete, and to 4, 2,
        // 1 by the new row, which is put at position 0 and gets the next free index.
        w.move_property(1, QStringLiteral("down"));
        w.delete_property(3);
        // The delete alone does not lay the rows out again, so this is called after it, as the gap
        // would otherwise remain.
        w.order_properties();
        w.create_property(QStringLiteral("url"), 0, QStringLiteral("added"), QStringLiteral("x"));
        QCOMPARE(w.PropertiesOrder, (QList<qint64>{4, 2, 1}));
        QVERIFY(w.form_status_changed());

        w.CancelButton->click();
        QVERIFY(inViewMode(w));
        QCOMPARE(w.CurrentRecordID, qint64(1));
        QCOMPARE(w.TitleInput->wholeText(), QStringLiteral("Bank"));
        QCOMPARE(w.TitleLabel->text(), QStringLiteral("Bank"));
        QCOMPARE(w.DescriptionInput->toPlainText(), QStringLiteral("PIN hint: ü"));
        // Compared by text and not by index: Cancel has to restore what the rows say, not their
        // numbers.
        QCOMPARE(rowTexts(w), stored);
        // The JSON is compared too, as this is the text that a later save would write.
        QCOMPARE(w.properties_json(), storedJson);
        QCOMPARE(w.PreviousAttributes, storedFingerprint(w, 1));
        QVERIFY(!w.form_status_changed());

        // Cancel on a new record drops it.
        startNewRecord(w, "[]");
        // A new record has nothing stored to go back to, so Cancel empties the form and drops the
        // typed title.
        w.TitleInput->setWholeText(QStringLiteral("draft"));
        w.CancelButton->click();
        QVERIFY(!w.KeyGreyBig->isHidden() && w.TitleInput->isHidden());
        QCOMPARE(w.CurrentRecordID, qint64(0));
    }

    // The check compares the whole form with the fingerprint, not whether something was touched,
    // so Save must go off again as soon as the old state is back.
    void changeCheckFollowsKeysAndMoves()
    {
        RecordFormWindow form;
        PasswordsWindow &w = *form.window;
        w.load_record(2);
        w.EditButton->click();
        DesignTextField *label = w.PropertyLabelInput[w.PropertiesOrder[0]];
        // The stored label is "password", so "mail" is a change. The End key is what makes the
        // form compare, since setting the text sends no key event.
        label->setWholeText(QStringLiteral("mail"));
        QTest::keyClick(label, Qt::Key_End);
        QVERIFY(w.SaveButton->isEnabled());

        // "mail" -> "Mail" is a change; "password" again is none.
        label->setWholeText(QStringLiteral("Mail"));
        QTest::keyClick(label, Qt::Key_End);
        QVERIFY(w.SaveButton->isEnabled());
        label->setWholeText(QStringLiteral("password"));
        QTest::keyClick(label, Qt::Key_End);
        QVERIFY(!w.SaveButton->isEnabled());
        QVERIFY(w.NewPasswordButton->isEnabled());

        // A row moved down and back up is no change.
        w.create_property(QStringLiteral("name"), -1, QString(), QString());
        // The added row is made part of the starting point by hand. Without this the form would
        // count as changed all along, and the moves alone could not be judged.
        w.PreviousAttributes = PasswordsWindow::attributes_string(w.TitleInput->wholeText(), w.properties_json(),
                                                                  w.DescriptionInput->toPlainText());
        const qint64 top = w.PropertiesOrder[0];
        w.move_property(top, QStringLiteral("down"));
        // A move runs the check by itself; no key press is needed after it.
        QVERIFY(w.SaveButton->isEnabled());
        w.move_property(top, QStringLiteral("up"));
        QVERIFY(!w.SaveButton->isEnabled());
    }

    // The message says why and that the record was not saved; the input stays to be saved again.
    void refusedSaveStaysInEdit_data()
    {
        QTest::addColumn<bool>("newRecord");
        QTest::addColumn<QString>("message");
        // The last word is the text that the trigger raises, so the message carries the store's
        // own reason.
        QTest::newRow("insert refused") << true << "could not create record: refused";
        QTest::newRow("record deleted meanwhile") << false << "the record no longer exists";
    }

    // Two ways for a save to fail: the store refuses to insert a new record, or the record to
    // update is gone. In both cases the form has to keep its mode, its id, its fingerprint and the
    // typed text.
    void refusedSaveStaysInEdit()
    {
        QFETCH(bool, newRecord);
        QFETCH(QString, message);
        RecordFormWindow form;
        PasswordsWindow &w = *form.window;
        if (newRecord) {
            // Lives with this connection only; the file stays as it was.
            w.LocalDBConnection->exec("CREATE TEMP TRIGGER refuse BEFORE INSERT ON Passwords "
                                      "BEGIN SELECT RAISE(ABORT, 'refused'); END;");
            startNewRecord(w, R"([{"label":"password","value":"","type":"password"}])");
            w.TitleInput->setWholeText(QStringLiteral("Router"));
        } else {
            w.load_record(2);
            w.EditButton->click();
            // Deleted straight through SQL while the form is open, so the form knows nothing of it
            // and the update finds no row.
            w.LocalDBConnection->exec("DELETE FROM Passwords WHERE ID = 2;");
        }
        w.PropertyValueInput[w.PropertiesOrder[0]]->setWholeText(QStringLiteral("typed"));
        // Counted after the delete above, so "unchanged" is the right expectation in both cases.
        const qint64 before = w.CredentialInstance->passwords_count();
        const QString previous = w.PreviousAttributes;
        const qint64 id = w.CurrentRecordID;
        QVERIFY(w.form_status_changed());

        w.SaveButton->click();
        QVERIFY(inEditMode(w));
        QCOMPARE(w.CurrentRecordID, id);
        // If the fingerprint moved on after a failed save, the form would count as unchanged and
        // Save would go off, although nothing was stored.
        QCOMPARE(w.PreviousAttributes, previous);
        QCOMPARE(w.PropertyValueInput[w.PropertiesOrder[0]]->wholeText(), QStringLiteral("typed"));
        QVERIFY(w.SaveButton->isEnabled());
        QCOMPARE(w.CredentialInstance->passwords_count(), before);
        // The whole list is compared, so a second message for the same failure would be noticed.
        QCOMPARE(form.env.dialogs.messages, QStringList{message});
        QCOMPARE(form.env.dialogs.explanations,
                 QStringList{"The record was not saved. Your changes are still in the form, so that you can save them "
                             "again."});
    }

    void damagedPropertiesAreNamed_data()
    {
        QTest::addColumn<QString>("properties");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QString>("unread");
        // Two sound properties to set around a damaged one. Both must still be shown, so reading
        // has to go on after the damage and not stop there.
        const QString good = QStringLiteral(R"({"label":"a","value":"b","type":"name"})");
        const QString other = QStringLiteral(R"({"label":"c","value":"d","type":"url"})");
        // A lone object, sound in itself, but the properties have to be a list, so no row can be
        // made from it.
        QTest::newRow("not an array") << good << QStringList{} << QStringLiteral("they are not a list");
        // Properties are counted from 1 in the message: the 5 is the second element and is named
        // "property 2".
        QTest::newRow("an element that is no object")
            << QStringLiteral("[%1,5,%2]").arg(good, other) << QStringList{"a|b|name", "c|d|url"}
            << QStringLiteral("property 2 is not an object");
        QTest::newRow("an element without type")
            << QStringLiteral(R"([%1,{"label":"e","value":"f"},%2])").arg(good, other)
            << QStringList{"a|b|name", "c|d|url"} << QStringLiteral(R"(property 2 has no "type")");
        // kMaxJsonDepth brackets inside the outer list and its object go two levels past the
        // limit. The text cannot be read at all then, so there are no rows.
        QTest::newRow("nested deeper than the program reads")
            << QStringLiteral(R"([{"label":"a","value":%1"x"%2,"type":"name"}])")
                   .arg(QString(kMaxJsonDepth, QLatin1Char('[')), QString(kMaxJsonDepth, QLatin1Char(']')))
            << QStringList{} << QStringLiteral("they are nested deeper than 64 levels");
    }

    // The record is shown with every property that can be read, and a message over it names the
    // rest. It offers no Edit, so nothing can overwrite the stored text.
    void damagedPropertiesAreNamed()
    {
        QFETCH(QString, properties);
        QFETCH(QStringList, rows);
        QFETCH(QString, unread);
        RecordFormWindow form;
        PasswordsWindow &w = *form.window;
        // The store takes the properties as plain text and does not refuse damaged ones, which is
        // how such a record gets there for the load to meet.
        const qint64 id = w.CredentialInstance
                              ->save_password(0, QStringLiteral("Damaged"), properties, QStringLiteral("notes"), -1,
                                              -1, std::nullopt, -1, std::nullopt)
                              .id;
        w.load_record(id);

        QCOMPARE(rowTexts(w), rows);
        QCOMPARE(w.CurrentRecordID, id);
        QVERIFY(!w.TitleLabel->isHidden());
        QCOMPARE(w.TitleLabel->text(), QStringLiteral("Damaged"));
        QCOMPARE(w.DescriptionInput->wholeText(), QStringLiteral("notes"));
        QCOMPARE(form.env.dialogs.messages.size(), qsizetype(1));
        // The full stop is included so that the reason has to end its sentence. On failure the
        // message that really came is printed.
        QVERIFY2(form.env.dialogs.messages.first().contains(unread + QLatin1Char('.')),
                 qPrintable(form.env.dialogs.messages.first()));
        // Edit stays in its place but is disabled. A save would write only the rows that could be
        // read and lose the rest.
        QVERIFY(!w.EditButton->isHidden() && !w.EditButton->isEnabled() && w.SaveButton->isHidden());
        // Calls the handler past the disabled button: it must refuse by itself, for instance if
        // something other than a click reaches it.
        w.EditButton_Action(w.EditButton);
        QVERIFY(w.SaveButton->isHidden() && w.TitleInput->isHidden());
        // What it shows counts as unchanged: "+" stays open.
        QVERIFY(!w.form_status_changed());
        QVERIFY(w.NewPasswordButton->isEnabled());
        const FoundPassword stored = w.CredentialInstance->find_password(id);
        // Only text nested too deep fails as early as find_password(), which then fills
        // propertiesUnread. For the other three cases it is empty, and the damage is found when
        // the rows are made from the text.
        QCOMPARE(stored.propertiesUnread.isEmpty(), unread != QLatin1String("they are nested deeper than 64 levels"));

        // The next record loads as usual, and can be edited.
        w.load_record(1);
        QVERIFY(inViewMode(w));
        QVERIFY(w.DeleteButton->isHidden());
        // Still the one message from before: loading a sound record adds none.
        QCOMPARE(form.env.dialogs.messages.size(), qsizetype(1));
        QCOMPARE(w.PropertiesOrder.size(), qsizetype(3));

        // Without Edit, the damaged record is deleted from where it is shown.
        w.load_record(id);
        // Delete is normally reached through Edit and hidden in view mode. Here it is shown at
        // once, or such a record could never be removed.
        QVERIFY(!w.DeleteButton->isHidden() && w.DeleteButton->isEnabled());
        test::RecordedDialogs confirming(true);
        w.DeleteButton->click();
        QCOMPARE(confirming.confirmations.size(), 1);
        QCOMPARE(w.CredentialInstance->find_password(id).id, qint64(0));
        QCOMPARE(w.CurrentRecordID, qint64(0));
        // With the form empty again, the special place of Delete must not remain.
        QVERIFY(w.DeleteButton->isHidden());
    }

    // The window reopens the record it last showed: a note over its damaged properties waits,
    // as every message of the opening does, until the list is filled.
    void damagedLastRecordIsNamedOverTheList()
    {
        test::MainWindowEnvironment env;
        QVERIFY(env.copyStoreBasic());
        MainWindowSettings last;
        last.contentGeometry = QRect(40, 40, 900, 600);
        // The damaged record is saved through the store before any window exists, and its id goes
        // into the settings that the window reads as it opens.
        last.lastRecordId = env.unlockStoreBasic()
                                ->save_password(0, QStringLiteral("Damaged"), QStringLiteral("[7]"), QString(), -1, -1,
                                                std::nullopt, -1, std::nullopt)
                                .id;
        writeMainWindowSettings(env.file(QStringLiteral("w")), last);
        PasswordsWindow *window = env.openWindow();
        QList<int> rowsBehindMessages;
        // Notes how many rows the list holds at the moment a message comes up. An empty list at
        // that point would give 0.
        platform::Dialogs::setMessageHook([&](const QString &, const QString &) {
            rowsBehindMessages << window->SearchPasswordsBox->rowCount();
        });
        test::MainWindowEnvironment::showSettled(window);
        // The hook refers to local variables of this test, so it is taken out before they go.
        platform::Dialogs::setMessageHook({});
        QCOMPARE(window->CurrentRecordID, last.lastRecordId);
        // Exactly one message came, and the list already had rows behind it.
        QCOMPARE(rowsBehindMessages.size(), qsizetype(1));
        QVERIFY(rowsBehindMessages.first() > 0);
    }

    void titleCopyButtonCopiesTheStoredTitle()
    {
        // Takes the clipboard's place before the window is made, so that the copy lands here and
        // not on the desktop's real clipboard.
        test::FakeClipboard clipboard;
        RecordFormWindow form;
        PasswordsWindow &w = *form.window;
        w.load_record(1);
        w.TitleCopyButton_MouseEnter(w.TitleCopyButton);
        QCOMPARE(w.TitleCopyButton->backdrop().cacheKey(), pictures::copy_highlighted().cacheKey());
        w.TitleCopyButton_MouseExit(w.TitleCopyButton);
        QCOMPARE(w.TitleCopyButton->backdrop().cacheKey(), pictures::copy().cacheKey());
        QVERIFY(!w.TitleCopyButton_MouseDown(w.TitleCopyButton, 3, 3));
        // The title goes through the clipboard's path for secrets, the same list in which a copied
        // password would be looked for.
        QCOMPARE(clipboard.secrets, QStringList{"Bank"});
    }

    void tabInTheTitleFocusesTheTopRow()
    {
        RecordFormWindow form;
        PasswordsWindow &w = *form.window;
        // hasFocus() is true only in an active window, so the test waits for that before it looks
        // at the focus.
        QVERIFY(QTest::qWaitForWindowActive(&w));
        w.load_record(1);
        w.EditButton->click();
        // Puts index 2 on top. With the order 1, 2, 3 a Tab that simply went to the lowest index
        // would pass unnoticed.
        w.move_property(2, QStringLiteral("up"));
        // Edit puts the focus in the title, possibly only after some events are handled, so the
        // Tab is sent once it is there.
        QTRY_VERIFY(w.TitleInput->hasFocus());
        QTest::keyClick(w.TitleInput, Qt::Key_Tab);
        QCOMPARE(w.CurrentPropertyIndex, qint64(2));
        QTRY_VERIFY(w.PropertyLabelInput[2]->hasFocus());
    }

    void titleInputFollowsItsText()
    {
        RecordFormWindow form;
        PasswordsWindow &w = *form.window;
        w.load_record(1);
        w.EditButton->click();
        w.TitleInput->setWholeText(QString());
        // An empty title keeps a width of 52 px, so there is always something to click on. Setting
        // the text is enough to resize the input; no key is needed.
        QCOMPARE(w.TitleInput->width(), 52);
        w.TitleInput->setWholeText(QString(200, u'W'));
        // The form area of the design's width: 645 - (round(665 x 30 %) - 10 + 20).
        QCOMPARE(w.TitleInput->width(), 645 - 210 + 12);
    }
};

OSTRELLE_REGISTER_TEST(RecordFormTest)

#include "tst_record_form.moc"
