/*
 * Passes address text to the desktop as a parsed URL.
 */
#include "platform_gui/url_opener.h"

#include <QDesktopServices>
#include <QUrl>

namespace ostrelle::platform {

bool SystemUrlOpener::open(const QString &address)
{
    // True means the request was accepted, not that a page loaded.
    return QDesktopServices::openUrl(QUrl(address, QUrl::TolerantMode));
}

} // namespace ostrelle::platform
