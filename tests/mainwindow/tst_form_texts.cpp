// Texts in the record form and the folder form of the real main window, on a copy of
// store-basic: descriptions that the text area would rewrite are saved as they were stored
// unless the user edits them; values of hundreds of thousands of characters open without being
// laid out and stay whole.
#include "mainwindow/form/record_form.h"
#include "fake_clipboard.h"
#include "fake_desktop_services.h"
#include "fake_process_services.h"
#include "key_play.h"
#include "main_window_test_support.h"
#include "test_registry.h"
#include "widgets/text_part.h"

#include <QClipboard>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextBlock>

using namespace ostrelle;

namespace {

// Descriptions whose characters the text area shows otherwise than they are stored, and what
// the store gets once the user has typed "!" at the end of each: every character before it as
// it was.
void descriptionCases()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("edited");
    QTest::newRow("no-break space") << QStringLiteral("PIN\u00A01234") << QStringLiteral("PIN\u00A01234!");
    QTest::newRow("CR LF") << QStringLiteral("line1\r\nline2") << QStringLiteral("line1\r\nline2!");
    QTest::newRow("lone CR") << QStringLiteral("line1\rline2") << QStringLiteral("line1\rline2!");
    QTest::newRow("CR LF at the end") << QStringLiteral("line1\r\n") << QStringLiteral("line1\r\n!");
    QTest::newRow("line separator") << QStringLiteral("a\u2028b") << QStringLiteral("a\u2028b!");
    QTest::newRow("paragraph separator") << QStringLiteral("a\u2029b") << QStringLiteral("a\u2029b!");
    QTest::newRow("tabs") << QStringLiteral("\tkey:\tvalue") << QStringLiteral("\tkey:\tvalue!");
    QTest::newRow("trailing blanks") << QStringLiteral("note  \n  ") << QStringLiteral("note  \n  !");
    QTest::newRow("all of them") << QStringLiteral("a\u00A0b\r\nc\rd\u2028e\u2029f\t ")
                                 << QStringLiteral("a\u00A0b\r\nc\rd\u2028e\u2029f\t !");
}

