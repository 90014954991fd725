/*
 * Drives the import sheet through its widgets, found by object name, and checks what each step
 * shows, enables and writes. The steps run in one order: type the key, read a file, optionally
 * edit and check it, type the master password, check the database, import. A step's button stays
 * disabled until the step before it has passed, so openSheet, sheetThatRead and checkedSheet build
 * on one another. Dialog answers are set before the press that opens the dialog, and a test that
 * reaches the database creates its store before the check. The tests share one temporary folder,
 * but each gets a new parent window.
 */
#include "app/pictures.h"
#include "hostile_files.h"
#include "widgets/design_controls.h"
#include "transfer/export_import.h"
#include "transfer/import_document.h"
#include "transfer/import_window.h"
#include "transfer/shown_text.h"
#include "transfer_window_support.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace ostrelle;
using test::control;

namespace {

// Compares cache keys, not pixels: two pixmaps have the same key only when they share the same
// data. A canvas given a separately loaded copy of the same picture would count as showing
// something else.
bool shows(const ImportWindow *sheet, const char *mark, const QPixmap &picture)
{
    return control<PictureCanvas>(sheet, mark)->backdrop().cacheKey() == picture.cacheKey();
}

// Looks the control up as a plain QWidget, so one helper serves buttons and input fields alike.
// isEnabled() is also false when a parent is disabled.
bool enabled(const ImportWindow *sheet, const char *name)
{
    return control<QWidget>(sheet, name)->isEnabled();
}

// Tries the widget kinds in turn, because findChild matches on type as well as name and gives null
// for a label name asked for as a text area. The line edit comes last and goes through control().
QString text(const ImportWindow *sheet, const char *name)
{
    if (auto *label = sheet->findChild<QLabel *>(QLatin1String(name)))
        return label->text();
    if (auto *area = sheet->findChild<QPlainTextEdit *>(QLatin1String(name)))
        return area->toPlainText();
    return control<QLineEdit>(sheet, name)->text();
}

// setText replaces the whole content and emits textChanged, but not textEdited, so it exercises
// only what the sheet does on textChanged. An empty string clears the field.
void type(ImportWindow *sheet, const char *field, const QString &text)
{
    control<QLineEdit>(sheet, field)->setText(text);
}

// click() does nothing on a disabled button and reports nothing either. A press that came too
// early therefore shows up only in the checks that follow it.
void press(ImportWindow *sheet, const char *button)
{
    control<QPushButton>(sheet, button)->click();
}

// The three counts and the two result lines.
QStringList countsAndResults(const ImportWindow *sheet)
{
    // The order is fixed and the expected lists rely on it: passwords in the store, records to
    // update, records to create, then the records line and the folders line. The first number
    // counts the database, not the document: an empty store and a document of 3 records give 0, 0,
    // 3.
    QStringList texts;
    for (const char *name : {"PasswordsCoundLabel", "WillUpdateCoundLabel", "WillCreateCoundLabel",
                             "ImportMessageLabel", "FolderImportMessageLabel"})
        texts << text(sheet, name);
    return texts;
}

// A window that counts the folder view rebuilds that the import asks of it.
class CountingHost : public QObject, public ImportHost {
public:
    // Counts calls and rebuilds nothing, so a test can tell one rebuild from none or from two.
    // Being a QObject lets the sheet's pointer to it turn null when it is destroyed.
    void refresh_folder_view() override { ++refreshes; }
    int refreshes = 0;
};

} // namespace

// The import sheet: the key, reading and opening the file, editing and checking the document,
// the database check and the import.
class ImportWindowTest : public QObject {
    Q_OBJECT

    std::unique_ptr<QWidget> m_window;
    // Lives as long as the test object, so files written by one test are still there for the next.
    // That is why fileWith numbers its files and fileNotRead removes its own.
    QTemporaryDir m_files;

    // The name has to match the file that init copies from the export-basic fixture.
    QString exportFile() const { return m_files.filePath(QStringLiteral("passwords-2026-12-16.ostx")); }

    // A file in the test's folder holding `content`.
    QString fileWith(const QByteArray &content)
    {
        // Static, so the number keeps rising across tests and data rows and no call overwrites the
        // file of an earlier one.
        static int count = 0;
        const QString path = m_files.filePath(QStringLiteral("file-%1.ostx").arg(++count));
        QFile file(path);
        // A short write counts as a failure too. The empty path returned then acts like a
        // cancelled dialog, so the caller's checks fail instead of running on half a file.
        if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
            return {};
        // The QFile destructor closes the file on return, which flushes buffered bytes to disk
        // before the sheet reads them.
        return path;
    }

    ImportWindow *openSheet()
    {
        // The parent window owns the sheet, so one left open by a failed check is deleted along
        // with m_window in cleanup.
        auto *sheet = new ImportWindow(m_window.get());
        sheet->open();
        return sheet;
    }

