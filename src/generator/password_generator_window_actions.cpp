// Copying the password, setting it into the host's row, closing, and the clean-up that every
// close runs: the host's highlight lock released and, when asked, the settings saved to "o".
#include "generator/password_generator_window.h"

#include "app/hint_bubble.h"
#include "platform_gui/clipboard.h"
#include "platform_gui/error_boundary.h"
#include "store/password.h"

#include <QCheckBox>
#include <QDebug>
#include <QLineEdit>

namespace ostrelle {

namespace {
constexpr int kCloseAfterSetMs = 10;
// The hints' third argument, which has no effect.
constexpr qint64 kHintNumber = 400;
} // namespace

void PasswordGeneratorWindow::copy_password()
{
    platform::clipboard().copySecret(PasswordInput->text());
    m_hints->show_hint(QStringLiteral("password copied"), false, kHintNumber);
    PasswordInput->setFocus();
}

bool PasswordGeneratorWindow::PropertyCopyButton_MouseDown(int, int)
{
    copy_password();
    return false;
}

bool PasswordGeneratorWindow::_EditCopy_Action()
{
    qDebug().noquote() << "password copied";
    copy_password();
    return true;
}

void PasswordGeneratorWindow::SetPasswordButton_Action()
{
    if (SetPasswordTo.compare(QLatin1String("PasswordsWindow"), Qt::CaseInsensitive) == 0 && PasswordWindowInstance) {
        GeneratorHost &host = *PasswordWindowInstance;
        host.setPropertyValue(propertyIndex, PasswordInput->text());
        host.show_hint(QStringLiteral("password renewed"), false, kHintNumber);
        // The row was highlighted and locked when the sheet opened, so it stays highlighted.
        host.highlight_property(propertyIndex, true);
        host.form_status_changed();
    }
    platform::later(kCloseAfterSetMs, this, [this] { close_me(); });
}

void PasswordGeneratorWindow::ClosePushButton_Action()
{
    close();
}

void PasswordGeneratorWindow::close_me()
{
    close();
}

void PasswordGeneratorWindow::Event_Close()
{
    Destructor();
}

void PasswordGeneratorWindow::Destructor()
{
    if (m_closed)
        return;
    m_closed = true;
    if (PasswordWindowInstance)
        PasswordWindowInstance->setHighlightPropertyLock(false);
    save_settings_if_ticked();
}

// "Save Settings" is a choice for this closing only: it is stored unticked.
void PasswordGeneratorWindow::save_settings_if_ticked()
{
    if (!SaveSettingsCheckBox->isChecked())
        return;
    Password settings;
    settings.dash_each = DashSeparationCheckBox->isChecked() ? 4 : -1;
    settings.length = generator::lenientNumber(LengthInput->text());
    settings.lower_chars = LowerCharsCheckBox->isChecked();
    settings.upper_chars = UpperCharsCheckBox->isChecked();
    settings.numbers = NumbersCheckBox->isChecked();
    settings.special_chars = SpecialCharsCheckBox->isChecked();
    settings.save_settings = false;
    settings.write_settings_to_file();
}

// A sheet released without having been closed (its window went first) still saves the
// settings; the host is not called, since it may be half destroyed by then.
PasswordGeneratorWindow::~PasswordGeneratorWindow()
{
    if (!m_closed) {
        m_closed = true;
        platform::guarded([this] { save_settings_if_ticked(); });
    }
}

} // namespace ostrelle
