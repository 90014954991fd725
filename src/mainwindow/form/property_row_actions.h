#pragma once
// The property rows' actions on the main window: copy a row's value, run it (open the address,
// start the terminal, run the hidden command) and show a masked password for a while. The rules
// are those of property_actions.h; this class reads the row's controls, owns the platform
// services the actions use, and applies what an action gives back to the window.
#include "editor/property_actions.h"
#include "platform_gui/modifier_keys.h"
#include "platform_gui/url_opener.h"
#include "platform/shell_runner.h"
#include "platform/terminal.h"

#include <optional>

namespace ostrelle {

class PasswordsWindow;

class PropertyRowActions {
public:
    explicit PropertyRowActions(PasswordsWindow &window);

    // Tests put fakes in place of the platform services; the fakes must outlive their use.
    void setServices(const editor::ActionServices &services) { m_override.emplace(services); }

    // Copies row I's value, shows the hint, minimises the window by the rule, and with `focus`
    // gives the copy button the focus.
    void copy_property(qint64 index, bool focus);
    // Runs row I by its type. A hidden command ends later: the hint, the minimise rule and the
    // focus follow then; a click while one runs does nothing.
    void run_property(qint64 index, bool focus);
    // Shows row I's value in the clear; in view mode it is masked again three seconds later.
    void show_password(qint64 index);
    void hide_the_password(qint64 index);

private:
    editor::ActionServices services();
    bool editMode() const;
    void finish(qint64 index, bool focus, const editor::ActionEnd &end, bool runButton);

    PasswordsWindow &w;
    platform::SystemUrlOpener m_urlOpener;
    platform::SystemTerminal m_terminal;
    // A child of the window: closing the window kills a command still running and drops its end.
    platform::ProcessShellRunner *m_shellRunner;
    platform::SystemModifierKeys m_modifierKeys;
    std::optional<editor::ActionServices> m_override;
};

} // namespace ostrelle
