// The main window's colours in dark and light mode: the window's own background and the
// description area follow the appearance and the editing state, checked at every paint and
// applied only when they changed.
#include "mainwindow/passwords_window.h"

#include "app/app.h"
#include "mainwindow/colour_state.h"
#include "platform_gui/screen.h"

#include <QApplication>
#include <QPushButton>

namespace ostrelle {

QColor PasswordsWindow::window_background_color()
{
    return window_colours::background();
}

QColor PasswordsWindow::enabled_input_background_color()
{
    return window_colours::enabledInput();
}

QColor PasswordsWindow::disabled_input_background_color()
{
    return window_colours::disabledInput();
}

void PasswordsWindow::Event_Paint()
{
    ColourInputs inputs;
    inputs.dark = platform::isDarkMode();
    // Shown, not hidden explicitly: the paint may come before the window is on screen.
    inputs.cancelEnabled = CancelButton->isEnabled();
    inputs.cancelVisible = !CancelButton->isHidden();
    inputs.folderCancelEnabled = CancelFolderButton->isEnabled();
    inputs.folderCancelVisible = !CancelFolderButton->isHidden();
    const QString key = colourStateKey(inputs);
    if (key != window_color_trigger) {
        window_color_trigger = key;
        DescriptionInput->setBackgroundColour(editingState(inputs) ? App::inputEnabledBackgroundColor()
                                                                   : App::inputDisabledBackgroundColor());
        // In dark mode the platform's window background shows.
        m_canvas->setOwnBackground(!inputs.dark, window_background_color());
    }
    // The grey lines read on what the window draws behind them: its own background in light
    // mode, the desktop's window colour (whence the appearance is read) in dark mode, also after
    // a change of the desktop's colours that keeps the appearance.
    const QColor behind =
        inputs.dark ? QApplication::palette().color(QPalette::Window) : window_background_color();
    if (behind != m_greyTextBehind) {
        m_greyTextBehind = behind;
        m_greyText = window_colours::greyTextOn(behind);
        SessionWillExpireLabel->setTextColour(m_greyText);
        SyncedAtLabel->setTextColour(m_greyText);
    }
    if (FolderParentTitleLabel->textColour() != m_greyText)
        FolderParentTitleLabel->setTextColour(m_greyText);
}

} // namespace ostrelle
