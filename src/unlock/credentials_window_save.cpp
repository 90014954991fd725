// The setup window's Save: the checks, the confirmation of warnings, and writing the store.
#include "unlock/credentials_window.h"

#include "app/app.h"
#include "platform_gui/dialogs.h"
#include "platform_gui/error_boundary.h"
#include "store/local_database.h"
#include "store/password.h"
#include "unlock/credentials_window_design.h"
#include "unlock/login_window.h"
#include "unlock/machine_probe.h"
#include "unlock/setup_save.h"

#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace ostrelle {

namespace {
constexpr qint64 kMinPasswordLength = 8;
}

// Takes one snapshot of the form for both check_inputs() and SaveButton_Action(), so the checks
// and the save read the fields in the same way. The four costs stay text here; the save turns them
// into numbers.
unlock::SetupInputs CredentialsWindow::inputs() const
{
    const CredentialsControls &c = *m_controls;
    unlock::SetupInputs in;
    in.masterPassword = c.MasterPasswordInput->text();
    in.masterPasswordRepeat = c.MasterPasswordInput2->text();
    in.apiEnabled = c.ApiEnabledCheckBox->isChecked();
    in.apiUrl = c.ApiUrlInput->text();
    in.apiUser = c.ApiUserNameInput->text();
    in.apiPassword = c.ApiPasswordInput->text();
    in.masterTimeCost = c.ArgonCalcCostInput->text();
    in.masterMemoryCost = c.ArgonMemoryCostInput->text();
    in.recordTimeCost = c.ArgonRecordCalcCostInput->text();
    in.recordMemoryCost = c.ArgonRecordMemoryCostInput->text();
    in.databaseKey = c.LocalDbEncryptionKeyInput->toPlainText();
    in.recordKey = c.LocalDbRecordEncryptionKeyInput->toPlainText();
    // An existing file is kept only while DropDatabase is false. With the flag set, or with no
    // file at the path, a database is created, and keepsDatabase is the exact opposite.
    in.createsDatabase = DropDatabase || !QFile::exists(LocalDatabase::file());
    in.keepsDatabase = !in.createsDatabase;
    in.storedCostsKept = m_storedCostsKept;
    return in;
}

unlock::SetupCheckResult CredentialsWindow::check_inputs() const
{
    unlock::SetupProbe probe;
    probe.passwordProblems = [](const QString &password) {
        return Password::check_password(password, kMinPasswordLength, true, true, true);
    };
    // Copied from the probe in use, so timings set through setMachineProbe() reach these checks
    // too.
    probe.measure = unlock::machineProbe().argonMilliseconds;
    probe.minimumMemory = argon_min_mb();
    probe.limits = unlock::machineLimits();
    return unlock::checkSetupInputs(inputs(), probe);
}

// The order matters: a problem ends the save, warnings need a yes, and only then is something
// written. Each early return leaves the window open with its fields as they were.
void CredentialsWindow::SaveButton_Action()
{
    const unlock::SetupCheckResult checked = check_inputs();
    if (!checked.problems.isEmpty()) {
        platform::Dialogs::message(this, unlock::problemsMessage(checked.problems));
        return;
    }
    // The question is asked only when there are warnings, because && stops at an empty list.
    if (!checked.warnings.isEmpty() &&
        !App::AreYouSureDialog(QStringLiteral("OK"), QStringLiteral("Yes"),
                               unlock::warningsExplanation(checked.warnings)))
        return;

    const unlock::SetupInputs in = inputs();
    unlock::SetupValues values;
    values.masterPassword = in.masterPassword;
    // A cost that cannot be read as a whole number becomes 0 here, since reading an empty optional
    // directly would be undefined.
    values.masterTime = unlock::readWholeNumber(in.masterTimeCost).value_or(0);
    values.masterMemory = unlock::readWholeNumber(in.masterMemoryCost).value_or(0);
    values.apiUrl = in.apiUrl;
    values.apiUser = in.apiUser;
    values.apiPassword = in.apiPassword;
    values.apiEnabled = in.apiEnabled;
    values.databaseKey = in.databaseKey;
    values.recordKey = in.recordKey;
    values.recordTime = unlock::readWholeNumber(in.recordTimeCost).value_or(0);
    values.recordMemory = unlock::readWholeNumber(in.recordMemoryCost).value_or(0);
    try {
        // Drawn inside the try, so that an exception from it is reported like one from the save
        // itself.
        const QString salt = unlock::drawMasterSalt();
        unlock::saveSetup(values, salt, DropDatabase, unlock::StoreFiles::inDataFolder());
    } catch (const std::exception &error) {
        // For an exception of another type the cast gives nullptr, which selects the "Nothing was
        // changed" text. Only a SetupSaveError that reports committed() selects the other one,
        // where the new settings already count.
        const auto *saveError = dynamic_cast<const unlock::SetupSaveError *>(&error);
        platform::Dialogs::message(this,
                                   saveError && saveError->committed()
                                       ? QStringLiteral("The settings were saved, but not all files could be put in "
                                                        "place. That is done at the next start of the program.")
                                       : QStringLiteral("The settings could not be saved. Nothing was changed."),
                                   QString::fromUtf8(error.what()));
        return;
    }

    // The close is put off by 20 ms, so this handler can first bring up the login window and
    // return before its own window goes.
    platform::later(20, this, [this] { close_me(); });
    LoginWindow *login = LoginWindow::instance();
    login->show();
    login->raise();
    login->activateWindow();
}

} // namespace ostrelle
