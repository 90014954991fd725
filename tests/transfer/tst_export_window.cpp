/*
 * Drives the export sheet through its own fields and buttons, with the save, message and print
 * dialogs answered and recorded by a test::AnsweredTransferDialogs. init() gives each case a new
 * store and parent window; the cases about the sheet open it with ExportWindow::openSheet(), act
 * on it and close it, and cleanup() checks that none is left. The dialogs object has to exist
 * before a button is pressed, since it supplies the answers and collects what is compared
 * afterwards. The written files share one temporary directory, so the cases use different file
 * names.
 */
#include "transfer/export_document.h"
#include "transfer/export_import.h"
#include "transfer/export_window.h"
#include "transfer/import_document.h"
#include "transfer_window_support.h"

#include <QFile>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace ostrelle;
using test::control;

// The export sheet: its key, the export through the file dialog, and the printed key.
class ExportWindowTest : public QObject {
    Q_OBJECT

    std::unique_ptr<test::StoreBasic> m_basic;
    // Parent of the sheets the cases open. cleanup() destroys it before m_basic, so the widgets
    // are gone before the store is.
    std::unique_ptr<QWidget> m_window;
    // Lives as long as the test object and is not renewed by init(), so a file written by one case
    // is still there for the next. A case that expects a file to be absent needs a name of its
    // own.
    QTemporaryDir m_files;

    // Reads the field at the time of the call, so a key that is needed after the sheet closes has
    // to be taken before.
    QString key(const ExportWindow *sheet) { return control<QLineEdit>(sheet, "EncryptionKeyInput")->text(); }

    void typePassword(ExportWindow *sheet, const QString &password)
    {
        control<QLineEdit>(sheet, "MasterPasswordInput")->setText(password);
    }

    // click() emits its signal before it returns, so the outcome can be compared on the line after
    // the call.
    void pressExport(ExportWindow *sheet) { control<QPushButton>(sheet, "ExportButton")->click(); }

private slots:
    // Qt Test calls this before each test function and again for each data row, so no row sees the
    // store changes of another.
    void init()
    {
        m_basic = std::make_unique<test::StoreBasic>();
        // When a check fails here, Qt Test skips the test function, so the cases may use the store
        // without testing it again.
        QVERIFY(m_basic->isOpen());
        m_window = std::make_unique<QWidget>();
        m_window->show();
    }

    void cleanup()
    {
        m_window.reset();
        // An object released with deleteLater() waits for its DeferredDelete event. No event loop
        // has to run between two cases, so these events are delivered by hand.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // A sheet left over would be handed out by the next openSheet(), together with its old
        // key.
        QVERIFY(!ExportWindow::current());
        m_basic.reset();
    }

    // One sheet while it is open; a closed one is gone with its key.
    void sheetKeepsItsKeyUntilClosed()
    {
        ExportWindow *sheet = ExportWindow::openSheet(m_window.get());
        // A second call while the sheet is open returns the same pointer, so the key on display is
        // not replaced.
        QCOMPARE(ExportWindow::openSheet(m_window.get()), sheet);
        QVERIFY(sheet->isVisible());
        QCOMPARE(sheet->windowTitle(), QStringLiteral("Export"));
        QCOMPARE(sheet->windowModality(), Qt::WindowModal);
        QCOMPARE(sheet->size(), QSize(443, 190));
        // Equal limits keep the user from resizing the sheet.
        QCOMPARE(sheet->minimumSize(), sheet->maximumSize());
        const auto *keyField = control<QLineEdit>(sheet, "EncryptionKeyInput");
        QVERIFY(keyField->isReadOnly());
        QCOMPARE(keyField->echoMode(), QLineEdit::Normal);
        QCOMPARE(control<QLineEdit>(sheet, "MasterPasswordInput")->echoMode(), QLineEdit::Password);
        // The letters i, l and o are left out in both cases, and so is the digit 0.
        const QString letterOrDigit = QStringLiteral("[a-hjkmnp-zA-HJKMNP-Z1-9]");
        // Both places are filled with the same class: four groups of five, each followed by a
        // dash, and a last group of four. That makes 24 letters or digits and 28 characters in
        // all.
        QVERIFY(QRegularExpression(QStringLiteral("^(%1{5}-){4}%1{4}$").arg(letterOrDigit)).match(key(sheet)).hasMatch());
        const QString firstKey = key(sheet);

        // ExportButton1 closes the sheet, unlike ExportButton. current() has to be empty right
        // after the click, before any deferred deletion has run.
        control<QPushButton>(sheet, "ExportButton1")->click();
        QVERIFY(!ExportWindow::current());
        ExportWindow *next = ExportWindow::openSheet(m_window.get());
        QVERIFY(key(next) != firstKey);
        next->close();
    }

