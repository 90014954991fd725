// The import sheet's construction and its first steps: the key, reading and opening the file,
// editing the document and validating it.
#include "transfer/import_window.h"

#include "app/pictures.h"
#include "widgets/design_controls.h"
#include "platform_gui/dialogs.h"
#include "platform/small_file.h"
#include "store/credential.h"
#include "transfer/export_import.h"
#include "transfer/import_document.h"
#include "transfer/shown_text.h"
#include "transfer/transfer_sheets.h"

#include <QFile>
#include <QLabel>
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

    using Problem = transfer::ExportImport::OpenProblem;
    const transfer::ExportImport::Opened opened = transfer::ExportImport::open(EncryptionKeyInput->text(), content);
    if (opened.problem != Problem::None || content.trimmed().isEmpty()) {
        // Nothing to show; the key may be corrected and the file read again.
        showText({}, false);
        setResultLine(ImportMessageLabel, content.trimmed().isEmpty() ? QStringLiteral("The file is empty.")
                                              : opened.problem == Problem::NotSealed
                                              ? QStringLiteral("This is not an export file.")
                                              : QStringLiteral("This key does not open the file, or the file is damaged."));
        return;
    }
    if (std::optional<transfer::IndentedDocument> document = transfer::readIndentedDocument(opened.plain)) {
        showText(document->text, true);
        setResultLine(ImportMessageLabel, QStringLiteral("-"));
        EditJsonButton->setEnabled(true);
        // As json_valid, with the document parsed once.
        applyCheck(transfer::checkDocument(document->text, std::move(document->document)));
    } else {
        // Another text sealed with this key, or another program's document nested deeper than
        // this one writes and reads: shown as it is.
        showText(QString::fromUtf8(opened.plain), false);
        setResultLine(ImportMessageLabel,
                      nestedTooDeep(opened.plain, transfer::kDocumentDepth)
                          ? QStringLiteral("This document is nested more than %1 levels deep.")
                                .arg(transfer::kDocumentDepth)
                          : QStringLiteral("This is not an export document."));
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
    if (m_wholeText) {
        platform::Dialogs::message(this, QStringLiteral("This document is too large to be edited here."));
        return;
    }
    // The text may change from here on: the next check reads it again.
    m_document.reset();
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
    return applyCheck(transfer::checkDocument(wholeText()));
}

bool ImportWindow::applyCheck(transfer::DocumentCheck &&check)
{
    if (!check.text.isSharedWith(wholeText()) && check.text != wholeText())
        showText(check.text, true);
    m_document.reset();
    if (check.valid) {
        m_document = std::move(check.document);
        ReadFileButton->setEnabled(false);
        EncryptionKeyInput->setEnabled(false);
        showStepPassed(CheckCircleFileImportCanva, true);
        MasterPasswordInput->setEnabled(true);
        setResultLine(ImportMessageLabel, QStringLiteral("-"));
        return true;
    }
    setResultLine(ImportMessageLabel, check.wrongKind.isEmpty()
                                          ? QStringLiteral("-")
                                          : QStringLiteral("This is not an export document: %1.").arg(check.wrongKind));
    if (const QString message = check.message(); !message.isEmpty())
        platform::Dialogs::message(this, message);
    return false;
}

Json ImportWindow::ParsedJson() const
{
    return m_document ? *m_document : transfer::parsedJson(wholeText());
}

transfer::ImportEntries ImportWindow::importEntries() const
{
    if (m_document)
        return transfer::readImportEntries(*m_document);
    return transfer::readImportEntries(ParsedJson());
}

void ImportWindow::showText(const QString &text, bool document)
{
    m_document.reset();
    transfer::ShownText shown = transfer::shownText(text, document);
    m_wholeText = shown.whole ? std::nullopt : std::optional<QString>(text);
    ResultTextArea->setPlainText(shown.text);
}

QString ImportWindow::wholeText() const
{
    return m_wholeText ? *m_wholeText : ResultTextArea->toPlainText();
}

void ImportWindow::PushButton1_Action()
{
    close();
}

} // namespace ostrelle
