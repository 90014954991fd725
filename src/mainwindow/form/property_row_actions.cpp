#include "mainwindow/form/property_row_actions.h"

#include "app/preferences.h"
#include "mainwindow/passwords_window.h"
#include "platform_gui/clipboard.h"
#include "platform_gui/error_boundary.h"

#include <QPushButton>

namespace ostrelle {

namespace {

// The hint bubble's third argument has no effect; every caller passes this.
constexpr qint64 kHintNumber = 400;

} // namespace

PropertyRowActions::PropertyRowActions(PasswordsWindow &window)
    : w(window)
    , m_shellRunner(new platform::ProcessShellRunner(platform::kShellTimeLimit, &window))
{
}

editor::ActionServices PropertyRowActions::services()
{
    if (m_override)
        return *m_override;
    return {platform::clipboard(), m_urlOpener, m_terminal, *m_shellRunner, m_modifierKeys};
}

bool PropertyRowActions::editMode() const
{
    return w.CancelButton->isEnabled();
}

void PropertyRowActions::finish(qint64 index, bool focus, const editor::ActionEnd &end, bool runButton)
{
    if (end.hint)
        w.show_hint(end.hint->text, end.hint->alert, kHintNumber);
    if (end.minimise)
        w.showMinimized();
    if (!focus || !w.PropertiesOrder.contains(index))
        return;
    if (runButton)
        w.PropertyRunButton[index]->setFocus();
    else
        w.PropertyCopyButton[index]->setFocus();
}

void PropertyRowActions::copy_property(qint64 index, bool focus)
{
    const editor::ActionEnd end = editor::copyProperty(w.PropertyValueInput[index]->wholeText(),
                                                       w.PropertyLabel[index]->text(), editMode(), services());
    finish(index, focus, end, false);
}

void PropertyRowActions::run_property(qint64 index, bool focus)
{
    const editor::RunRequest request = editor::runRequest(
        w.PropertyTypes.value(index), w.PropertyValueInput[index]->wholeText(), w.PreferencesInstance->shell_praefix());
    // While a hidden command still runs, the runner refuses the next one and this click does
    // nothing.
    editor::runProperty(request, services(), [this] { return editMode(); },
                        [this, index, focus](const editor::ActionEnd &end) {
                            platform::guarded([&] { finish(index, focus, end, true); });
                        });
}

// Each timer masks the row it was started for, so a second "show" within the three seconds
// cannot leave the first password readable.
void PropertyRowActions::show_password(qint64 index)
{
    w.PropertyValueInput[index]->setTextEcho(QLineEdit::Normal);
    if (editMode())
        return;
    w.method_integer_param = index;
    platform::later(editor::kShowPasswordMilliseconds, &w, [this, index] { hide_the_password(index); });
}

// A row whose controls went to another row since has nothing left to mask.
void PropertyRowActions::hide_the_password(qint64 index)
{
    if (DesignTextField *input = w.PropertyValueInput[index])
        input->setTextEcho(QLineEdit::Password);
}

} // namespace ostrelle
