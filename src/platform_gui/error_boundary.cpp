/*
 * Logs an error, then shows it if widgets are available.
 */
#include "platform_gui/error_boundary.h"

#include <QApplication>
#include <QDebug>
#include "platform_gui/dialogs.h"

namespace ostrelle::platform {

void reportUnhandledError(const QString &message, const QString &explanation)
{
    qDebug().noquote() << "Unhandled error:" << message;
    // Null without an application object or with a non-widget one, where a message box would abort
    // the process.
    if (qobject_cast<QApplication *>(QCoreApplication::instance()))
        Dialogs::message(QApplication::activeWindow(), message, explanation);
}

} // namespace ostrelle::platform
