#pragma once
// Shared by the tests of the application shell: each test leaves no window behind.
#include "platform/gui/dialogs.h"

#include <QApplication>
#include <QMainWindow>
#include <QPointer>
#include <QStringList>
#include <QTimer>

#include <algorithm>

namespace ostrelle::test {

// The titles of the visible windows, sorted.
inline QStringList visibleWindowTitles()
{
    QStringList titles;
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (const QWidget *window : windows) {
        if (window->isVisible() && qobject_cast<const QMainWindow *>(window))
            titles << window->windowTitle();
    }
    std::sort(titles.begin(), titles.end());
    return titles;
}

// Runs the event loop as the program does, until something quits it; 2 when nothing did within
// five seconds.
inline int runUntilQuit()
{
    QTimer safety;
    safety.setSingleShot(true);
    QObject::connect(&safety, &QTimer::timeout, [] { QCoreApplication::exit(2); });
    safety.start(5000);
    return QApplication::exec();
}

// Closes and deletes every window and restores the real dialogs.
inline void discardAllWindows()
{
    QApplication::closeAllWindows();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Deleting a window deletes the menus it holds, which are top-level widgets too.
    QList<QPointer<QMainWindow>> windows;
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (auto *window = qobject_cast<QMainWindow *>(widget))
            windows << window;
    }
    for (const QPointer<QMainWindow> &window : windows)
        delete window.data();
    platform::Dialogs::setMessageHook({});
    platform::Dialogs::setConfirmHook({});
}

} // namespace ostrelle::test
