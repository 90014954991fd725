// The hint bubbles of the main window: the shared overlay hints (app/hint_bubble.h), centred
// over the window's content area. Each hint is one overlay widget, freed once it is hidden.
#include "mainwindow/passwords_window.h"

#include "app/hint_bubble.h"

namespace ostrelle {

void PasswordsWindow::show_hint(const QString &message, bool alert, qint64 number)
{
    m_hints->show_hint(message, alert, number);
}

void PasswordsWindow::hide_hint()
{
    m_hints->hide_hint();
}

QList<qint64> PasswordsWindow::HintLabelIndexes() const
{
    return m_hints->HintLabelIndexes();
}

} // namespace ostrelle