    // A sheet that has read `path` with `key`.
    ImportWindow *sheetThatRead(test::AnsweredTransferDialogs &dialogs, const QString &path,
                                const QString &key = test::exportFixtureKey)
    {
        // The key goes in first because ReadFileButton is disabled while the key is empty. The
        // path is stored before the press because the dialog asks for it during the click. An
        // empty path stands for a cancelled dialog.
        ImportWindow *sheet = openSheet();
        type(sheet, "EncryptionKeyInput", key);
        dialogs.openAnswers = {path};
        press(sheet, "ReadFileButton");
        return sheet;
    }

    // A sheet whose database check of the export fixture passed with `masterPassword`.
    ImportWindow *checkedSheet(test::AnsweredTransferDialogs &dialogs, const QString &masterPassword)
    {
        // Does not verify that the check passed; callers do that through the counts or
        // CredentialsInstance. The store that `masterPassword` belongs to must already exist when
        // this is called.
        ImportWindow *sheet = sheetThatRead(dialogs, exportFile());
        type(sheet, "MasterPasswordInput", masterPassword);
        press(sheet, "CheckDatabaseButton");
        return sheet;
    }

private slots:
    // Qt Test runs this before each test function and each data row, so every row starts with a
    // new window and a fresh copy of the fixture.
    void init()
    {
        QVERIFY(test::copyFixture(QStringLiteral("export-basic"), m_files.path()));
        m_window = std::make_unique<QWidget>();
        m_window->show();
    }

