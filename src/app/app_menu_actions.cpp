#include "app/about_box.h"
#include "app/app.h"
#include "app/update_check.h"

#include <QApplication>

namespace ostrelle {

// Both actions serve whichever window is in front; their dialogs stand over it.
bool App::_Checkforupdate_Action()
{
    return UpdateCheck::run(QApplication::activeWindow());
}

bool App::_AboutItem_Action()
{
    showAboutBox(QApplication::activeWindow());
    return true;
}

} // namespace ostrelle
