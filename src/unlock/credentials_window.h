#pragma once
// The setup window: first run, reset, and the change of the master password. It generates the
// store's keys, calibrates the Argon2 costs to the machine, checks the inputs and writes the
// store. Every entry creates a new window.
#include "unlock/cost_calibration.h"
#include "unlock/setup_checks.h"

#include <QMainWindow>

#include <memory>

namespace ostrelle {

struct CredentialsControls;

class CredentialsWindow : public QMainWindow {
    Q_OBJECT

public:
    CredentialsWindow();
    ~CredentialsWindow() override;

    // --- Entry points and modes ----------------------------------------------------------------

    // First-run mode (empty text) or the change of the master password (the password that has
    // just unlocked the store). Closes the login window; the mode is decided 10 ms later.
    void initialize(const QString &masterPassword);
    void post_initializer();
    // Reset mode: the save replaces the database with a new, empty one.
    void set_modus_reset_credentials();
    // Two new keys and the calibration.
    void reset_all();
    void GenerateDbEncryptionKey();

    // True in reset mode: the save replaces an existing database "d" by a new, empty one.
    bool DropDatabase = false;

    // --- Argon2 costs ----------------------------------------------------------------------------

    struct ArgonTiming {
        double milliseconds = 0;
        qint64 megabytes = 0; // the memory cost / 1000, rounded
    };
    qint64 argon_min_mb() const;
    // One timed derivation with the master or the record costs of the form; nothing, and the
    // problems in `problems`, when a cost lies outside what Argon2 and this machine can take.
    std::optional<ArgonTiming> test_argon(QStringList &problems) const;
    std::optional<ArgonTiming> test_argon_record(QStringList &problems) const;
    double test_aes() const;

    void adjust_argon_start();
    void adjust_argon_db();
    void adjust_argon_record();
    unlock::CalibrationPhase calibrationPhase() const { return m_calibration.phase(); }

    // --- Checks and save -------------------------------------------------------------------------

    unlock::SetupCheckResult check_inputs() const;
    void SaveButton_Action();
    void close_me();

    // --- Control actions -------------------------------------------------------------------------

    void MasterPasswordCheckBox_Action();
    void TestAesButton_Action();
    void TestArgonButton_Action();
    void TestArgonRecordButton_Action();
    void PushButton2_Action();

    const CredentialsControls &controls() const { return *m_controls; }

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void connectActions();
    unlock::SetupInputs inputs() const;
    unlock::CalibrationCosts costsInFields() const;
    void showCosts(const unlock::CalibrationCosts &costs);
    void showProgress(int value);
    void calibrationStep(unlock::CalibrationPhase phase);
    void endCalibration();
    void showTiming(const std::optional<ArgonTiming> &timing, const QStringList &problems);

    std::unique_ptr<CredentialsControls> m_controls;
    // Edit mode: the master memory cost and the record costs stay as stored; every stored
    // record was derived with them.
    bool m_storedCostsKept = false;
    unlock::CostCalibration m_calibration;
};

} // namespace ostrelle
