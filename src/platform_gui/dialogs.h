#pragma once
// Every modal message and confirmation of the program goes through here, so tests can answer
// them without waiting for a real modal dialog.
#include <QString>

#include <functional>

class QWidget;

namespace ostrelle::platform {

class Dialogs {
public:
    // A modal message box with a message and an optional explanation, over the window of
    // `parent`; over the active window while that window is not on screen yet.
    static void message(QWidget *parent, const QString &text, const QString &explanation = {});

    // A modal caution dialog with an action button and a cancel button; true only when the
    // action button was pressed. Where cancelling is the safe answer, `cancelCaption` names the
    // cancel button and makes it the default, so that Return cancels too.
    static bool confirm(QWidget *parent, const QString &actionCaption, const QString &text,
                        const QString &explanation, const QString &cancelCaption = {});

    using MessageHook = std::function<void(const QString &text, const QString &explanation)>;
    using ConfirmHook = std::function<bool(const QString &actionCaption, const QString &text,
                                           const QString &explanation)>;
    // Tests replace the real dialogs; an empty hook restores them.
    static void setMessageHook(MessageHook hook);
    static void setConfirmHook(ConfirmHook hook);
};

} // namespace ostrelle::platform
