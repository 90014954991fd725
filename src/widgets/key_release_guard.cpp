/*
 * Tells a text field which key releases to skip: an application-wide event filter tracks the keys
 * held down, copies that set when the field gains focus, and reports a copied key just before its
 * release reaches the field.
 */
#include "widgets/key_release_guard.h"

#include "widgets/design_controls.h"

#include <QApplication>
#include <QKeyEvent>
#include <QSet>

namespace ostrelle {

namespace {

// Follows every key of the application: which are down, and which of them were down when the
// field took the focus.
class KeysPressedElsewhere final : public QObject {
public:
    explicit KeysPressedElsewhere(DesignTextField *field)
        : QObject(field)
        , m_field(field)
    {
        qApp->installEventFilter(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease: {
            const auto *key = static_cast<const QKeyEvent *>(event);
            // A held key can repeat as release and press pairs, which would wrongly end its hold
            // here.
            if (key->isAutoRepeat())
                break;
            if (event->type() == QEvent::KeyPress) {
                m_down.insert(key->key());
                // Pressed anew in the field, the key's next release belongs to the field.
                if (watched == m_field)
                    m_elsewhere.remove(key->key());
            } else {
                m_down.remove(key->key());
                if (watched == m_field && m_elsewhere.remove(key->key()))
                    m_field->skipReleaseOf(key->key());
            }
            break;
        }
        case QEvent::FocusIn:
            if (watched == m_field)
                m_elsewhere = m_down;
            break;
        default:
            break;
        }
        return false;
    }

private:
    DesignTextField *m_field;
    QSet<int> m_down;
    QSet<int> m_elsewhere;
};

} // namespace

void skipReleasesOfKeysPressedElsewhere(DesignTextField *field)
{
    // The field owns the filter as its QObject parent, so both go together.
    new KeysPressedElsewhere(field);
}

} // namespace ostrelle
