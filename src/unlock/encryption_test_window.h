#pragma once
// A window to try the per-record encryption with the setup window's record key and costs: a
// text is encrypted and decrypted, and the time of each direction is shown.
#include <QMainWindow>

#include <functional>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace ostrelle {

class EncryptionTestWindow : public QMainWindow {
    Q_OBJECT

public:
    EncryptionTestWindow();

    void EncryptButton_Action();
    void DecryptButton_Action();

    QPlainTextEdit *salt_input = nullptr;
    QLineEdit *mem_cost_input = nullptr;
    QLineEdit *calc_cost_input = nullptr;
    QPlainTextEdit *key_input = nullptr;
    QPlainTextEdit *text_unencrypted_input = nullptr;
    QPushButton *EncryptButton = nullptr;
    QPlainTextEdit *encrypted_string_input = nullptr;
    QLabel *encrypt_time_label = nullptr;
    QPushButton *DecryptButton = nullptr;
    QPlainTextEdit *decrypted_string_input = nullptr;
    QLabel *decrypt_elapsed_time_label = nullptr;

private:
    void CreateControls();
    // Runs `run` with the costs of the two cost fields; when they lie outside the range Argon2 and
    // this machine can take, a message names them instead.
    void withCosts(const std::function<void(qint64 timeCost, qint64 memoryCost)> &run);
};

} // namespace ostrelle