// Types `text` at the end of the description as the user would.
void typeAtTheEnd(DesignTextArea *area, const QString &text)
{
    area->setFocus();
    QTest::keyClick(area, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(area, text);
}

qint64 storeRecord(PasswordsWindow &w, const QString &description)
{
    const SavePasswordResult saved = w.CredentialInstance->save_password(
        -1, QStringLiteral("Notes"), QStringLiteral("[]"), description, -1, -1, std::nullopt, -1, std::nullopt);
    return saved.success ? saved.id : -1;
}

// A description that an open reads only in part: over 12 MiB once stored as hex in Base64. Its
// long second line keeps the part the area holds, and so the tests, short.
QString tooLongToReadAtOnce()
{
    QString description = QStringLiteral("first line\r\n");
    const QString piece = QStringLiteral("€") + QString(99, u'd');
    for (int at = 0; at < 50'000; ++at)
        description += piece;
    return description;
}

// The index of the character at the left edge of the field's text as it is painted now.
int firstShownCharacter(DesignTextField *field)
{
    field->grab();
    return field->cursorPositionAt(QPoint(field->contentsRect().left() + 4, field->height() / 2));
}

} // namespace

class FormTextsTest : public QObject {
    Q_OBJECT

private slots:
    void recordDescriptionUntouched_data() { descriptionCases(); }

    // Opening the record counts as no change, and saving a new title leaves the description
    // byte for byte as it was stored.
    void recordDescriptionUntouched()
    {
        QFETCH(QString, stored);
        test::MainWindowEnvironment env;
        PasswordsWindow &w = *env.openSettled();
        const qint64 id = storeRecord(w, stored);
        QVERIFY(id >= 1);
        w.load_record(id);
        QVERIFY(!w.form_status_changed());
        QVERIFY(w.NewPasswordButton->isEnabled());

        w.EditButton->click();
        QVERIFY(!w.SaveButton->isEnabled());
        // A key in the description that changes nothing is no change either.
        w.DescriptionInput->setFocus();
        QTest::keyClick(w.DescriptionInput, Qt::Key_End, Qt::ControlModifier);
        QVERIFY(!w.SaveButton->isEnabled());

        QTest::keyClicks(w.TitleInput, QStringLiteral(" 2"));
        QVERIFY(w.SaveButton->isEnabled());
        w.SaveButton->click();
        const FoundPassword record = w.CredentialInstance->find_password(id);
        QCOMPARE(record.title, QStringLiteral("Notes 2"));
        QCOMPARE(record.description, stored);
        QVERIFY(!w.form_status_changed());
    }

    void recordDescriptionEdited_data() { descriptionCases(); }

    // An edited description keeps what the user did not touch as it was stored, line ends
    // included.
    void recordDescriptionEdited()
    {
        QFETCH(QString, stored);
        QFETCH(QString, edited);
        test::MainWindowEnvironment env;
        PasswordsWindow &w = *env.openSettled();
        const qint64 id = storeRecord(w, stored);
        QVERIFY(id >= 1);
        w.load_record(id);
        w.EditButton->click();
        typeAtTheEnd(w.DescriptionInput, QStringLiteral("!"));
        QVERIFY(w.SaveButton->isEnabled());
        w.SaveButton->click();
        QCOMPARE(w.CredentialInstance->find_password(id).description, edited);
        // The saved text is the new reference, and loading it again changes nothing.
        QVERIFY(!w.form_status_changed());
        w.load_record(id);
        QVERIFY(!w.form_status_changed());
        QCOMPARE(w.DescriptionInput->wholeText(), edited);
    }

    void folderDescriptionUntouched_data() { descriptionCases(); }

    // The folder form saves a new title without trimming or rewriting the description it read.
    void folderDescriptionUntouched()
    {
        QFETCH(QString, stored);
        test::MainWindowEnvironment env;
        PasswordsWindow &w = *env.openSettled();
        QVERIFY(w.CredentialInstance->update_folder(4, QStringLiteral("Servers"), stored, -1, -1, std::nullopt,
                                                    std::nullopt));
        w.folder_form_show(4, -1);
        QTest::keyClicks(w.FolderTitleInput2, QStringLiteral(" 2"));
        w.SaveFolderButton->click();
        const FoundFolder folder = w.CredentialInstance->find_folder(4, -1);
        QCOMPARE(folder.title, QStringLiteral("Servers 2"));
        QCOMPARE(folder.description, stored);
    }

    void folderDescriptionEdited_data() { descriptionCases(); }

    // A description edited in the folder form keeps what the user did not touch, trimmed at both
    // ends.
    void folderDescriptionEdited()
    {
        QFETCH(QString, stored);
        QFETCH(QString, edited);
        test::MainWindowEnvironment env;
        PasswordsWindow &w = *env.openSettled();
        QVERIFY(w.CredentialInstance->update_folder(4, QStringLiteral("Servers"), stored, -1, -1, std::nullopt,
                                                    std::nullopt));
        w.folder_form_show(4, -1);
        typeAtTheEnd(w.DescriptionInput, QStringLiteral("!"));
        w.SaveFolderButton->click();
        QCOMPARE(w.CredentialInstance->find_folder(4, -1).description, edited.trimmed());
    }

    void valuesShowTheirStart_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<bool>("afterSave");
        QTest::newRow("link, loaded") << QStringLiteral("url") << false;
        QTest::newRow("password, loaded") << QStringLiteral("password") << false;
        QTest::newRow("link, saved after typing at its end") << QStringLiteral("url") << true;
        QTest::newRow("password, saved after typing at its end") << QStringLiteral("password") << true;
    }

    // A value longer than its field shows its first characters in view mode, the masked
    // password too.
    void valuesShowTheirStart()
    {
        QFETCH(QString, type);
        QFETCH(bool, afterSave);
        test::MainWindowEnvironment env;
        PasswordsWindow &w = *env.openSettled();
        const QString value = QStringLiteral("https://example.org/") + QString(200, u'x');
        const QString properties =
            QStringLiteral(R"([{"label":"value","value":"%1","type":"%2"}])").arg(value, type);
        const SavePasswordResult saved = w.CredentialInstance->save_password(
            -1, QStringLiteral("Long"), properties, QString(), -1, -1, std::nullopt, -1, std::nullopt);
        QVERIFY(saved.success);
        w.load_record(saved.id);
        QCOMPARE(w.PropertiesOrder.size(), 1);
        DesignTextField *field = w.PropertyValueInput[w.PropertiesOrder[0]];
        if (afterSave) {
            w.EditButton->click();
            field->setFocus();
            QTest::keyClick(field, Qt::Key_End);
            QTest::keyClicks(field, QStringLiteral("y"));
            QVERIFY(firstShownCharacter(field) > 0);
            w.SaveButton->click();
        }
        QVERIFY(field->isReadOnly());
        QCOMPARE(firstShownCharacter(field), 0);
    }

    // Values of 300,000 characters open with their fields resting (not laid out), also after
    // Edit; the form holds them whole, counts the open as no change, copies them whole and saves
    // them byte for byte with a new title.
    void longValuesStayWhole()
    {
        test::MainWindowEnvironment env;
        PasswordsWindow &w = *env.openSettled();
        test::FakeClipboard clipboard;
        test::FakeUrlOpener opener;
        test::FakeTerminal terminal;
        test::FakeShellRunner runner;
        test::FakeModifierKeys keys;
        w.recordForm().actions().setServices({clipboard, opener, terminal, runner, keys});
        QString name;
        while (name.size() < 300'000)
            name += QStringLiteral("user.name@example.org; Lorem ipsum 0123 (éàü) ");
        const QString password = QString(300'000, u'p') + QStringLiteral("€nd");
        const QString properties =
            QStringLiteral(R"([{"label":"login","value":"%1","type":"name"},)"
                           R"({"label":"secret","value":"%2","type":"password"}])")
                .arg(name, password);
        const SavePasswordResult saved = w.CredentialInstance->save_password(
            -1, QStringLiteral("Long"), properties, QString(), -1, -1, std::nullopt, -1, std::nullopt);
        QVERIFY(saved.success);

        w.load_record(saved.id);
        QApplication::processEvents();
        QCOMPARE(test::rowTexts(w, true),
                 (QStringList{"login|" + name + "|name", "secret|" + password + "|password*"}));
        for (const qint64 index : w.PropertiesOrder)
            QVERIFY(w.PropertyValueInput[index]->isResting());
        QVERIFY(!w.form_status_changed());
        QVERIFY(!w.PropertyCopyButton_MouseDown(w.PropertyCopyButton[w.PropertiesOrder[1]], 3, 3));
        QCOMPARE(clipboard.secrets, QStringList{password});

        w.EditButton->click();
        QApplication::processEvents();
        for (const qint64 index : w.PropertiesOrder)
            QVERIFY(w.PropertyValueInput[index]->isResting());
        QVERIFY(!w.SaveButton->isEnabled());
        QTest::keyClicks(w.TitleInput, QStringLiteral(" 2"));
        w.SaveButton->click();
        const FoundPassword record = w.CredentialInstance->find_password(saved.id);
        QCOMPARE(record.title, QStringLiteral("Long 2"));
        QCOMPARE(fromStd(record.properties.at(0).at("value").get<std::string>()), name);
        QCOMPARE(fromStd(record.properties.at(1).at("value").get<std::string>()), password);
    }

    // An outsized value and description are held in part, with their notes. The open counts as
    // no change and a save stores them byte for byte; typing at their starts edits the parts,
    // and the rest of each follows as it was.
    void outsizedTextsSavedWhole()
    {
        test::MainWindowEnvironment env;
        PasswordsWindow &w = *env.openSettled();
        const QString value = QString(3 * kFieldPartLength, u'v') + QStringLiteral("\u00A0\U0001F600€nd");
        const QString description = QStringLiteral("first line\r\n") + QString(3 * kAreaPartLineLength, u'd')
                                    + QStringLiteral("\u2028€nd");
        const QString properties = QStringLiteral(R"([{"label":"key","value":"%1","type":"password"}])").arg(value);
        const SavePasswordResult saved = w.CredentialInstance->save_password(
            -1, QStringLiteral("Outsized"), properties, description, -1, -1, std::nullopt, -1, std::nullopt);
        QVERIFY(saved.success);
        const auto stored = [&] {
            const FoundPassword record = w.CredentialInstance->find_password(saved.id);
            return QStringList{fromStd(record.properties.at(0).at("value").get<std::string>()), record.description};
        };

        w.load_record(saved.id);
        QApplication::processEvents();
        DesignTextField *field = w.PropertyValueInput[w.PropertiesOrder[0]];
        QVERIFY(field->isHeldInPart());
        QCOMPARE(static_cast<QLineEdit *>(field)->text().size(), kFieldPartLength);
        QVERIFY(!field->partNote().isEmpty());
        QVERIFY(w.DescriptionInput->isHeldInPart());
        QCOMPARE(w.DescriptionInput->toPlainText().size(), qsizetype(11) + kAreaPartLineLength);
        QVERIFY(w.DescriptionInput->partNote().startsWith(QStringLiteral("Too long to show whole")));
        QVERIFY(!w.form_status_changed());

        w.EditButton->click();
        QTest::keyClicks(w.TitleInput, QStringLiteral(" 2"));
        w.SaveButton->click();
        QCOMPARE(stored(), (QStringList{value, description}));

        w.EditButton->click();
        field->setFocus();
        QTest::keyClick(field, Qt::Key_Home);
        QTest::keyClicks(field, QStringLiteral("!"));
        w.DescriptionInput->setFocus();
        QTest::keyClick(w.DescriptionInput, Qt::Key_Home, Qt::ControlModifier);
        QTest::keyClicks(w.DescriptionInput, QStringLiteral("?"));
        QVERIFY(w.SaveButton->isEnabled());
        w.SaveButton->click();
        QCOMPARE(stored(), (QStringList{u'!' + value, u'?' + description}));
    }

    void outsizedTextsTakeEveryKey_data()
    {
        QTest::addColumn<QString>("keys");
        QTest::newRow("select all, delete") << QStringLiteral("Ctrl+A Del");
        QTest::newRow("select all by the menu, type") << QStringLiteral("menu:select-all xyz");
        QTest::newRow("end, type") << QStringLiteral("End x");
        QTest::newRow("ctrl end, type, ctrl home, type") << QStringLiteral("Ctrl+End x Ctrl+Home y");
        QTest::newRow("shift end from the middle, cut, paste at the end")
            << QStringLiteral("Ctrl+Right*3 Ctrl+Shift+End Ctrl+X Ctrl+Home Ctrl+V");
        QTest::newRow("shift end on the line, cut, paste twice") << QStringLiteral("Ctrl+Right*3 Shift+End Ctrl+X Ctrl+V Ctrl+V");
        QTest::newRow("a paste of 200,000 characters") << QStringLiteral("clip=200000x Ctrl+V z");
        QTest::newRow("select all, delete, undo") << QStringLiteral("Ctrl+A Del Ctrl+Z");
    }

    // A value and a description held in part store after Save what a control holding the whole
    // text would hold after the same keys.
    void outsizedTextsTakeEveryKey()
    {
        QFETCH(QString, keys);
        test::MainWindowEnvironment env;
        PasswordsWindow &w = *env.openSettled();
        QString value;
        for (int at = 0; value.size() < 2 * kFieldPartLength; ++at)
            value += QStringLiteral("word%1 ").arg(at);
        QString description;
        for (int at = 0; description.size() < 2 * kAreaPartLength; ++at)
            description += QStringLiteral("line %1 of the description\n").arg(at);
        const QString properties = QStringLiteral(R"([{"label":"key","value":"%1","type":"text"}])").arg(value);
        const SavePasswordResult saved = w.CredentialInstance->save_password(
            -1, QStringLiteral("Outsized"), properties, description, -1, -1, std::nullopt, -1, std::nullopt);
        QVERIFY(saved.success);
        w.load_record(saved.id);
        QApplication::processEvents();
        w.EditButton->click();

        QLineEdit plainField;
        plainField.setMaxLength(std::numeric_limits<int>::max());
        plainField.setText(value);
        plainField.setCursorPosition(0);
        QPlainTextEdit plainArea;
        plainArea.setPlainText(description);
        plainField.show();
        plainArea.show();
        // Each pair of controls starts from the same clipboard, so that a paste pastes the same.
        QStringList copied;
        const auto playPair = [&](QWidget *plain, QWidget *windowed) {
            const QString clipboard = QGuiApplication::clipboard()->text();
            test::playKeys(plain, keys, copied);
            QGuiApplication::clipboard()->setText(clipboard);
            test::playKeys(windowed, keys, copied);
        };
        DesignTextField *field = w.PropertyValueInput[w.PropertiesOrder[0]];
        field->setCursorPosition(0);
        playPair(&plainField, field);
        QTest::keyClick(w.DescriptionInput, Qt::Key_Home, Qt::ControlModifier);
        playPair(&plainArea, w.DescriptionInput);
        // Keys that leave both texts as they were (an undone edit) leave nothing to save.
        QCOMPARE(w.SaveButton->isEnabled(), plainField.text() != value || plainArea.toPlainText() != description);
        if (w.SaveButton->isEnabled())
            w.SaveButton->click();
        const FoundPassword record = w.CredentialInstance->find_password(saved.id);
        QCOMPARE(fromStd(record.properties.at(0).at("value").get<std::string>()), plainField.text());
        QCOMPARE(record.description, plainArea.toPlainText());
    }

    // Clearing the shown part of a description held in part (a selection of all the area shows)
    // leaves its rest, so view mode still shows the description after the save, and the next
    // open shows that rest.
    void clearedPartLeavesTheDescriptionShown()
    {
        test::MainWindowEnvironment env;
        PasswordsWindow &w = *env.openSettled();
        const QString description = QString(2 * kAreaPartLineLength, u'd');
        const qint64 id = storeRecord(w, description);
        QVERIFY(id > 0);
        w.load_record(id);
        QApplication::processEvents();
        QVERIFY(w.DescriptionInput->isHeldInPart());

        w.EditButton->click();
        w.DescriptionInput->setFocus();
        QTextCursor shown = w.DescriptionInput->textCursor();
        shown.select(QTextCursor::Document);
        w.DescriptionInput->setTextCursor(shown);
        const qsizetype shownLength = w.DescriptionInput->toPlainText().size();
        QVERIFY(shownLength < description.size());
        QTest::keyClick(w.DescriptionInput, Qt::Key_Delete);
        w.SaveButton->click();
        QVERIFY(w.SaveButton->isHidden());
        QCOMPARE(w.CredentialInstance->find_password(id).description, description.sliced(shownLength));
        QVERIFY(!w.DescriptionInput->isHidden());
    }

    // A description too long to read at an open is read as far as the area holds it, with a
    // note that more follows. The open counts as no change; saves put the edited start in front
    // of the rest, which follows byte for byte, also on a second save; a start that another
    // writer changed meanwhile refuses the save with a hint.
    void descriptionReadInPart()
    {
        test::MainWindowEnvironment env;
        PasswordsWindow &w = *env.openSettled();
        const QString description = tooLongToReadAtOnce();
        const qint64 id = storeRecord(w, description);
        QVERIFY(id > 0);

        w.load_record(id);
        QApplication::processEvents();
        QVERIFY(w.DescriptionInput->isStartOnly());
        QVERIFY(w.DescriptionInput->toPlainText().size() <= kAreaPartLength);
        const qsizetype held = areaPartLength(description);
        QCOMPARE(w.DescriptionInput->partNote(),
                 partNoteOfStart(held, description.toUtf8().size() - description.first(held).toUtf8().size()));
        QVERIFY(!w.form_status_changed());
        const auto stored = [&] { return w.CredentialInstance->find_password(id).description; };

        w.EditButton->click();
        QTest::keyClicks(w.TitleInput, QStringLiteral(" 2"));
        w.SaveButton->click();
        QCOMPARE(stored(), description);

        QString edited = description;
        for (const QString &typed : {QStringLiteral("?"), QStringLiteral("!")}) {
            w.EditButton->click();
            w.DescriptionInput->setFocus();
            QTest::keyClick(w.DescriptionInput, Qt::Key_Home, Qt::ControlModifier);
            QTest::keyClicks(w.DescriptionInput, typed);
            w.SaveButton->click();
            edited.prepend(typed);
            QCOMPARE(stored(), edited);
        }

        w.EditButton->click();
        w.CredentialInstance->save_password(id, QStringLiteral("Elsewhere"), QStringLiteral("[]"), QStringLiteral("theirs"),
                                            -1, -1, std::nullopt, -1, std::nullopt);
        QTest::keyClicks(w.DescriptionInput, QStringLiteral("+"));
        w.SaveButton->click();
        QCOMPARE(stored(), QStringLiteral("theirs"));
        QVERIFY(w.SaveButton->isEnabled());
    }

    // Keys that move, select and copy in a description read in part read its rest where they
    // reach it, and change nothing: the form stays unchanged, Save disabled.
    void descriptionReadInPartUnchangedByMoves_data()
    {
        QTest::addColumn<QString>("keys");
        QTest::newRow("ctrl end") << QStringLiteral("Ctrl+End");
        QTest::newRow("select all") << QStringLiteral("Ctrl+A");
        QTest::newRow("ctrl end, ctrl home") << QStringLiteral("Ctrl+End Ctrl+Home");
        QTest::newRow("select, copy") << QStringLiteral("Shift+Down*3 Ctrl+C Ctrl+Shift+End Ctrl+C");
    }

    void descriptionReadInPartUnchangedByMoves()
    {
        QFETCH(QString, keys);
        test::MainWindowEnvironment env;
        PasswordsWindow &w = *env.openSettled();
        const QString description = tooLongToReadAtOnce();
        const qint64 id = storeRecord(w, description);
        QVERIFY(id > 0);
        w.load_record(id);
        QApplication::processEvents();
        QVERIFY(w.DescriptionInput->isStartOnly());

        w.EditButton->click();
        w.DescriptionInput->setFocus();
        QStringList copied;
        test::playKeys(w.DescriptionInput, keys, copied);
        QApplication::processEvents();
        QVERIFY(!w.DescriptionInput->isEdited());
        QVERIFY(!w.form_status_changed());
        QVERIFY(!w.SaveButton->isEnabled());
        // An edit after them is one, and saves the whole text with it.
        test::playKeys(w.DescriptionInput, QStringLiteral("Ctrl+End !"), copied);
        QVERIFY(w.SaveButton->isEnabled());
        w.SaveButton->click();
        QCOMPARE(w.CredentialInstance->find_password(id).description, description + u'!');
    }

    void descriptionKeepsItsLineEnds_data()
    {
        QTest::addColumn<QString>("lineEnd");
        QTest::addColumn<bool>("readInPart");
        for (const bool inPart : {false, true}) {
            const char *held = inPart ? "read in part" : "read whole";
            QTest::addRow("LF, %s", held) << QStringLiteral("\n") << inPart;
            QTest::addRow("CR LF, %s", held) << QStringLiteral("\r\n") << inPart;
            QTest::addRow("CR, %s", held) << QStringLiteral("\r") << inPart;
        }
    }

    // A description edited at its start and in its lines keeps its kind of line end, in the
    // lines the user typed too; all else stays byte for byte, also the rest of a description
    // read in part, which the save takes from the store.
    void descriptionKeepsItsLineEnds()
    {
        QFETCH(QString, lineEnd);
        QFETCH(bool, readInPart);
        test::MainWindowEnvironment env;
        PasswordsWindow &w = *env.openSettled();
        // Over 12 MiB once stored as hex in Base64 when read in part.
        const int lines = readInPart ? 500'000 : 20;
        QString description;
        for (int line = 0; line < lines; ++line)
            description += QStringLiteral("line %1").arg(line) + lineEnd;
        const qint64 id = storeRecord(w, description);
        QVERIFY(id > 0);
        w.load_record(id);
        QApplication::processEvents();
        QCOMPARE(w.DescriptionInput->isStartOnly(), readInPart);

        w.EditButton->click();
        w.DescriptionInput->setFocus();
        QTest::keyClick(w.DescriptionInput, Qt::Key_Home, Qt::ControlModifier);
        QTest::keyClicks(w.DescriptionInput, QStringLiteral("EDIT "));
        QTest::keyClick(w.DescriptionInput, Qt::Key_Return);
        // At the end of "line 2": a new line.
        QTextCursor cursor = w.DescriptionInput->textCursor();
        cursor.setPosition(w.DescriptionInput->document()->findBlockByNumber(3).position() + 6);
        w.DescriptionInput->setTextCursor(cursor);
        QTest::keyClick(w.DescriptionInput, Qt::Key_Return);
        QTest::keyClicks(w.DescriptionInput, QStringLiteral("X"));
        w.SaveButton->click();

        QString expected = description;
        expected.insert(expected.indexOf(QStringLiteral("line 2")) + 6, lineEnd + u'X');
        expected.prepend(QStringLiteral("EDIT ") + lineEnd);
        QCOMPARE(w.CredentialInstance->find_password(id).description, expected);
        QVERIFY(!w.form_status_changed());
        w.load_record(id);
        QApplication::processEvents();
        QVERIFY(!w.form_status_changed());
    }

    // A 100,000-character title is drawn cut to the form, its copy button beside it; the
    // label keeps the whole title, which the copy button copies.
    void longTitleIsCutToTheForm()
    {
        test::MainWindowEnvironment env;
        PasswordsWindow &w = *env.openSettled();
        const QString title = QStringLiteral("Start") + QString(100'000, u'W');
        const SavePasswordResult saved = w.CredentialInstance->save_password(
            -1, title, QStringLiteral("[]"), QString(), -1, -1, std::nullopt, -1, std::nullopt);
        QVERIFY(saved.success);
        w.load_record(saved.id);
        QCOMPARE(w.TitleLabel->text(), title);
        const QString shown = w.TitleLabel->shownText();
        QVERIFY(shown.startsWith(QStringLiteral("StartW")));
        QVERIFY(shown.endsWith(QChar(0x2026)));
        QVERIFY(w.TitleLabel->fontMetrics().horizontalAdvance(shown) <= w.TitleLabel->contentsRect().width());
        const int formRight = w.canvas()->width() - 20;
        QCOMPARE(w.TitleCopyButton->x(), w.TitleLabel->geometry().right() + 1);
        QVERIFY(w.TitleCopyButton->geometry().right() < formRight);

        // A short title is drawn whole.
        w.load_record(1);
        QCOMPARE(w.TitleLabel->shownText(), QStringLiteral("Bank"));
    }
};

OSTRELLE_REGISTER_TEST(FormTextsTest)

#include "tst_form_texts.moc"
