#pragma once
// Shared by the tests of the application shell: each test leaves no window behind, works in a
// temporary data folder and answers the dialogs itself.
#include "temporary_data_folder.h"
#include "platform_gui/dialogs.h"

#include <QApplication>
#include <QFile>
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

// Answers every message and confirmation without a real modal dialog and records them.
class RecordedDialogs {
public:
    struct Confirmation {
        QString actionCaption;
        QString text;
        QString explanation;
    };

    explicit RecordedDialogs(bool confirmAnswer = false)
    {
        platform::Dialogs::setMessageHook([this](const QString &text, const QString &explanation) {
            messages << text;
            explanations << explanation;
        });
        platform::Dialogs::setConfirmHook(
            [this, confirmAnswer](const QString &caption, const QString &text, const QString &explanation) {
                confirmations.push_back({caption, text, explanation});
                return confirmAnswer;
            });
    }
    ~RecordedDialogs()
    {
        platform::Dialogs::setMessageHook({});
        platform::Dialogs::setConfirmHook({});
    }
    RecordedDialogs(const RecordedDialogs &) = delete;
    RecordedDialogs &operator=(const RecordedDialogs &) = delete;

    QStringList messages;
    QStringList explanations;
    QList<Confirmation> confirmations;
};

inline QByteArray fileContent(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace ostrelle::test
