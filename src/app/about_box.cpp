/*
 * Builds the About text around the version that App reports and shows it in a message box over the
 * given parent.
 */
#include "app/about_box.h"

#include "app/app.h"
#include "platform_gui/dialogs.h"

namespace ostrelle {

QString aboutText()
{
    return QStringLiteral("Ostrelle App\n\nVersion ") + App::version()
        + QStringLiteral("\n\nMade with care for people who keep many secrets.");
}

void showAboutBox(QWidget *parent)
{
    platform::Dialogs::message(parent, aboutText());
}

} // namespace ostrelle
