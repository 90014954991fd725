// The import sheet's construction and its first steps: the key, reading and opening the file,
// editing the document and validating it.
#include "transfer/import_window.h"

#include "app/pictures.h"
#include "widgets/design_controls.h"
#include "platform/gui/dialogs.h"
#include "platform/small_file.h"
#include "store/credential.h"
#include "transfer/export_import.h"
#include "transfer/import_document.h"
#include "transfer/transfer_sheets.h"

#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace ostrelle {

namespace {

// An export of tens of thousands of records stays far below this.
constexpr qint64 kImportFileLimit = qint64(256) << 20;

} // namespace

ImportWindow::ImportWindow(QWidget *window)
    : QDialog(window)
{
    buildDesign();
    connectHandlers();
    EncryptionKeyInput->setFocus();
}

// The sheet's store goes with it, and with the store its connection to the database.
ImportWindow::~ImportWindow() = default;

void ImportWindow::showStepPassed(PictureCanvas *mark, bool passed)
{
    mark->setBackdrop(passed ? pictures::checkcircle() : pictures::minus_circle_disabled_30x30());
}

void ImportWindow::EncryptionKeyInput_TextChange()
{
    ReadFileButton->setEnabled(!EncryptionKeyInput->text().isEmpty());
}

void ImportWindow::ReadFileButton_Action()
{
    const QString path = transfer::TransferDialogs::openFileName(this);
    if (path.isEmpty())
        return;
    // Read like the data files, with a bound far above any export: a FIFO or a device picked in
    // the dialog can neither hang the window nor fill the memory.
    QByteArray content;
    try {
        content = platform::readSmallFile(path, kImportFileLimit);
    } catch (const platform::SmallFileError &error) {
        platform::Dialogs::message(this, QString::fromStdString(error.what()));
        return;
    }

    const QByteArray opened = transfer::ExportImport::decrypt(EncryptionKeyInput->text(), content);
    if (const std::optional<QString> document = transfer::indentedDocument(opened)) {
        ResultTextArea->setPlainText(*document);
        EditJsonButton->setEnabled(true);
        json_valid();
    } else {
        // A wrong key or another file: an empty text, or whatever text the file held.
        ResultTextArea->setPlainText(QString::fromUtf8(opened));
    }
}

void ImportWindow::MasterPasswordInput_TextChange()
{
    const bool typed = !MasterPasswordInput->text().isEmpty();
    CheckDatabaseButton->setEnabled(typed);
    EditJsonButton->setEnabled(!typed);
    CheckJsonInputButton->setEnabled(!typed);
}

void ImportWindow::EditJsonButton_Action()
{
    ResultTextArea->setEnabled(true);
    ResultTextArea->setReadOnly(false);
    ResultTextArea->setFocus();
    showStepPassed(CheckCircleFileImportCanva, false);
    CheckJsonInputButton->setEnabled(true);
    MasterPasswordInput->setEnabled(false);
}

void ImportWindow::CheckJsonInputButton_Action()
{
    if (!json_valid())
        return;
    MasterPasswordInput->setFocus();
    ResultTextArea->setReadOnly(true);
    CheckJsonInputButton->setEnabled(false);
}

bool ImportWindow::json_valid()
{
    const transfer::DocumentCheck check = transfer::checkDocument(ResultTextArea->toPlainText());
    if (check.text != ResultTextArea->toPlainText())
        ResultTextArea->setPlainText(check.text);
    if (check.valid) {
        ReadFileButton->setEnabled(false);
        EncryptionKeyInput->setEnabled(false);
        showStepPassed(CheckCircleFileImportCanva, true);
        MasterPasswordInput->setEnabled(true);
        return true;
    }
    if (const QString message = check.message(); !message.isEmpty())
        platform::Dialogs::message(this, message);
    return false;
}

Json ImportWindow::ParsedJson() const
{
    return transfer::parsedJson(ResultTextArea->toPlainText());
}

void ImportWindow::PushButton1_Action()
{
    close();
}

} // namespace ostrelle
