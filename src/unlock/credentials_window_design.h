#pragma once
// The setup window's controls, built at their design places. Positions are given in the
// coordinates of the window's content area, also for the controls on the tab panel.
class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTabWidget;
class QWidget;

namespace ostrelle {

struct CredentialsControls {
    // Outside the tab panel.
    QLabel *AdjustingInfoLabel = nullptr;
    QProgressBar *ProgressInfoBar = nullptr;
    QTabWidget *TabPanel1 = nullptr;
    QPushButton *PushButton2 = nullptr;
    QPushButton *SaveButton = nullptr;
    // "Master Password"
    QLineEdit *MasterPasswordInput = nullptr;
    QLineEdit *MasterPasswordInput2 = nullptr;
    QCheckBox *MasterPasswordCheckBox = nullptr;
    // "Login Method"
    QLineEdit *ArgonCalcCostInput = nullptr;
    QLineEdit *ArgonMemoryCostInput = nullptr;
    QPushButton *TestArgonButton = nullptr;
    // "Local Database"
    QLabel *LocalDbFilePathInfo = nullptr;
    QPlainTextEdit *LocalDbEncryptionKeyInput = nullptr;
    // "Password Encryption"
    QLineEdit *ArgonRecordCalcCostInput = nullptr;
    QLineEdit *ArgonRecordMemoryCostInput = nullptr;
    QPushButton *TestArgonRecordButton = nullptr;
    QPlainTextEdit *LocalDbRecordEncryptionKeyInput = nullptr;
    QPushButton *TestAesButton = nullptr;
    // "Remote Database"
    QLineEdit *ApiUrlInput = nullptr;
    QLineEdit *ApiUserNameInput = nullptr;
    QLineEdit *ApiPasswordInput = nullptr;
    QCheckBox *ApiEnabledCheckBox = nullptr;
};

// Builds every control of the setup window on `content` (664 x 382); the actions are connected
// by the window.
CredentialsControls buildCredentialsControls(QWidget *content);

} // namespace ostrelle
