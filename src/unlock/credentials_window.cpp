/*
 * Builds the setup window, decides its mode and fills its form. The constructor creates and
 * connects the controls; initialize then puts the password into the form, and a delayed
 * post_initializer reads it back to choose between first run, reset and edit. First run and reset
 * generate new keys and start the calibration, while edit loads the stored values and locks those
 * the records depend on. The form's fields carry the values from one call to the next, and closing
 * the window stops the calibration.
 */
#include "unlock/credentials_window.h"

#include "app/app.h"
#include "app/main_menu_bar.h"
#include "app/window_frame.h"
#include "platform_gui/error_boundary.h"
#include "platform_gui/screen.h"
#include "store/credential.h"
#include "store/local_database.h"
#include "store/password.h"
#include "unlock/credentials_window_design.h"
#include "widgets/design_helpers.h"
#include "unlock/login_window.h"
#include "unlock/machine_probe.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>

namespace ostrelle {

namespace {

constexpr qint64 kKeyLength = 120;
constexpr qint64 kShortKeyLength = 32;

// Letters and digits only, never grouped.
QString newKey(const Password &generator, qint64 length)
{
    return generator.generate_password(length, 0, false, true, true, true, true);
}

void makeReadOnly(QLineEdit *field)
{
    field->setEnabled(true);
    field->setReadOnly(true);
}

void makeReadOnly(QPlainTextEdit *area)
{
    area->setEnabled(true);
    area->setReadOnly(true);
}

} // namespace

// The calibration gets the real derivation and this machine's limits here. The controls must exist
// before connectActions, which dereferences m_controls.
CredentialsWindow::CredentialsWindow()
    : m_calibration([](qint64 timeCost, qint64 memoryCost) {
          return unlock::machineProbe().argonMilliseconds(timeCost, memoryCost);
      }, unlock::machineLimits())
{
    // Qt deletes the window once a close is accepted, so it has to be created with new and must
    // not be used after closing.
    setAttribute(Qt::WA_DeleteOnClose);
    MainMenuBar::instance().install(this);
    const double scale = makeFixedCloseOnlyWindow(this, QSize(664, 382));
    setWindowTitle(QStringLiteral("Ostrelle Setup"));
    m_controls = std::make_unique<CredentialsControls>(buildCredentialsControls(centralWidget()));
    design::scaleDesign(centralWidget(), scale);
    connectActions();
    layout()->activate();
}

// Defaulted here because the header only forward-declares CredentialsControls, and unique_ptr
// needs the complete type to delete it.
CredentialsWindow::~CredentialsWindow() = default;

void CredentialsWindow::connectActions()
{
    const CredentialsControls &c = *m_controls;
    // QAbstractButton covers the push buttons and the check box alike. The outer lambda copies the
    // member pointer because it runs long after this function has returned. Qt does not support
    // exceptions leaving a slot, so each action runs inside platform::guarded.
    const auto on = [this](QAbstractButton *control, void (CredentialsWindow::*action)()) {
        connect(control, &QAbstractButton::clicked, this, [this, action] { platform::guarded([&] { (this->*action)(); }); });
    };
    on(c.SaveButton, &CredentialsWindow::SaveButton_Action);
    on(c.PushButton2, &CredentialsWindow::PushButton2_Action);
    on(c.TestArgonButton, &CredentialsWindow::TestArgonButton_Action);
    on(c.TestArgonRecordButton, &CredentialsWindow::TestArgonRecordButton_Action);
    on(c.TestAesButton, &CredentialsWindow::TestAesButton_Action);
    on(c.MasterPasswordCheckBox, &CredentialsWindow::MasterPasswordCheckBox_Action);
    design::makeDefaultButton(this, c.SaveButton);
    design::makeCancelButton(this, c.PushButton2);
}

void CredentialsWindow::initialize(const QString &masterPassword)
{
    const CredentialsControls &c = *m_controls;
    c.MasterPasswordInput->setText(masterPassword);
    if (!masterPassword.isEmpty())
        c.MasterPasswordInput2->setText(masterPassword);
    c.ProgressInfoBar->show();
    c.ProgressInfoBar->setValue(0);
    c.MasterPasswordCheckBox->setChecked(false);
    // setChecked does not emit clicked, so the action is called by hand to bring both echo modes
    // in line with the box.
    MasterPasswordCheckBox_Action();
    platform::constrainWindowToScreen(this);
    platform::later(10, this, [this] { post_initializer(); });
    App::set_window_to_center(this);
    if (LoginWindow *login = LoginWindow::current())
        login->close();
}

// The mode follows from the password field: empty means first run or reset, depending on
// files_check, and any text means edit.
void CredentialsWindow::post_initializer()
{
    const CredentialsControls &c = *m_controls;
    c.LocalDbFilePathInfo->setText(QDir::toNativeSeparators(LocalDatabase::file()) + QLatin1Char('\n') +
                                   QStringLiteral("SqLite Database"));

    if (c.MasterPasswordInput->text().isEmpty()) {
        if (App::files_check() == QLatin1String("complete")) {
            // With the files complete and no password, only the title changes: no keys are
            // generated and no calibration starts.
            setWindowTitle(QStringLiteral("How did you came in?"));
            return;
        }
        // Every result other than "complete" and "none" leads to reset mode.
        if (App::files_check() != QLatin1String("none")) {
            set_modus_reset_credentials();
            return;
        }
        setWindowTitle(QStringLiteral("Setup Credentials"));
        reset_all();
        return;
    }

    // The change of the master password: a second unlock with the password just used.
    const Credential store(c.MasterPasswordInput->text());
    setWindowTitle(QStringLiteral("Edit Master Password"));
    c.ApiEnabledCheckBox->setChecked(store.api_enabled);
    c.ApiUrlInput->setText(store.api_url);
    c.ApiUserNameInput->setText(store.api_user);
    c.ApiPasswordInput->setText(store.api_password);
    c.LocalDbEncryptionKeyInput->setPlainText(QString::fromUtf8(store.db_encryption_key));
    c.ArgonCalcCostInput->setText(QString::number(store.argon_calc_costs));
    c.ArgonMemoryCostInput->setText(QString::number(store.argon_mem_costs));
    c.LocalDbRecordEncryptionKeyInput->setPlainText(QString::fromUtf8(store.local_db_record_encryption_key));
    c.ArgonRecordCalcCostInput->setText(QString::number(store.argon_record_calc_cost));
    c.ArgonRecordMemoryCostInput->setText(QString::number(store.argon_record_memory_cost));
    // The keys and record costs stay visible and can still be selected and copied, but not edited.
    // ArgonCalcCostInput is not locked, so the master time cost can be changed in this mode.
    makeReadOnly(c.LocalDbRecordEncryptionKeyInput);
    makeReadOnly(c.LocalDbEncryptionKeyInput);
    makeReadOnly(c.ArgonRecordCalcCostInput);
    makeReadOnly(c.ArgonRecordMemoryCostInput);
    // Every record's key is derived with the master memory cost: a new value would leave the
    // stored records unreadable.
    makeReadOnly(c.ArgonMemoryCostInput);
    m_storedCostsKept = true;
    // This mode runs no calibration, so the bar that initialize showed is hidden here rather than
    // in endCalibration.
    c.ProgressInfoBar->hide();
}

void CredentialsWindow::set_modus_reset_credentials()
{
    setWindowTitle(QStringLiteral("RESET EXISTING SETTINGS"));
    DropDatabase = true;
    reset_all();
}

// Both keys are generated separately, so they differ from each other. The call returns while the
// calibration is still ahead: adjust_argon_start only schedules its first step.
void CredentialsWindow::reset_all()
{
    const Password generator;
    m_controls->LocalDbEncryptionKeyInput->setPlainText(newKey(generator, kKeyLength));
    m_controls->LocalDbRecordEncryptionKeyInput->setPlainText(newKey(generator, kKeyLength));
    adjust_argon_start();
}

// Replaces the database key alone with one of 32 characters instead of 120; the records key stays
// as it is.
void CredentialsWindow::GenerateDbEncryptionKey()
{
    m_controls->LocalDbEncryptionKeyInput->setPlainText(newKey(Password(), kShortKeyLength));
}

void CredentialsWindow::MasterPasswordCheckBox_Action()
{
    const QLineEdit::EchoMode mode =
        m_controls->MasterPasswordCheckBox->isChecked() ? QLineEdit::Normal : QLineEdit::Password;
    m_controls->MasterPasswordInput->setEchoMode(mode);
    m_controls->MasterPasswordInput2->setEchoMode(mode);
}

// An accepted close also leads to the window's deletion, as WA_DeleteOnClose is set.
void CredentialsWindow::close_me()
{
    close();
}

void CredentialsWindow::closeEvent(QCloseEvent *event)
{
    // Steps still scheduled find the chain stopped; the window's deletion drops them anyway.
    m_calibration.stop();
    QMainWindow::closeEvent(event);
}

} // namespace ostrelle
