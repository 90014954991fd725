#pragma once
// The one open window of a kind (login window, tips window): created on request, forgotten as
// soon as it closes, even before Qt deletes it.
#include <QPointer>

namespace ostrelle {

template <typename Window>
class SingleWindow {
public:
    // The open window, or nullptr.
    static Window *current() { return slot(); }

    // The open window; when none is open, a new one from `create` is shown.
    template <typename Create>
    static Window *instance(Create create)
    {
        if (!slot()) {
            slot() = create();
            slot()->show();
        }
        return slot();
    }

    // For the window's closeEvent, once the close is accepted.
    static void forget(const Window *window)
    {
        if (slot() == window)
            slot() = nullptr;
    }

private:
    static QPointer<Window> &slot()
    {
        static QPointer<Window> window;
        return window;
    }
};

} // namespace ostrelle
