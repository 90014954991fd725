#include "app/app.h"

namespace ostrelle {

bool App::_Checkforupdate_Action()
{
    return true;
}

bool App::_AboutItem_Action()
{
    return true;
}

} // namespace ostrelle
