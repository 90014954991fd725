#include "app/app.h"
#include "connect_windows.h"
#include "unlock/login_window.h"

#include <QApplication>

int main(int argc, char **argv)
{
    // High-resolution screens and the system's colour scheme need no declaration in Qt 6.
    QApplication application(argc, argv);
    ostrelle::connectWindows();
    ostrelle::App app; // automatic quitting on; the start-up decision 10 ms from now
    app.installMenuBar();
    if (!ostrelle::App::checkDataFolder())
        return 1;
    ostrelle::LoginWindow::instance(); // the default window
    return application.exec();
}
