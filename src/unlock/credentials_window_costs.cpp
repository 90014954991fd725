// The setup window's Argon2 costs: the calibration chain and the timing buttons.
#include "unlock/credentials_window.h"

#include "platform_gui/dialogs.h"
#include "platform_gui/error_boundary.h"
#include "store/credential.h"
#include "unlock/credentials_window_design.h"
#include "unlock/encryption_test_window.h"
#include "unlock/machine_probe.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QTabWidget>

namespace ostrelle {

namespace {

// Text that is not a whole number counts as 0 here, without a message. The timing buttons go
// through usableCosts instead, which reports problems.
qint64 fieldNumber(const QLineEdit *field)
{
    return unlock::readWholeNumber(field->text()).value_or(0);
}

// Reads the costs as text, so that unusable input ends up in the problems list instead of turning
// into a number. No derivation runs unless usableCosts accepts both costs.
std::optional<CredentialsWindow::ArgonTiming> timeDerivation(const QLineEdit *time, const QLineEdit *memory,
                                                             const QString &inputs, QStringList &problems)
{
    const auto costs =
        unlock::usableCosts(time->text(), memory->text(), inputs, unlock::machineLimits(), problems);
    if (!costs)
        return std::nullopt;
    CredentialsWindow::ArgonTiming timing;
    timing.milliseconds = unlock::machineProbe().argonMilliseconds(costs->time, costs->memory);
    // A memory cost of 65536 gives 65.536 and is shown as 66; 2500 gives 2.5 and is shown as 3.
    timing.megabytes = unlock::roundToNearest(static_cast<double>(costs->memory) / 1000.0);
    return timing;
}

} // namespace

// The calibration takes this number as its minimum memory cost. It is not converted on the way,
// whereas timeDerivation divides a memory cost by 1000 to get megabytes.
qint64 CredentialsWindow::argon_min_mb() const
{
    return unlock::machineMinimumMemory();
}

// Times what the form holds at this moment, saved or not. The text "Login Method" is the caption
// of the tab with these fields.
std::optional<CredentialsWindow::ArgonTiming> CredentialsWindow::test_argon(QStringList &problems) const
{
    return timeDerivation(m_controls->ArgonCalcCostInput, m_controls->ArgonMemoryCostInput,
                          QStringLiteral("Login Method"), problems);
}

std::optional<CredentialsWindow::ArgonTiming> CredentialsWindow::test_argon_record(QStringList &problems) const
{
    return timeDerivation(m_controls->ArgonRecordCalcCostInput, m_controls->ArgonRecordMemoryCostInput,
                          QStringLiteral("Password Encryption"), problems);
}

double CredentialsWindow::test_aes() const
{
    // The timing salt is shorter than an AES-256 key; filled up with zero bytes it times the
    // same work as any other key.
    QByteArray key(unlock::kTimingSalt);
    key.resize(32, '\0');
    return Credential::check_aes_encode(unlock::kCipherTimingText, key);
}

// The order must match the members of CalibrationCosts: master time, master memory, record time,
// record memory. All four have the same type, so a swap would compile unnoticed.
unlock::CalibrationCosts CredentialsWindow::costsInFields() const
{
    const CredentialsControls &c = *m_controls;
    return {fieldNumber(c.ArgonCalcCostInput), fieldNumber(c.ArgonMemoryCostInput),
            fieldNumber(c.ArgonRecordCalcCostInput), fieldNumber(c.ArgonRecordMemoryCostInput)};
}

// The fields are where the costs live between two calibration steps: costsInFields reads back what
// is written here.
void CredentialsWindow::showCosts(const unlock::CalibrationCosts &costs)
{
    const CredentialsControls &c = *m_controls;
    c.ArgonCalcCostInput->setText(QString::number(costs.masterTime));
    c.ArgonMemoryCostInput->setText(QString::number(costs.masterMemory));
    c.ArgonRecordCalcCostInput->setText(QString::number(costs.recordTime));
    c.ArgonRecordMemoryCostInput->setText(QString::number(costs.recordMemory));
}

void CredentialsWindow::showProgress(int value)
{
    m_controls->ProgressInfoBar->setValue(value);
}

// Enters the master-key phase and swaps the tabs for the progress display. The first step is
// scheduled, not called, so the event loop can paint the new state before a derivation keeps the
// thread busy.
void CredentialsWindow::adjust_argon_start()
{
    const CredentialsControls &c = *m_controls;
    showCosts(m_calibration.start(argon_min_mb()));
    c.ProgressInfoBar->show();
    c.ProgressInfoBar->setValue(unlock::CostCalibration::kStartProgress);
    c.ProgressInfoBar->setMaximum(100);
    // In the design's coordinates the tab panel reaches from y 23 to y 332, so the bar at 150 and
    // the label at 170 take its place. The panel was created after both and is stacked above them,
    // which is why it has to be hidden. That also keeps the cost fields out of reach while the
    // steps use them.
    c.ProgressInfoBar->move(c.ProgressInfoBar->x(), 150);
    c.AdjustingInfoLabel->move(c.AdjustingInfoLabel->x(), 170);
    c.AdjustingInfoLabel->show();
    c.TabPanel1->hide();
    platform::later(unlock::CostCalibration::kFirstStepDelayMs, this, [this] { adjust_argon_db(); });
}

void CredentialsWindow::adjust_argon_db()
{
    calibrationStep(unlock::CalibrationPhase::MasterKey);
}

void CredentialsWindow::adjust_argon_record()
{
    calibrationStep(unlock::CalibrationPhase::Records);
}

// Runs one step and schedules the next by the phase the step leaves behind. When a master-key step
// finishes its phase, phase() already says Records, so adjust_argon_record comes next; another
// adjust_argon_db would be turned away by the check below and the chain would stall.
void CredentialsWindow::calibrationStep(unlock::CalibrationPhase phase)
{
    // A step left over from a chain that was stopped or has moved on does nothing.
    if (m_calibration.phase() != phase)
        return;
    unlock::CalibrationCosts costs = costsInFields();
    showProgress(m_calibration.step(costs));
    showCosts(costs);
    switch (m_calibration.phase()) {
    case unlock::CalibrationPhase::MasterKey:
        // A timer call instead of a loop lets the window repaint and take a close between two
        // derivations.
        platform::later(unlock::CostCalibration::kStepDelayMs, this, [this] { adjust_argon_db(); });
        break;
    case unlock::CalibrationPhase::Records:
        platform::later(unlock::CostCalibration::kStepDelayMs, this, [this] { adjust_argon_record(); });
        break;
    case unlock::CalibrationPhase::Ended:
        endCalibration();
        break;
    case unlock::CalibrationPhase::NotRunning:
        break;
    }
}

// Calibration runs in the modes that begin with an empty password. Keys and costs are filled in by
// now, so the focus goes to the field the user still has to complete.
void CredentialsWindow::endCalibration()
{
    const CredentialsControls &c = *m_controls;
    c.ProgressInfoBar->hide();
    c.TabPanel1->show();
    c.MasterPasswordInput->setFocus();
    c.AdjustingInfoLabel->hide();
}

// An empty timing means no derivation ran, so the problems are shown instead of a time.
void CredentialsWindow::showTiming(const std::optional<ArgonTiming> &timing, const QStringList &problems)
{
    if (!timing) {
        platform::Dialogs::message(this, unlock::problemsMessage(problems));
        return;
    }
    platform::Dialogs::message(this, QStringLiteral("Encryption time: %1 Milliseconds\nMemory Costs: %2 Megbytes")
                                         .arg(unlock::roundToNearest(timing->milliseconds))
                                         .arg(timing->megabytes));
}

void CredentialsWindow::TestAesButton_Action()
{
    // QString::number keeps up to six significant digits, so a time below one millisecond, such as
    // 0.0123, does not turn into 0 as it would with roundToNearest.
    platform::Dialogs::message(this, QStringLiteral("Encryption Time: %1 Milliseconds").arg(QString::number(test_aes())));
}

void CredentialsWindow::TestArgonButton_Action()
{
    QStringList problems;
    const auto timing = test_argon(problems);
    showTiming(timing, problems);
}

void CredentialsWindow::TestArgonRecordButton_Action()
{
    QStringList problems;
    const auto timing = test_argon_record(problems);
    showTiming(timing, problems);
}

// Opens a separate window filled with copies of the record settings, so edits there do not reach
// this form. The costs are passed on as typed, without a check, and each opening gets a newly
// generated salt. No pointer to the window is kept here.
void CredentialsWindow::PushButton2_Action()
{
    const CredentialsControls &c = *m_controls;
    auto *test = new EncryptionTestWindow;
    test->calc_cost_input->setText(c.ArgonRecordCalcCostInput->text());
    test->mem_cost_input->setText(c.ArgonRecordMemoryCostInput->text());
    test->key_input->setPlainText(c.LocalDbRecordEncryptionKeyInput->toPlainText());
    test->text_unencrypted_input->setPlainText(QStringLiteral("Hello developer"));
    test->salt_input->setPlainText(Credential::argon_random_salt());
    test->show();
}

} // namespace ostrelle