    // No store, no record read, no save dialog; the fields keep their texts.
    void failedUnlockAsksForNoFile_data()
    {
        QTest::addColumn<QString>("password");
        QTest::newRow("empty") << QString();
        QTest::newRow("wrong") << QStringLiteral("not the master password");
    }

    void failedUnlockAsksForNoFile()
    {
        QFETCH(QString, password);
        test::AnsweredTransferDialogs dialogs;
        ExportWindow *sheet = ExportWindow::openSheet(m_window.get());
        const QString shownKey = key(sheet);
        typePassword(sheet, password);
        pressExport(sheet);
        QCOMPARE(dialogs.boxes.messages, QStringList{QStringLiteral("Authentication failed")});
        // No suggested name means that no save dialog was opened: the password is tested first.
        QVERIFY(dialogs.suggestedNames.isEmpty());
        QCOMPARE(control<QLineEdit>(sheet, "MasterPasswordInput")->text(), password);
        QCOMPARE(key(sheet), shownKey);
        QVERIFY(sheet->saved_file.isEmpty());
        sheet->close();
    }

    // Each export writes the whole store sealed under the sheet's one key; the printed page names
    // the last file written, and a cancelled dialog changes nothing.
    void exportsWriteTheSealedDocument()
    {
        test::AnsweredTransferDialogs dialogs;
        const QString first = m_files.filePath(QStringLiteral("first.ostx"));
        const QString second = m_files.filePath(QStringLiteral("second.ostx"));
        // The answers are used in order, one for each save dialog. The third export finds none
        // left, which counts as cancelled, so saved_file stays at the second path.
        dialogs.saveAnswers = {first, second};
        ExportWindow *sheet = ExportWindow::openSheet(m_window.get());
        typePassword(sheet, test::storeBasicMasterPassword());

        pressExport(sheet);
        QCOMPARE(sheet->saved_file, first);
        pressExport(sheet);
        QCOMPARE(sheet->saved_file, second);
        pressExport(sheet);
        QCOMPARE(sheet->saved_file, second);

        const QString suggested = transfer::exportFileName(QDate::currentDate());
        QCOMPARE(dialogs.suggestedNames, QStringList(3, suggested));
        QVERIFY(dialogs.boxes.messages.isEmpty());
        for (const QString &path : {first, second}) {
            const QByteArray content = test::fileContent(path);
            QVERIFY(content.endsWith('\n'));
            // The key still shown after the last export opens both files, so exporting again does
            // not change it.
            QCOMPARE(transfer::ExportImport::decrypt(key(sheet), content), test::exportFixtureDocument());
        }

        control<QPushButton>(sheet, "PushButton1")->click();
        // One arg() call fills both places, so a percent sign in the path cannot be taken for a
        // place to fill.
        QCOMPARE(dialogs.pages, QStringList{QStringLiteral("File: %1\nencryption key: \"%2\"").arg(second, key(sheet))});
        sheet->close();
    }

    // Records that cannot be exported whole are named before the file is asked for, so that a
    // user who cancels there keeps an earlier file; everything else is exported.
    void recordsLeftOutAreNamedFirst_data()
    {
        QTest::addColumn<bool>("fileChosen");
        QTest::newRow("file chosen") << true;
        QTest::newRow("dialog cancelled") << false;
    }

