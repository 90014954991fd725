// The import sheet's last two steps: the check against the database and the merge. Both read
// the document that passed its check, which can no longer be edited by then, and read every
// entry of it again.
#include "transfer/import_window.h"

#include "app/app.h"
#include "widgets/design_controls.h"
#include "platform_gui/dialogs.h"
#include "store/credential.h"
#include "transfer/import_merge.h"
#include "transfer/transfer_sheets.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace ostrelle {

// The entries are read before the unlock, so a document the import would refuse costs no key
// derivation; nothing on the sheet changes until the check has passed.
void ImportWindow::CheckDatabaseButton_Action()
{
    try {
        const transfer::ImportEntries entries = importEntries();
        std::unique_ptr<Credential> store = transfer::unlockStore(this, MasterPasswordInput->text());
        if (!store)
            return;
        const transfer::DatabaseCheck check = transfer::checkDatabase(*store, entries);

        MasterPasswordInput->setEnabled(false);
        CredentialsInstance = std::move(store);
        PasswordsCoundLabel->setText(QString::number(check.passwordsCount));
        showStepPassed(CheckCircleDatabaseCanva, true);
        WillCreateCoundLabel->setText(QString::number(check.willCreate));
        WillUpdateCoundLabel->setText(QString::number(check.willUpdate));
        CheckDatabaseButton->setEnabled(false);
        ImportButton->setEnabled(true);
    } catch (const transfer::ImportError &error) {
        platform::Dialogs::message(this, error.message());
    }
}

void ImportWindow::ImportButton_Action()
{
    if (!CredentialsInstance)
        return;
    if (PasswordsCoundLabel->text().toLongLong() != 0
        && !App::AreYouSureDialog(QStringLiteral("OK"), QStringLiteral("Yes"), QStringLiteral("Are You sure?")))
        return;

    transfer::ImportResult result;
    try {
        result = transfer::importEntries(*CredentialsInstance, importEntries());
    } catch (const transfer::ImportError &error) {
        // Nothing was written: the button stays for another try.
        platform::Dialogs::message(this, error.message());
        return;
    }
    for (const QString &note : std::as_const(result.notes))
        platform::Dialogs::message(this, note);

    showStepPassed(CheckCircleImportCanva, true);
    qDebug("start refresh");
    if (PasswordsWindowInstance)
        PasswordsWindowInstance->refresh_folder_view();
    qDebug("refreshed");
    ImportButton->setEnabled(false);
    setResultLine(ImportMessageLabel, transfer::recordsResultLine(result.counts));
    setResultLine(FolderImportMessageLabel, transfer::foldersResultLine(result.counts));
    qDebug("IMPORT FINISHED");
}

} // namespace ostrelle
