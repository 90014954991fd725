#include "app/app.h"
#include "connect_windows.h"
#include "platform/process_protection.h"
#include "unlock/login_window.h"

#include <QApplication>
#include <QDebug>

int main(int argc, char **argv)
{
    // Before anything is read: no core dump or other process may see the keys in this memory.
    const QStringList unprotected = ostrelle::platform::protectProcessMemory();
    // High-resolution screens and the system's colour scheme need no declaration in Qt 6.
    QApplication application(argc, argv);
    ostrelle::connectWindows();
    for (const QString &failure : unprotected)
        qWarning().noquote() << failure;
    ostrelle::App app; // automatic quitting on; the start-up decision 10 ms from now
    app.installMenuBar();
    if (!app.checkDataFolder())
        return 1;
    ostrelle::LoginWindow::instance(); // the default window
    return application.exec();
}
