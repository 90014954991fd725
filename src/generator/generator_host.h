#pragma once
// What the generator sheet needs of the window whose property row it fills. The main window
// implements it (the three calls that share its own methods' names and signatures are those
// methods); the sheet is given it in row mode only and touches nothing else of the window.
#include <QString>
#include <QtGlobal>

namespace ostrelle {

class GeneratorHost {
public:
    virtual ~GeneratorHost() = default;

    // Sets the text of the value input of the property row `index`.
    virtual void setPropertyValue(qint64 index, const QString &value) = 0;
    // The window's own hint bubble; the number has no effect.
    virtual void show_hint(const QString &message, bool alert, qint64 number) = 0;
    // Highlights the row `index` (on) or ends its highlight; refused while the lock is set.
    virtual void highlight_property(qint64 index, bool on) = 0;
    // Sets or clears the lock that keeps every highlight of the form as it is.
    virtual void setHighlightPropertyLock(bool locked) = 0;
    // The record form checks its unsaved changes (Save becomes available when there are some);
    // true when the form differs from the loaded record.
    virtual bool form_status_changed() = 0;
};

} // namespace ostrelle
