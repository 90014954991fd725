#pragma once
// What the import sheet needs of the window it was opened over: the main window implements it.
// The sheet holds it through ImportHostPointer, which empties itself once that window is gone.
#include <QObject>
#include <QPointer>

namespace ostrelle {

class ImportHost {
public:
    virtual ~ImportHost() = default;

    // Reloads the folder model and rebuilds the list, after an import changed the store.
    virtual void refresh_folder_view() = 0;
};

// A guarded pointer to the host: like QPointer, null once the window that implements the host
// is destroyed.
class ImportHostPointer {
public:
    // `window` is a QObject that implements ImportHost, or nullptr.
    template <typename Window>
    ImportHostPointer &operator=(Window *window)
    {
        m_window = window;
        m_host = window;
        return *this;
    }

    ImportHost *data() const { return m_window ? m_host : nullptr; }
    ImportHost *operator->() const { return data(); }
    explicit operator bool() const { return data() != nullptr; }

private:
    QPointer<QObject> m_window;
    ImportHost *m_host = nullptr;
};

} // namespace ostrelle