    void recordsLeftOutAreNamedFirst()
    {
        QFETCH(bool, fileChosen);
        // These properties are valid JSON but an object where a list is expected. The record can
        // still be read, so it is exported with an empty list in their place.
        QVERIFY(m_basic->store->save_password(2, QStringLiteral("Mail"), QStringLiteral(R"({"label":"a"})"), QString(),
                                              -1, -1, std::nullopt, -1, std::nullopt)
                    .success);
        // With a salt other than the one its properties were encrypted under, record 5 no longer
        // decrypts to JSON, so the whole record is left out.
        m_basic->db().exec("UPDATE Passwords SET salt = 'another salt, long enough' WHERE ID = 5;");
        test::AnsweredTransferDialogs dialogs;
        // Both rows write to the same directory. Without the row's name in the path, the second
        // row would find the file of the first, although it expects none.
        const QString path = m_files.filePath(QStringLiteral("rest-%1.ostx").arg(QTest::currentDataTag()));
        if (fileChosen)
            dialogs.saveAnswers = {path};
        ExportWindow *sheet = ExportWindow::openSheet(m_window.get());
        typePassword(sheet, test::storeBasicMasterPassword());
        pressExport(sheet);

        QCOMPARE(dialogs.boxes.messages, QStringList{QStringLiteral("Not everything can be exported.")});
        QCOMPARE(dialogs.boxes.explanations.first(),
                 QStringLiteral("\"Mail\" (record 2) was exported without the properties that could not be read: they "
                                "are not a list.\n\"Build server\" (record 5) was not exported: its properties are not "
                                "JSON.\n\nEverything else is exported to the file you choose next."));
        QCOMPARE(dialogs.suggestedNames.size(), qsizetype(1));
        QCOMPARE(QFile::exists(path), fileChosen);
        if (fileChosen) {
            const Json document = parseJson(transfer::ExportImport::decrypt(key(sheet), test::fileContent(path)),
                                            transfer::kDocumentDepth);
            QStringList records;
            for (const Json &record : document.at("passwords"))
                records << fromStd(record.at("title").get<std::string>()) + QLatin1Char(' ')
                        + compactJsonText(record.at("properties"));
            // Of records 1, 2 and 5 the last is left out, so two remain.
            QCOMPARE(records.size(), qsizetype(2));
            QCOMPARE(records.last(), QStringLiteral("Mail []"));
        }
        sheet->close();
    }

    // A file that cannot be written is named in a message and never becomes the printed file.
    void unwritableFileIsReported()
    {
        test::AnsweredTransferDialogs dialogs;
        // The folder in this path is not created, so the file cannot be opened for writing.
        const QString path = m_files.filePath(QStringLiteral("missing folder/export.ostx"));
        dialogs.saveAnswers = {path};
        ExportWindow *sheet = ExportWindow::openSheet(m_window.get());
        typePassword(sheet, test::storeBasicMasterPassword());
        pressExport(sheet);
        QCOMPARE(dialogs.boxes.messages.size(), 1);
        QVERIFY2(dialogs.boxes.messages.first().contains(path), qPrintable(dialogs.boxes.messages.first()));
        QVERIFY(!QFile::exists(path));
        QVERIFY(sheet->saved_file.isEmpty());
        sheet->close();
    }

    // Cancelling gives no message, just as success does; only a failure is reported.
    void printsTheKey_data()
    {
        QTest::addColumn<transfer::PrintOutcome>("outcome");
        QTest::addColumn<QStringList>("messages");
        QTest::newRow("printed") << transfer::PrintOutcome::Printed << QStringList();
        QTest::newRow("cancelled") << transfer::PrintOutcome::Cancelled << QStringList();
        QTest::newRow("failed") << transfer::PrintOutcome::Failed
                                << QStringList{QStringLiteral("The encryption key could not be printed.")};
    }

    // Before any export the page holds the key alone.
    void printsTheKey()
    {
        QFETCH(transfer::PrintOutcome, outcome);
        QFETCH(QStringList, messages);
        test::AnsweredTransferDialogs dialogs;
        dialogs.printAnswer = outcome;
        ExportWindow *sheet = ExportWindow::openSheet(m_window.get());
        control<QPushButton>(sheet, "PushButton1")->click();
        // The page is built before the outcome is known, so the same text is expected in all three
        // rows.
        QCOMPARE(dialogs.pages, QStringList{QStringLiteral("encryption key: \"%1\"").arg(key(sheet))});
        QCOMPARE(dialogs.boxes.messages, messages);
        sheet->close();
    }

    // The page itself, drawn on a printer that writes a file.
    void printTextDrawsAPage()
    {
        QPrinter printer;
        printer.setOutputFormat(QPrinter::PdfFormat);
        const QString path = m_files.filePath(QStringLiteral("page.pdf"));
        printer.setOutputFileName(path);
        QVERIFY(transfer::printText(printer, QStringLiteral("File: /a/b.ostx\nencryption key: \"k\"")));
        // A PDF file begins with these characters. The check shows that a file was written, not
        // what is drawn on its page.
        QVERIFY(test::fileContent(path).startsWith("%PDF"));
    }
};

OSTRELLE_REGISTER_TEST(ExportWindowTest)
#include "tst_export_window.moc"