    // QVERIFY and QCOMPARE return from the test on failure, so a sheet may still be open here;
    // resetting the window deletes it. Deletions asked for with deleteLater wait for an event
    // loop, so they are delivered by hand to keep them from running into the next test.
    void cleanup()
    {
        m_window.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Fixes the starting state: the focus is in the key field, every later step is disabled, the
    // marks are grey and the counts are unknown. One character is enough to enable reading, and
    // clearing the field disables it again.
    void openedSheetWaitsForTheKey()
    {
        ImportWindow *sheet = openSheet();
        QCOMPARE(sheet->windowTitle(), QStringLiteral("Import"));
        QCOMPARE(sheet->size(), QSize(600, 552));
        QCOMPARE(sheet->windowModality(), Qt::WindowModal);
        QCOMPARE(sheet->focusWidget(), control<QWidget>(sheet, "EncryptionKeyInput"));
        QVERIFY(control<QPlainTextEdit>(sheet, "ResultTextArea")->isReadOnly());
        for (const char *name : {"ReadFileButton", "MasterPasswordInput", "CheckDatabaseButton", "ImportButton",
                                 "EditJsonButton", "CheckJsonInputButton"})
            QVERIFY2(!enabled(sheet, name), name);
        for (const char *mark : {"CheckCircleFileImportCanva", "CheckCircleDatabaseCanva", "CheckCircleImportCanva"})
            QVERIFY2(shows(sheet, mark, pictures::minus_circle_disabled_30x30()), mark);
        QCOMPARE(countsAndResults(sheet), (QStringList{"?", "?", "?", "-", "-"}));

        type(sheet, "EncryptionKeyInput", QStringLiteral("k"));
        QVERIFY(enabled(sheet, "ReadFileButton"));
        type(sheet, "EncryptionKeyInput", QString());
        QVERIFY(!enabled(sheet, "ReadFileButton"));

        // The text area keeps its distance to all four edges.
        sheet->resize(700, 600);
        // The sheet grew from 600x552 to 700x600. With 0 left, 132 above, 0 right and 225 below
        // kept, the area gets 700 wide and 600 - 132 - 225 = 243 high; at the opening size it was
        // 195 high.
        QCOMPARE(control<QWidget>(sheet, "ResultTextArea")->geometry(), QRect(0, 132, 700, 243));
        sheet->close();
    }

    // What a file opens to decides what the sheet offers next; the records result line says
    // what went wrong.
    void readingAFile_data()
    {
        // `editable` and `passed` are separate because a document can be open for repair without
        // having passed. `messages` holds what message boxes said, `resultLine` what the sheet
        // itself says; a refused row uses one of the two, not both.
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("editable");
        QTest::addColumn<bool>("passed");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<QString>("resultLine");

        const QString key = test::exportFixtureKey;
        const QByteArray exportFile = test::exportFixtureFile();
        const QString document = *transfer::indentedDocument(test::exportFixtureDocument());
        // Four rows expect this one text: a wrong key, a changed byte, a file cut in half and one
        // too short. The user is not told which of them it was.
        const QString noKey = QStringLiteral("This key does not open the file, or the file is damaged.");
        const QString noExportFile = QStringLiteral("This is not an export file.");
        const QString noDocument = QStringLiteral("This is not an export document.");
        // Encrypts with the right key, so these rows get past opening the file and test only what
        // is made of the text inside.
        const auto sealed = [&key](const QByteArray &text) { return transfer::ExportImport::encrypt(key, text); };
        QTest::newRow("the export") << exportFile << key << document << true << true << QStringList() << "-";
        // Lower-casing must really alter the key for this row to mean anything, so the fixture key
        // has to contain a capital letter.
        QTest::newRow("a wrong key") << exportFile << key.toLower() << QString() << false << false << QStringList()
                                     << noKey;
        // Picks the new byte by looking at the old one, 'B' for 'A' and 'A' for anything else, so
        // the file is certain to differ whatever stands at index 100.
        QTest::newRow("a changed byte") << QByteArray(exportFile).replace(100, 1, exportFile.at(100) == 'A' ? "B" : "A")
                                        << key << QString() << false << false << QStringList() << noKey;
        QTest::newRow("cut off") << exportFile.left(exportFile.size() / 2) << key << QString() << false << false
                                 << QStringList() << noKey;
        QTest::newRow("too short for an envelope") << QByteArray("QUJD\n") << key << QString() << false << false
                                                   << QStringList() << noKey;
        QTest::newRow("an empty file") << QByteArray() << key << QString() << false << false << QStringList()
                                       << QStringLiteral("The file is empty.");
        QTest::newRow("only line ends") << QByteArray("\n\r\n") << key << QString() << false << false
                                        << QStringList() << QStringLiteral("The file is empty.");
        // Content that does not look like an export file at all gets its own message, so the user
        // does not go looking for another key.
        QTest::newRow("the document unsealed") << test::exportFixtureDocument() << key << QString() << false << false
                                               << QStringList() << noExportFile;
        QTest::newRow("random bytes") << QByteArray::fromHex("00ff13e2c4a1b27f8e9d") << key << QString() << false
                                      << false << QStringList() << noExportFile;
        // The file opened, so its text is shown even though it is no document. Editing stays
        // closed, unlike for the JSON objects further down, which can be repaired.
        QTest::newRow("another text sealed") << sealed("a note") << key << QStringLiteral("a note") << false << false
                                             << QStringList() << noDocument;
        QTest::newRow("an empty text sealed") << sealed("") << key << QString() << false << false << QStringList()
                                              << noDocument;
        // The outer value decides: a list is refused even though the object inside it has a
        // "passwords" member.
        QTest::newRow("a list sealed") << sealed(R"([{"passwords":[]}])") << key << R"([{"passwords":[]}])" << false
                                       << false << QStringList() << noDocument;
        // Another program's document, its properties nested one level deeper than this one
        // reads them.
        const QByteArray deep = R"({"passwords":[{"title":"a","description":"","properties":)"
            + QByteArray(kMaxJsonDepth + 1, '[') + QByteArray(kMaxJsonDepth + 1, ']')
            + R"(,"folder_id":0,"remote_id":0,"synced_at":"","position":0}],"folders":[]})";
        QTest::newRow("a document nested too deep")
            << sealed(deep) << key << QString::fromLatin1(deep) << false << false << QStringList()
            << QStringLiteral("This document is nested more than 67 levels deep.");
        const QByteArray noFolders = R"({"passwords":[]})";
        // A missing top-level key is reported in a message box and leaves the result line at "-".
        // A key of the wrong kind, as in the next row, does the reverse. Both leave the document
        // open for editing.
        QTest::newRow("a document without folders")
            << sealed(noFolders) << key << *transfer::indentedDocument(noFolders) << true << false
            << QStringList{QStringLiteral("missing key: folders")} << "-";
        const QByteArray passwordsObject = R"({"passwords":{},"folders":[]})";
        QTest::newRow("passwords an object")
            << sealed(passwordsObject) << key << *transfer::indentedDocument(passwordsObject) << true << false
            << QStringList() << QStringLiteral("This is not an export document: \"passwords\" is not a list.");
        // Members another program added are shown and pass the check.
        QByteArray wide = R"({"passwords":[{"title":"a","description":"","properties":[],"folder_id":0,)"
                          R"("remote_id":0,"synced_at":"","position":0)";
        // The record already has seven members, title to position, so ten more make the 17 in the
        // row's name. The string is left open above so that they can be appended before the
        // closing brackets.
        for (int member = 0; member < 10; ++member)
            wide += ",\"x" + QByteArray::number(member) + "\":0";
        wide += "}],\"folders\":[]}";
        QTest::newRow("a record of 17 members")
            << sealed(wide) << key << *transfer::indentedDocument(wide) << true << true << QStringList() << "-";
        const QByteArray folderList = R"({"passwords":[],"folders":[[]]})";
        // Positions in messages count from 1, so the list at index 0 is called folder 1.
        QTest::newRow("a folder that is a list")
            << sealed(folderList) << key << *transfer::indentedDocument(folderList) << true << false << QStringList()
            << QStringLiteral("This is not an export document: folder 1 is not an object.");
    }

    void readingAFile()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, key);
        QFETCH(QString, shown);
        QFETCH(bool, editable);
        QFETCH(bool, passed);
        QFETCH(QStringList, messages);
        QFETCH(QString, resultLine);
        test::AnsweredTransferDialogs dialogs;
        ImportWindow *sheet = sheetThatRead(dialogs, fileWith(content), key);

