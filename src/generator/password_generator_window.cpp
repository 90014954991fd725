#include "generator/password_generator_window.h"

#include "app/hint_bubble.h"
#include "app/main_menu_bar.h"
#include "generator/generator_controls.h"
#include "platform_gui/error_boundary.h"
#include "store/password.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>

namespace ostrelle {

using generator::KeyEffect;
using generator::KeyPlace;
using platform::guarded;

namespace {
// Focus is taken from the controls twice, as the sheet settles on screen.
constexpr int kFirstFocusClearMs = 5;
constexpr int kSecondFocusClearMs = 20;
} // namespace

PasswordGeneratorWindow::PasswordGeneratorWindow(QWidget *window, qint64 index, GeneratorHost *host)
    : QDialog(window)
{
    setAttribute(Qt::WA_DeleteOnClose);
    buildDesign();
    AddMenuHandlers();

    const Password loaded;
    propertyIndex = index;
    if (index >= 1) {
        PasswordWindowInstance = host;
        SetPasswordTo = QStringLiteral("PasswordsWindow");
        SetPasswordButton->setEnabled(true);
        ClosePushButton->setText(QStringLiteral("Cancel"));
    } else {
        SetPasswordButton->setEnabled(false);
        SetPasswordButton->hide();
    }
    showSettings(loaded);
    connectHandlers();

    scheduleFocusClearing();
}

void PasswordGeneratorWindow::scheduleFocusClearing()
{
    platform::later(kFirstFocusClearMs, this, [this] { clearKeyboardFocus(); });
    platform::later(kSecondFocusClearMs, this, [this] { clearKeyboardFocus(); });
}

// A window manager may activate the sheet well after those 20 ms, and Qt then gives the first
// control the focus: the focus is taken again once the sheet is first active.
void PasswordGeneratorWindow::changeEvent(QEvent *event)
{
    QDialog::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && !m_wasActive) {
        m_wasActive = true;
        scheduleFocusClearing();
    }
}

PasswordGeneratorWindow *PasswordGeneratorWindow::openSheet(QWidget *window, qint64 index, GeneratorHost *host)
{
    auto *sheet = new PasswordGeneratorWindow(window, index, host);
    sheet->open();
    return sheet;
}

void PasswordGeneratorWindow::AddMenuHandlers()
{
    MainMenuBar::instance().bind(this, QStringLiteral("EditCopy"), &PasswordGeneratorWindow::_EditCopy_Action);
}

// The controls take the loaded settings without a generation each; one password follows, made
// from all of them.
void PasswordGeneratorWindow::showSettings(const Password &settings)
{
    {
        const QSignalBlocker blockLength(LengthInput);
        const QSignalBlocker blockDash(DashSeparationCheckBox);
        DashSeparationCheckBox->setChecked(settings.dash_each > 0);
        LengthInput->setText(QString::number(settings.length));
        LowerCharsCheckBox->setChecked(settings.lower_chars);
        UpperCharsCheckBox->setChecked(settings.upper_chars);
        NumbersCheckBox->setChecked(settings.numbers);
        SpecialCharsCheckBox->setChecked(settings.special_chars);
        SaveSettingsCheckBox->setChecked(settings.save_settings);
    }
    generate_password();
}

void PasswordGeneratorWindow::connectHandlers()
{
    // The four class boxes and the dash box: UpperCharsCheckBox_Action and its kin.
    for (QCheckBox *box : {UpperCharsCheckBox, LowerCharsCheckBox, NumbersCheckBox, SpecialCharsCheckBox,
                           DashSeparationCheckBox})
        connect(box, &QCheckBox::toggled, this, [this] { guarded([this] { generate_password(); }); });
    // LengthInput_TextChange
    connect(LengthInput, &QLineEdit::textChanged, this, [this] { guarded([this] { generate_password(); }); });
    LengthUpDownArrows->Up = [this] { set_password_length(1); };
    LengthUpDownArrows->Down = [this] { set_password_length(-1); };
    GeneratePasswordCanva->MouseDown = [this](int x, int y) { return GeneratePasswordCanva_MouseDown(x, y); };
    PropertyCopyButton->MouseDown = [this](int x, int y) { return PropertyCopyButton_MouseDown(x, y); };
    connect(SetPasswordButton, &QPushButton::clicked, this, [this] { guarded([this] { SetPasswordButton_Action(); }); });
    connect(ClosePushButton, &QPushButton::clicked, this, [this] { guarded([this] { ClosePushButton_Action(); }); });
    // Every way of closing ends here: the buttons, Escape, the title bar, the deferred close.
    connect(this, &QDialog::finished, this, [this] { guarded([this] { Event_Close(); }); });
    LengthInput->installEventFilter(this);
    PasswordInput->installEventFilter(this);
}

