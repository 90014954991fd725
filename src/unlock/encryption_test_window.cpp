/*
 * Lets the user try record encryption by hand on a form with its own key, salt and costs. Both
 * buttons go through withCosts(), which reads the two cost fields and runs the button's work only
 * when they are usable. Encrypting writes its result into the field that decrypting reads, so the
 * two clicks in turn make a round trip. The widgets are the only state the two directions share,
 * and they are read afresh at each click.
 */
#include "unlock/encryption_test_window.h"

#include "app/main_menu_bar.h"
#include "app/window_frame.h"
#include "platform_gui/dialogs.h"
#include "platform_gui/error_boundary.h"
#include "platform_gui/screen.h"
#include "store/credential.h"
#include "widgets/design_helpers.h"
#include "unlock/machine_probe.h"
#include "unlock/setup_checks.h"

#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>

namespace ostrelle {

EncryptionTestWindow::EncryptionTestWindow()
{
    // Qt deletes the window once its close is accepted, so it has to be created with new, and a
    // pointer to it must not be used after that.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Encryption Test with Argon2 and SHA256-cfb128"));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint);
    // Has to come before CreateControls(), which places the controls on this widget.
    setCentralWidget(new QWidget(this));
    useDesignFont(this);
    MainMenuBar::instance().install(this);
    CreateControls();
    setMinimumSize(64, 64);
    // The menu bar takes its height from the window, so it is added to the design's 490. With a
    // bar 22 high the window becomes 600 x 512 and the content keeps its 490.
    const int menuHeight = menuBar() ? menuBar()->sizeHint().height() : 0;
    resize(600, 490 + menuHeight);
    platform::constrainWindowToScreen(this);
}

// Places are left, top, width and height in the content area. The wide fields end at 160 + 420 =
// 580 and the second cost field at 479 + 101 = 580, which leaves a margin of 20 in the width of
// 600.
void EncryptionTestWindow::CreateControls()
{
    QWidget *content = centralWidget();
    salt_input = design::textArea(content, "salt_input", {160, 62, 420, 51});
    design::label(content, {"Label1", "Salt", {20, 61, 100, 20}});
    mem_cost_input = design::textField(content, "mem_cost_input", {160, 20, 101, 22});
    design::label(content, {"Label2", "Memory Costs", {20, 22, 100, 20}});
    calc_cost_input = design::textField(content, "calc_cost_input", {479, 20, 101, 22});
    design::label(content, {"Label3", "Calculation Costs", {339, 22, 128, 20}});
    key_input = design::textArea(content, "key_input", {160, 126, 420, 51});
    design::label(content, {"Label4", "Key", {20, 125, 100, 20}});
    text_unencrypted_input = design::textArea(content, "text_unencrypted_input", {160, 190, 420, 51});
    design::label(content, {"Label5", "Text to encrypt", {20, 189, 112, 20}});
    EncryptButton = design::button(content, "EncryptButton", QStringLiteral("Encrypt"), {20, 253, 80, 20});
    encrypted_string_input = design::textArea(content, "encrypted_string_input", {160, 285, 420, 58});
    design::label(content, {"Label6", "Encrypted string", {20, 284, 112, 20}});
    encrypt_time_label = design::label(content, {"encrypt_time_label", "Elapsed Time", {160, 253, 279, 20}});
    DecryptButton = design::button(content, "DecryptButton", QStringLiteral("Decrypt"), {20, 355, 80, 20});
    decrypted_string_input = design::textArea(content, "decrypted_string_input", {160, 387, 420, 58});
    design::label(content, {"Label8", "Decrypted string", {20, 386, 112, 20}});
    decrypt_elapsed_time_label =
        design::label(content, {"decrypt_elapsed_time_label", "Elapsed Time", {160, 355, 279, 20}});

    design::makeCancelButton(this, EncryptButton);
    // The handlers catch nothing themselves. An exception must not travel out of a slot through
    // Qt's event loop, so both run inside guarded().
    connect(EncryptButton, &QPushButton::clicked, this, [this] { platform::guarded([this] { EncryptButton_Action(); }); });
    connect(DecryptButton, &QPushButton::clicked, this, [this] { platform::guarded([this] { DecryptButton_Action(); }); });
}

void EncryptionTestWindow::withCosts(const std::function<void(qint64, qint64)> &run)
{
    QStringList problems;
    // The calculation cost is passed first, although the memory cost stands first on the form;
    // `run` gets them in the same order.
    const auto costs = unlock::usableCosts(calc_cost_input->text(), mem_cost_input->text(),
                                           QStringLiteral("Encryption test"), unlock::machineLimits(), problems);
    if (!costs) {
        platform::Dialogs::message(this, unlock::problemsMessage(problems));
        return;
    }
    run(costs->time, costs->memory);
}

void EncryptionTestWindow::EncryptButton_Action()
{
    withCosts([this](qint64 timeCost, qint64 memoryCost) {
        // The Credential lives only for this call. Both output fields are set after it, so an
        // exception leaves the previous time and text on show.
        const RecordCipherTexts result = Credential().argon_encrypt_record(
            text_unencrypted_input->toPlainText().toUtf8(), key_input->toPlainText().toUtf8(),
            salt_input->toPlainText().toUtf8(), timeCost, memoryCost, QByteArray());
        encrypt_time_label->setText(QString::number(result.milliseconds) + QStringLiteral(" milliseconds"));
        encrypted_string_input->setPlainText(QString::fromUtf8(result.encr_string));
    });
}

// Argon2 derives the key from the password, salt and costs together, so these fields must still
// hold what the encryption used. Changing the time cost from 3 to 4, for example, derives a
// different key.
void EncryptionTestWindow::DecryptButton_Action()
{
    withCosts([this](qint64 timeCost, qint64 memoryCost) {
        const RecordPlainTexts result = Credential().argon_decrypt_record(
            encrypted_string_input->toPlainText().toUtf8(), key_input->toPlainText().toUtf8(),
            salt_input->toPlainText().toUtf8(), timeCost, memoryCost, QByteArray());
        decrypt_elapsed_time_label->setText(QString::number(result.milliseconds) + QStringLiteral(" milliseconds"));
        // Bytes that are not valid UTF-8 appear as replacement characters, so the field may not
        // show the exact data.
        decrypted_string_input->setPlainText(QString::fromUtf8(result.data));
    });
}

} // namespace ostrelle
