#include "generator/password_generator_window.h"

#include "app/main_menu_bar.h"

namespace ostrelle {

PasswordGeneratorWindow::PasswordGeneratorWindow()
{
    setAttribute(Qt::WA_DeleteOnClose);
    setCentralWidget(new QWidget(this));
    MainMenuBar::instance().install(this);
    AddMenuHandlers();
}

void PasswordGeneratorWindow::AddMenuHandlers()
{
    MainMenuBar::instance().bind(this, QStringLiteral("EditCopy"), &PasswordGeneratorWindow::_EditCopy_Action);
}

// No password is generated yet, so there is nothing to copy.
bool PasswordGeneratorWindow::_EditCopy_Action()
{
    return true;
}

} // namespace ostrelle