void PasswordGeneratorWindow::clearKeyboardFocus()
{
    if (QWidget *focus = focusWidget())
        focus->clearFocus();
}

Password PasswordGeneratorWindow::password_class_from_settings() const
{
    Password settings;
    settings.dash_each = DashSeparationCheckBox->isChecked() ? 5 : 0;
    settings.length = generator::generatedLength(LengthInput->text());
    settings.lower_chars = LowerCharsCheckBox->isChecked();
    settings.upper_chars = UpperCharsCheckBox->isChecked();
    settings.numbers = NumbersCheckBox->isChecked();
    settings.special_chars = SpecialCharsCheckBox->isChecked();
    return settings;
}

void PasswordGeneratorWindow::generate_password()
{
    const Password settings = password_class_from_settings();
    const qint64 dash = DashSeparationCheckBox->isChecked() ? 4 : 0;
    // The classes and the group size come from the settings object's fields.
    PasswordInput->setText(settings.generate_password(settings.length, dash, false, false, false, false, false));
    // setText leaves the cursor at the end, and a password longer than the field would show its
    // last characters.
    PasswordInput->setCursorPosition(0);
}

void PasswordGeneratorWindow::set_password_length(qint64 delta)
{
    const QString length = QString::number(generator::changedLength(LengthInput->text(), delta));
    if (length != LengthInput->text())
        LengthInput->setText(length);
}

bool PasswordGeneratorWindow::GeneratePasswordCanva_MouseDown(int, int)
{
    generate_password();
    return false;
}

// --- Keys -------------------------------------------------------------------------------------------

bool PasswordGeneratorWindow::handleKey(KeyPlace place, const QString &key)
{
    const generator::KeyOutcome outcome = generator::generatorKey(place, key);
    switch (outcome.effect) {
    case KeyEffect::LengthUp:
        set_password_length(1);
        break;
    case KeyEffect::LengthDown:
        set_password_length(-1);
        break;
    case KeyEffect::Generate:
        generate_password();
        break;
    case KeyEffect::None:
        break;
    }
    return outcome.consumed;
}

bool PasswordGeneratorWindow::LengthInput_KeyDown(const QString &key)
{
    return handleKey(KeyPlace::LengthInput, key);
}

bool PasswordGeneratorWindow::PasswordInput_KeyDown(const QString &key)
{
    return handleKey(KeyPlace::PasswordInput, key);
}

bool PasswordGeneratorWindow::Event_KeyDown(const QString &key)
{
    return handleKey(KeyPlace::Window, key);
}

bool PasswordGeneratorWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress || (watched != LengthInput && watched != PasswordInput))
        return QDialog::eventFilter(watched, event);
    const auto *keyEvent = static_cast<QKeyEvent *>(event);
    const QString key = generator::keyText(keyEvent->key(), keyEvent->text());
    return guarded([&] { return watched == LengthInput ? LengthInput_KeyDown(key) : PasswordInput_KeyDown(key); });
}

// Keys that reach the sheet itself: no control has the focus, or the focused one left the key.
// Qt's own handling follows (Return presses the default button, Escape closes the sheet).
void PasswordGeneratorWindow::keyPressEvent(QKeyEvent *event)
{
    const QString key = generator::keyText(event->key(), event->text());
    guarded([&] { Event_KeyDown(key); });
    QDialog::keyPressEvent(event);
}

QList<qint64> PasswordGeneratorWindow::HintLabelIndexes() const
{
    return m_hints->HintLabelIndexes();
}

} // namespace ostrelle
