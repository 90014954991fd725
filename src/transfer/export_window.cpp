#include "transfer/export_window.h"

#include "app/single_window.h"
#include "platform_gui/dialogs.h"
#include "platform_gui/error_boundary.h"
#include "store/credential.h"
#include "transfer/export_document.h"
#include "transfer/transfer_sheets.h"
#include "widgets/design_helpers.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace ostrelle {

namespace {
using OpenExportWindow = SingleWindow<ExportWindow>;
const QSize kExportSheetSize(443, 190);
} // namespace

ExportWindow::ExportWindow(QWidget *window)
    : QDialog(window)
{
    buildDesign();
    EncryptionKeyInput->setText(transfer::generateExportKey());
    // A closed sheet is gone even before Qt deletes it: the next Export builds a new one.
    connect(this, &QDialog::finished, this, [this] { OpenExportWindow::forget(this); });
}

ExportWindow *ExportWindow::openSheet(QWidget *window)
{
    ExportWindow *sheet = OpenExportWindow::instance([window] { return new ExportWindow(window); });
    sheet->raise();
    sheet->activateWindow();
    return sheet;
}

ExportWindow *ExportWindow::current()
{
    return OpenExportWindow::current();
}

void ExportWindow::buildDesign()
{
    transfer::makeSheet(this, QStringLiteral("Export"));
    setFixedSize(kExportSheetSize);

    MasterPasswordInput = design::textField(this, "MasterPasswordInput", {144, 20, 279, 22});
    MasterPasswordInput->setEchoMode(QLineEdit::Password);
    Label2 = design::label(this, {"Label2", "Master Password", {20, 22, 112, 20}});
    EncryptionKeyInput = design::textField(this, "EncryptionKeyInput", {144, 63, 279, 22});
    EncryptionKeyInput->setReadOnly(true);
    Label1 = design::label(this, {"Label1", "Encryption key", {20, 65, 100, 20}});
    // One sentence on two lines.
    Label3 = design::label(this, {"Label3", "Encrypted by AES-256 with a key derivered by ", {20, 97, 403, 22}});
    Label4 = design::label(this, {"Label4", "SHA512 and AES256 in 10000 rounds.", {20, 116, 403, 22}});
    ExportButton1 = design::button(this, "ExportButton1", QStringLiteral("Close"), {20, 150, 80, 20});
    PushButton1 = design::button(this, "PushButton1", QStringLiteral("Print encryption key"), {144, 150, 149, 20});
    ExportButton = design::button(this, "ExportButton", QStringLiteral("Export"), {343, 150, 80, 20});

    setTabOrder(EncryptionKeyInput, ExportButton);
    setTabOrder(ExportButton, MasterPasswordInput);
    setTabOrder(MasterPasswordInput, PushButton1);
    setTabOrder(PushButton1, ExportButton1);
    // The password is the one thing to type here. Escape closes the sheet, as Close does.
    MasterPasswordInput->setFocus();

    using platform::guarded;
    connect(ExportButton, &QPushButton::clicked, this, [this] { guarded([this] { ExportButton_Action(); }); });
    connect(PushButton1, &QPushButton::clicked, this, [this] { guarded([this] { PushButton1_Action(); }); });
    connect(ExportButton1, &QPushButton::clicked, this, [this] { guarded([this] { ExportButton1_Action(); }); });
}

// Everything that can fail before the file is chosen happens first, so a cancelled dialog or a
// failed build leaves nothing behind; the sheet's own store is released before the dialog.
void ExportWindow::ExportButton_Action()
{
    QByteArray content;
    QStringList leftOut;
    try {
        const std::unique_ptr<Credential> store = transfer::unlockStore(this, MasterPasswordInput->text());
        if (!store)
            return;
        content = transfer::sealedExport(*store, EncryptionKeyInput->text(), &leftOut);
    } catch (const transfer::ExportError &error) {
        platform::Dialogs::message(this, error.message());
        return;
    }
    // Before the file is chosen, so that the user can still keep an earlier file in its place.
    if (!leftOut.isEmpty())
        platform::Dialogs::message(this, QStringLiteral("Not everything can be exported."),
                                   transfer::leftOutExplanation(leftOut));

    const QString path =
        transfer::TransferDialogs::saveFileName(this, transfer::exportFileName(QDate::currentDate()));
    if (path.isEmpty())
        return;
    try {
        transfer::writeExportFile(path, content);
    } catch (const transfer::ExportError &error) {
        platform::Dialogs::message(this, error.message());
        return;
    }
    // Only a file that has been written is named on the printed page.
    saved_file = path;
}

void ExportWindow::PushButton1_Action()
{
    const QString page = transfer::printPageText(saved_file, EncryptionKeyInput->text());
    if (transfer::TransferDialogs::printPage(this, page) == transfer::PrintOutcome::Failed)
        platform::Dialogs::message(this, QStringLiteral("The encryption key could not be printed."));
}

void ExportWindow::ExportButton1_Action()
{
    close();
}

} // namespace ostrelle