        QCOMPARE(text(sheet, "ResultTextArea"), shown);
        QCOMPARE(enabled(sheet, "EditJsonButton"), editable);
        QCOMPARE(dialogs.boxes.messages, messages);
        // Once a file has passed, the key and the read button lock and the master password opens;
        // after a refusal it is the other way round, so another key or file can be tried on the
        // same sheet.
        QCOMPARE(enabled(sheet, "EncryptionKeyInput"), !passed);
        QCOMPARE(enabled(sheet, "ReadFileButton"), !passed);
        QCOMPARE(enabled(sheet, "MasterPasswordInput"), passed);
        QCOMPARE(shows(sheet, "CheckCircleFileImportCanva", pictures::checkcircle()), passed);
        QCOMPARE(text(sheet, "ImportMessageLabel"), resultLine);
        QCOMPARE(text(sheet, "FolderImportMessageLabel"), QStringLiteral("-"));
        sheet->close();
    }

    // The result line tells of the last read only: a wrong key, then the right one; and a
    // document of the wrong kind, repaired by editing.
    void resultLineFollowsTheLastStep()
    {
        test::AnsweredTransferDialogs dialogs;
        const QString file = fileWith(test::exportFixtureFile());
        ImportWindow *sheet = sheetThatRead(dialogs, file, QStringLiteral("wrong"));
        QCOMPARE(text(sheet, "ImportMessageLabel"),
                 QStringLiteral("This key does not open the file, or the file is damaged."));
        type(sheet, "EncryptionKeyInput", test::exportFixtureKey);
        dialogs.openAnswers = {file};
        press(sheet, "ReadFileButton");
        QCOMPARE(text(sheet, "ImportMessageLabel"), QStringLiteral("-"));
        sheet->close();

        // The first sheet has passed and its read button is locked, so the second case needs a new
        // one.
        sheet = sheetThatRead(dialogs, fileWith(transfer::ExportImport::encrypt(
                                           test::exportFixtureKey, R"({"passwords":[],"folders":{}})")));
        QCOMPARE(text(sheet, "ImportMessageLabel"),
                 QStringLiteral("This is not an export document: \"folders\" is not a list."));
        press(sheet, "EditJsonButton");
        // setPlainText works on a read-only area too. Pressing Edit first matters because it is
        // what enables CheckJsonInputButton; without it the next press would do nothing.
        control<QPlainTextEdit>(sheet, "ResultTextArea")->setPlainText(R"({"passwords":[],"folders":[]})");
        press(sheet, "CheckJsonInputButton");
        QCOMPARE(text(sheet, "ImportMessageLabel"), QStringLiteral("-"));
        QVERIFY(enabled(sheet, "MasterPasswordInput"));
        QVERIFY(dialogs.boxes.messages.isEmpty());
        sheet->close();
    }

    // However long its text, a result line keeps its right edge, stays clear of the Close
    // button, and shows its text whole or visibly elided with the whole text as its tool tip.
    void resultLineShowsItsTextWholeOrElided_data()
    {
        QTest::addColumn<QByteArray>("document");
        QTest::addColumn<QSize>("sheetSize");
        // Here "properties" is an object instead of a list. The fault sits inside a record, so its
        // description is longer than that of the short row.
        const QByteArray properties = R"({"passwords":[{"title":"t","description":"","properties":{},"folder_id":0,)"
                                      R"("remote_id":0,"synced_at":"","position":0}],"folders":[]})";
        QTest::newRow("a short message") << QByteArray(R"({"passwords":{},"folders":[]})") << QSize(600, 552);
        QTest::newRow("a long message") << properties << QSize(600, 552);
        QTest::newRow("a long message, narrow sheet") << properties << QSize(420, 552);
        QTest::newRow("a long message, wide sheet") << properties << QSize(900, 552);
    }

    void resultLineShowsItsTextWholeOrElided()
    {
        QFETCH(QByteArray, document);
        QFETCH(QSize, sheetSize);
        test::AnsweredTransferDialogs dialogs;
        ImportWindow *sheet =
            sheetThatRead(dialogs, fileWith(transfer::ExportImport::encrypt(test::exportFixtureKey, document)));
        sheet->resize(sheetSize);
        const auto *line = control<QLabel>(sheet, "ImportMessageLabel");
        // Takes the expected wording from the checker itself, so this test depends on the layout
        // of the line and not on the exact text. The next check makes sure the document really is
        // refused.
        const QString whole = transfer::checkDocument(QString::fromUtf8(document)).wrongKind;
        QVERIFY(!whole.isEmpty());
        const QString message = QStringLiteral("This is not an export document: %1.").arg(whole);

        // QRect::right() is the last column inside the label, so a sheet 600 wide gives 571 and
        // leaves 28 free columns beside it.
        QCOMPARE(line->geometry().right(), sheetSize.width() - 29);
        QVERIFY(line->width() >= 341);
        const int closeRight = control<QWidget>(sheet, "PushButton1")->geometry().right();
        // The label never gets narrower than 341, so it can stay clear of the Close button only
        // where that much room is left. In the sheet 420 wide the right edge is 391, which is
        // roomy only if the button ends before 50; otherwise an overlap is accepted.
        const bool roomy = sheetSize.width() - 29 - closeRight > 341;
        if (roomy)
            QVERIFY(line->geometry().left() > closeRight);
        QVERIFY(line->fontMetrics().horizontalAdvance(line->text()) <= line->width());
        if (line->text() == message) {
            QVERIFY(line->toolTip().isEmpty());
        } else {
            QVERIFY2(line->text().endsWith(QChar(0x2026)), qPrintable(line->text()));
            // chopped(1) takes off the ellipsis; what remains must be the beginning of the
            // message, so text is lost at the end only.
            QVERIFY(message.startsWith(line->text().chopped(1)));
            QCOMPARE(line->toolTip(), message);
        }
        sheet->close();
    }

    // A document too large to show whole is shown in part with a note; it passes its check and
    // is imported whole, but cannot be edited here.
    void largeDocumentIsShownInPart()
    {
        Json document = parseJson(test::exportFixtureDocument());
        // Derived from the limit, so the value stays 5,000 characters over it if the limit
        // changes. The texts expected below spell out 10,000 and would have to change too.
        const qsizetype length = transfer::ShowLimits().lineLength + 5000;
        document["passwords"][0]["properties"][1]["value"] = std::string(size_t(length), 'p');
        test::BuiltStore empty;
        QVERIFY(empty.isBuilt());
        test::AnsweredTransferDialogs dialogs;
        ImportWindow *sheet =
            sheetThatRead(dialogs, fileWith(transfer::ExportImport::encrypt(test::exportFixtureKey, compactJson(document))));

        const QString shown = text(sheet, "ResultTextArea");
        QVERIFY2(shown.startsWith(QStringLiteral("[Too large to show whole: lines cut after 10,000 characters. The whole "
                                                 "document is checked and imported; it cannot be edited here.]\n{")),
                 qPrintable(shown.left(200)));
        // The cut line also holds the indentation, the member's name and the quotes, so slightly
        // more than 5,000 characters are left out. The pattern leaves the last two digits open for
        // that.
        QVERIFY(shown.contains(QRegularExpression(QStringLiteral("\"pp+ \u2026 \\[5,0\\d\\d more characters\\]\n"))));
        QVERIFY(shown.size() < length);
        // The parsed document is complete although the area shows only a part, so the import
        // cannot be working from the visible text.
        QVERIFY(sheet->ParsedJson() == document);
        QVERIFY(enabled(sheet, "MasterPasswordInput"));
        QVERIFY(shows(sheet, "CheckCircleFileImportCanva", pictures::checkcircle()));

        press(sheet, "EditJsonButton");
        QCOMPARE(dialogs.boxes.messages, QStringList{QStringLiteral("This document is too large to be edited here.")});
        QVERIFY(control<QPlainTextEdit>(sheet, "ResultTextArea")->isReadOnly());
        QVERIFY(enabled(sheet, "MasterPasswordInput"));
        QVERIFY(shows(sheet, "CheckCircleFileImportCanva", pictures::checkcircle()));

        type(sheet, "MasterPasswordInput", empty.spec().masterPassword);
        press(sheet, "CheckDatabaseButton");
        press(sheet, "ImportButton");
        QCOMPARE(text(sheet, "ImportMessageLabel"), QStringLiteral("3 records created, 0 records updated, 0 records failed"));
        // Still the one message from the refused edit: neither the check nor the import added
        // another.
        QCOMPARE(dialogs.boxes.messages.size(), 1);
        sheet->close();
    }

    // Characters that a text area gives back changed reach the import unchanged, also after
    // editing.
    void charactersTheTextAreaChangesSurvive()
    {
        Json document = parseJson(test::exportFixtureDocument());
        const std::string title = QStringLiteral("a\u00A0b\u2028c\u2029d\uFDD0e\uFDD1").toStdString();
        document["passwords"][0]["title"] = title;
        document["folders"][0]["description"] = title;
        test::AnsweredTransferDialogs dialogs;
        ImportWindow *sheet =
            sheetThatRead(dialogs, fileWith(transfer::ExportImport::encrypt(test::exportFixtureKey, compactJson(document))));
        QVERIFY(enabled(sheet, "MasterPasswordInput"));
        QVERIFY(sheet->ParsedJson() == document);
        // Edit and Check with no change in between force the document to be taken from the text
        // area again, the step where those characters could get lost.
        press(sheet, "EditJsonButton");
        press(sheet, "CheckJsonInputButton");
        QVERIFY(dialogs.boxes.messages.isEmpty());
        QVERIFY(enabled(sheet, "MasterPasswordInput"));
        QVERIFY(sheet->ParsedJson() == document);
        sheet->close();
    }

    void fileNotRead_data()
    {
        QTest::addColumn<bool>("fifo");
        QTest::addColumn<QString>("reason");
        QTest::newRow("missing") << false << QStringLiteral("could not be read");
        // Picked in the dialog, a FIFO must not wait for a writer.
        QTest::newRow("FIFO") << true << QStringLiteral("is not a regular file");
    }

    // A cancelled dialog changes nothing; a file that cannot be read says so and changes nothing.
    void fileNotRead()
    {
        QFETCH(bool, fifo);
        QFETCH(QString, reason);
        const QString path = m_files.filePath(QStringLiteral("gone.ostx"));
        // Clears the path so that the missing row really finds nothing there and the FIFO can be
        // created.
        QFile::remove(path);
        if (fifo)
            QVERIFY(test::makeHostileFile(test::HostileFile::Fifo, path));
        test::AnsweredTransferDialogs dialogs;
        // The empty answer cancels the first dialog. That it left no message is proved further
        // down, where the second press brings the total to just one.
        ImportWindow *sheet = sheetThatRead(dialogs, QString());
        QCOMPARE(dialogs.opened, 1);
        dialogs.openAnswers = {path};
        press(sheet, "ReadFileButton");
        QCOMPARE(dialogs.boxes.messages.size(), 1);
        QVERIFY(dialogs.boxes.messages.first().contains(reason));
        QVERIFY(text(sheet, "ResultTextArea").isEmpty());
        QVERIFY(enabled(sheet, "ReadFileButton"));
        sheet->close();
        QFile::remove(path);
    }

    // The master password closes the way to editing; Edit reopens the check, which passes again
    // once typed quotes are repaired.
    void editingAndCheckingAgain()
    {
        test::AnsweredTransferDialogs dialogs;
        ImportWindow *sheet = sheetThatRead(dialogs, exportFile());
        // While a master password is typed, the document must stay as it was checked, so both edit
        // buttons are disabled. Clearing the field gives the way back.
        type(sheet, "MasterPasswordInput", QStringLiteral("m"));
        QVERIFY(enabled(sheet, "CheckDatabaseButton"));
        QVERIFY(!enabled(sheet, "EditJsonButton"));
        QVERIFY(!enabled(sheet, "CheckJsonInputButton"));
        type(sheet, "MasterPasswordInput", QString());
        QVERIFY(!enabled(sheet, "CheckDatabaseButton"));
        QVERIFY(enabled(sheet, "EditJsonButton"));

        press(sheet, "EditJsonButton");
        auto *area = control<QPlainTextEdit>(sheet, "ResultTextArea");
        QVERIFY(!area->isReadOnly());
        QVERIFY(enabled(sheet, "CheckJsonInputButton"));
        QVERIFY(!enabled(sheet, "MasterPasswordInput"));
        // Opening the text for editing withdraws the earlier pass: the mark turns grey and the
        // master password stays locked until the text is checked again.
        QVERIFY(shows(sheet, "CheckCircleFileImportCanva", pictures::minus_circle_disabled_30x30()));

        area->setPlainText(QStringLiteral("not a document"));
        press(sheet, "CheckJsonInputButton");
        // Text that is not JSON at all is reported as lacking both keys, and the area stays open
        // for correction.
        QCOMPARE(dialogs.boxes.messages, QStringList{QStringLiteral("missing key: passwords, folders")});
        QVERIFY(!area->isReadOnly());
        QVERIFY(!enabled(sheet, "MasterPasswordInput"));

        area->setPlainText(QStringLiteral("{\u201Cpasswords\u201D: [], \u201Cfolders\u201D: []}"));
        press(sheet, "CheckJsonInputButton");
        // The repaired text is written back to the area, so the user sees what was accepted: the
        // curly quotes have become straight ones.
        QCOMPARE(area->toPlainText(), QStringLiteral("{\"passwords\": [], \"folders\": []}"));
        QCOMPARE(dialogs.boxes.messages.size(), 1);
        QVERIFY(area->isReadOnly());
        QVERIFY(!enabled(sheet, "CheckJsonInputButton"));
        QVERIFY(enabled(sheet, "MasterPasswordInput"));
        QCOMPARE(sheet->focusWidget(), control<QWidget>(sheet, "MasterPasswordInput"));
        QVERIFY(shows(sheet, "CheckCircleFileImportCanva", pictures::checkcircle()));
        sheet->close();
    }

    // A failed check leaves the sheet as it was: a wrong password, or an entry the import would
    // refuse (found before any unlock).
    void checkRefused_data()
    {
        QTest::addColumn<QByteArray>("document");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("message");
        QTest::newRow("wrong password") << test::exportFixtureDocument() << QStringLiteral("wrong")
                                        << QStringLiteral("Authentication failed");
        QByteArray badDate = test::exportFixtureDocument();
        // Changes every empty synced_at in the fixture; the message names the first one, record 1.
        // The row uses the right password, so only the date can be the cause.
        badDate.replace(R"("synced_at":"")", R"("synced_at":"yesterday")");
        QTest::newRow("a bad date") << badDate << test::storeBasicMasterPassword()
                                    << QStringLiteral("The document cannot be imported: record 1 (id 1): ");
    }

    void checkRefused()
    {
        QFETCH(QByteArray, document);
        QFETCH(QString, password);
        QFETCH(QString, message);
        test::StoreBasic basic;
        QVERIFY(basic.isOpen());
        test::AnsweredTransferDialogs dialogs;
        ImportWindow *sheet =
            sheetThatRead(dialogs, fileWith(transfer::ExportImport::encrypt(test::exportFixtureKey, document)));
        type(sheet, "MasterPasswordInput", password);
        press(sheet, "CheckDatabaseButton");
        QCOMPARE(dialogs.boxes.messages.size(), 1);
        // Compares the beginning only, because the bad date row's message goes on with the reason.
        QVERIFY2(dialogs.boxes.messages.first().startsWith(message), qPrintable(dialogs.boxes.messages.first()));
        // No credentials may be kept after a refusal, even when the password was right and only
        // the document was at fault.
        QVERIFY(!sheet->CredentialsInstance);
        QVERIFY(enabled(sheet, "MasterPasswordInput"));
        QVERIFY(enabled(sheet, "CheckDatabaseButton"));
        QVERIFY(!enabled(sheet, "ImportButton"));
        QCOMPARE(countsAndResults(sheet), (QStringList{"?", "?", "?", "-", "-"}));
        QVERIFY(shows(sheet, "CheckCircleDatabaseCanva", pictures::minus_circle_disabled_30x30()));
        sheet->close();
    }

    // Into the store the document came from: every record updated, after a confirmation that
    // may be declined first.
    void importIntoTheSameStore()
    {
        test::StoreBasic basic;
        QVERIFY(basic.isOpen());
        test::AnsweredTransferDialogs dialogs;
        ImportWindow *sheet = checkedSheet(dialogs, test::storeBasicMasterPassword());
        QVERIFY(sheet->CredentialsInstance);
        QCOMPARE(countsAndResults(sheet), (QStringList{"3", "3", "0", "-", "-"}));
        QVERIFY(shows(sheet, "CheckCircleDatabaseCanva", pictures::checkcircle()));
        QVERIFY(!enabled(sheet, "MasterPasswordInput"));
        QVERIFY(!enabled(sheet, "CheckDatabaseButton"));
        QVERIFY(enabled(sheet, "ImportButton"));

        const QStringList before = test::tableContents(basic.db());
        // The dialogs decline confirmations unless built with true, so this press is the refused
        // one. The tables must be unchanged and the button still enabled for the second press.
        press(sheet, "ImportButton");
        QCOMPARE(dialogs.boxes.confirmations.size(), 1);
        QCOMPARE(dialogs.boxes.confirmations.first().actionCaption, QStringLiteral("OK"));
        QCOMPARE(dialogs.boxes.confirmations.first().text, QStringLiteral("Yes"));
        QCOMPARE(dialogs.boxes.confirmations.first().explanation, QStringLiteral("Are You sure?"));
        QCOMPARE(test::tableContents(basic.db()), before);
        QVERIFY(enabled(sheet, "ImportButton"));

        platform::Dialogs::setConfirmHook([](const QString &, const QString &, const QString &) { return true; });
        press(sheet, "ImportButton");
        QCOMPARE(countsAndResults(sheet),
                 (QStringList{"3", "3", "0", "0 records created, 3 records updated, 0 records failed",
                              "0 folders created, 3 folders updated, 0 folders failed"}));
        // A finished import disables its own button, so the same sheet cannot run it twice.
        QVERIFY(!enabled(sheet, "ImportButton"));
        QVERIFY(shows(sheet, "CheckCircleImportCanva", pictures::checkcircle()));
        QVERIFY(dialogs.boxes.messages.isEmpty());
        sheet->close();
    }

    // The document is parsed once, when the file is read: the check and the import work on
    // that reading. An edit is parsed again when it is checked.
    void documentIsParsedOnce()
    {
        test::BuiltStore empty;
        QVERIFY(empty.isBuilt());
        test::AnsweredTransferDialogs dialogs;
        // The counter is cumulative and other tests raise it too, so only differences from this
        // value are compared.
        const std::size_t before = transfer::documentParses();
        ImportWindow *sheet = sheetThatRead(dialogs, exportFile());
        type(sheet, "MasterPasswordInput", empty.spec().masterPassword);
        press(sheet, "CheckDatabaseButton");
        press(sheet, "ImportButton");
        QCOMPARE(text(sheet, "ImportMessageLabel"), QStringLiteral("3 records created, 0 records updated, 0 records failed"));
        QCOMPARE(transfer::documentParses() - before, std::size_t(1));
        sheet->close();

        sheet = sheetThatRead(dialogs, exportFile());
        press(sheet, "EditJsonButton");
        press(sheet, "CheckJsonInputButton");
        type(sheet, "MasterPasswordInput", empty.spec().masterPassword);
        press(sheet, "CheckDatabaseButton");
        QVERIFY(enabled(sheet, "ImportButton"));
        // One parse for the first sheet, one for reading the file again, and one for checking the
        // edit make 3. Neither database check adds any.
        QCOMPARE(transfer::documentParses() - before, std::size_t(3));
        sheet->close();
    }

    // Into an empty store: nothing to confirm, everything added.
    void importIntoAnEmptyStore()
    {
        test::BuiltStore empty;
        QVERIFY(empty.isBuilt());
        test::AnsweredTransferDialogs dialogs;
        ImportWindow *sheet = checkedSheet(dialogs, empty.spec().masterPassword);
        QCOMPARE(countsAndResults(sheet), (QStringList{"0", "0", "3", "-", "-"}));
        press(sheet, "ImportButton");
        QVERIFY(dialogs.boxes.confirmations.isEmpty());
        // The three counts stay as the database check found them: the first is still 0 although
        // the store now holds 3 passwords. The result lines tell what was done.
        QCOMPARE(countsAndResults(sheet),
                 (QStringList{"0", "0", "3", "3 records created, 0 records updated, 0 records failed",
                              "3 folders created, 0 folders updated, 0 folders failed"}));
        QCOMPARE(empty.unlock()->passwords_count(), 3);
        sheet->close();
    }

    // Once the import has written, the window the sheet was opened over rebuilds its folder
    // view; nothing else asks for a rebuild, and a window that is gone by then is left alone.
    void importRebuildsTheWindowsFolderView_data()
    {
        QTest::addColumn<bool>("confirm");
        QTest::addColumn<bool>("mergeFails");
        QTest::addColumn<bool>("windowGone");
        QTest::addColumn<bool>("imported");
        QTest::addColumn<int>("refreshes");
        QTest::newRow("imported") << true << false << false << true << 1;
        QTest::newRow("declined") << false << false << false << false << 0;
        QTest::newRow("merge failed") << true << true << false << false << 0;
        // The import still succeeds here; only the rebuild is skipped, as there is no window left
        // to ask.
        QTest::newRow("window gone") << true << false << true << true << 0;
    }

    void importRebuildsTheWindowsFolderView()
    {
        QFETCH(bool, confirm);
        QFETCH(bool, mergeFails);
        QFETCH(bool, windowGone);
        QFETCH(bool, imported);
        QFETCH(int, refreshes);
        test::StoreBasic basic;
        QVERIFY(basic.isOpen());
        // The trigger makes SQLite abort any update of Folders. It fails the merge but not the
        // check before it, and the merge is reached only because this row confirms.
        if (mergeFails)
            basic.db().exec("CREATE TRIGGER refuse BEFORE UPDATE ON Folders BEGIN SELECT RAISE(ABORT, 'refused'); END;");
        test::AnsweredTransferDialogs dialogs(confirm);
        ImportWindow *sheet = checkedSheet(dialogs, test::storeBasicMasterPassword());
        auto window = std::make_unique<CountingHost>();
        sheet->PasswordsWindowInstance = window.get();
        QCOMPARE(sheet->PasswordsWindowInstance.data(), window.get());
        // Destroying the host must clear the sheet's pointer by itself; a plain pointer would
        // dangle and the import would call into freed memory.
        if (windowGone) {
            window.reset();
            QVERIFY(!sheet->PasswordsWindowInstance);
        }
        press(sheet, "ImportButton");
        // A disabled button is the sign of a completed import; declining or failing leaves it
        // enabled.
        QCOMPARE(!enabled(sheet, "ImportButton"), imported);
        QCOMPARE(window ? window->refreshes : 0, refreshes);
        sheet->close();
    }

    // A merge that fails writes nothing, says why and leaves the button for another try.
    void failedImportChangesNothing()
    {
        test::StoreBasic basic;
        QVERIFY(basic.isOpen());
        basic.db().exec("CREATE TRIGGER refuse BEFORE UPDATE ON Folders BEGIN SELECT RAISE(ABORT, 'refused'); END;");
        test::AnsweredTransferDialogs dialogs(true);
        ImportWindow *sheet = checkedSheet(dialogs, test::storeBasicMasterPassword());
        // Taken after the check and before the import. Equal contents afterwards show that the
        // refused folder update left no other part of the merge behind.
        const QStringList before = test::tableContents(basic.db());
        press(sheet, "ImportButton");
        QCOMPARE(dialogs.boxes.messages.size(), 1);
        QVERIFY2(dialogs.boxes.messages.first().startsWith(
                     QStringLiteral("The import could not be completed, so nothing was changed: ")),
                 qPrintable(dialogs.boxes.messages.first()));
        QCOMPARE(test::tableContents(basic.db()), before);
        QCOMPARE(countsAndResults(sheet), (QStringList{"3", "3", "0", "-", "-"}));
        QVERIFY(enabled(sheet, "ImportButton"));
        QVERIFY(shows(sheet, "CheckCircleImportCanva", pictures::minus_circle_disabled_30x30()));
        sheet->close();
    }
};

// The class has Q_OBJECT but is declared in a .cpp file, so its moc code is included below, after
// the full declaration that it needs.
OSTRELLE_REGISTER_TEST(ImportWindowTest)
#include "tst_import_window.moc"
