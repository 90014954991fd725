#pragma once
// What the property rows' actions do, without the window: which address a "url" row opens,
// which command line a "shell" row hands to the terminal, the hints, when the window is
// minimised afterwards, and the memory of the property last used in each record. The window
// reads its controls, calls these and hands the results to the platform services.
#include "editor/hint.h"
#include "platform_gui/clipboard.h"
#include "platform_gui/modifier_keys.h"
#include "platform_gui/url_opener.h"
#include "platform/shell_runner.h"
#include "platform/terminal.h"
#include "store/json.h"

#include <QString>
#include <QtGlobal>

#include <functional>
#include <optional>

namespace ostrelle::editor {

// The address that a "url" row opens: the value unchanged when its first four characters are
// "http" in any letter case ("HTTPS://x", "httpdocs"), otherwise "http://" in front of it
// ("ftp:x" gives "http://ftp:x", "" gives "http://").
QString urlToOpen(const QString &value);

// What running a row does, by the row's type.
struct RunRequest {
    enum class Kind {
        None,         // "name", "password", "separator" and unknown types
        OpenUrl,      // text: the address for the browser
        Terminal,     // text: the command line for a new terminal window
        HiddenShell,  // text: the command line to run out of sight
    };
    Kind kind = Kind::None;
    QString text;

    friend bool operator==(const RunRequest &, const RunRequest &) = default;
};
// `shellPraefix` is Preferences::shell_praefix(): it goes in front of a "shell" row's value
// only; a "hidden-shell" row runs its value as it stands.
RunRequest runRequest(const QString &type, const QString &value, const QString &shellPraefix);

// After a copy: the row's label and " copied".
Hint copiedHint(const QString &label);
// After a hidden command: `result: "` + what it printed + `"`, also when that is empty; an
// alert when the command was stopped at the time limit or could not be started.
Hint hiddenShellHint(const platform::ShellOutcome &outcome);

// After a copy or a run: minimise the main window when the form is in view mode and Shift or
// Option is held down at that moment. `current` must be the keyboard's state when the action
// has ended (ModifierKeys::current), not the state recorded with the click or key that began it.
bool minimiseAfterAction(bool editMode, platform::ModifierState current);

// The platform services that the actions hand their work to.
struct ActionServices {
    platform::Clipboard &clipboard;
    platform::UrlOpener &urlOpener;
    platform::Terminal &terminal;
    platform::ShellRunner &shellRunner;
    const platform::ModifierKeys &modifierKeys;
};

// What the window does once an action is over: show the hint, if any, then minimise itself
// when asked to.
struct ActionEnd {
    std::optional<Hint> hint;
    bool minimise = false;

    friend bool operator==(const ActionEnd &, const ActionEnd &) = default;
};

// copy_property's work: puts the value (the whole text, also of a masked row) on the clipboard,
// marked as a secret, and gives the copied hint and the minimise rule with the keys held now.
ActionEnd copyProperty(const QString &value, const QString &label, bool editMode, const ActionServices &services);

// run_property's work: opens the address, starts the terminal or runs the hidden command, and
// calls `ended` once the action is over: at once for every type but "hidden-shell", and for it
// from the event loop after the command has ended, with its hint. The form's mode and the
// modifier keys are read when the action is over, not when it began. False, and `ended` is never
// called, when a hidden command is still running: the window then does nothing. A failed browser
// or terminal start shows no hint. The window must own the shell runner, so that `ended` (which
// reaches into the window) is dropped with it.
bool runProperty(const RunRequest &request, const ActionServices &services, std::function<bool()> editMode,
                 std::function<void(const ActionEnd &)> ended);

// How long a password shown in view mode stays readable before it is masked again.
inline constexpr int kShowPasswordMilliseconds = 3000;

// A click on a copy button remembers the row, highlights it and makes it the clicked row only
// on "password" and "name" rows (any letter case); other rows are just copied. A click on a run
// button always does.
bool copyClickMarksRow(const QString &type);

// LastUsedPropertyPosition: record id in decimal digits to the display position of the property
// last used in that record ("0" for a new record never saved). Adds or replaces the member;
// `positions` becomes an object when it was none.
void rememberPropertyPosition(Json &positions, qint64 recordId, qint64 position);
// Where key_naviagtion_last_property starts the navigation (with no direction): nothing for a
// record id of 0 or below; the remembered position when it reads as an integer of 0 or more
// (a position past the last row then highlights nothing); 0 otherwise.
std::optional<qint64> lastPropertyStart(const Json &positions, qint64 recordId);

} // namespace ostrelle::editor
