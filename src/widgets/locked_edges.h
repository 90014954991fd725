#pragma once
// Locked edges of the controls on a canvas: a control keeps its distance to each locked edge of
// the canvas while the canvas is resized. Locked left and right it stretches horizontally,
// locked right only it moves with the right edge; the same holds for top and bottom.
#include <QFlags>
#include <QList>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QWidget>

namespace ostrelle {

enum class Lock { Left = 1, Top = 2, Right = 4, Bottom = 8 };
Q_DECLARE_FLAGS(Locks, Lock)
Q_DECLARE_OPERATORS_FOR_FLAGS(Locks)

// Where a control at `geometry` goes when its canvas changes from `from` to `to`. A stretched
// control never gets a negative size.
QRect lockedGeometry(const QRect &geometry, Locks locks, const QSize &from, const QSize &to);

// The controls of one canvas whose edges are locked, moved and stretched by resized().
class EdgeLocks {
public:
    // The canvas's size when the controls are placed at their design places.
    explicit EdgeLocks(const QSize &designSize) : m_size(designSize) {}

    // Controls locked left and top only need no entry; any other lock does.
    void lock(QWidget *control, Locks locks);
    // Applies the change from the last size to `size` to every control still there.
    void resized(const QSize &size);
    // How often resized() moved the controls: what remembers the places it gave controls tells
    // by it whether they may have moved since.
    quint64 moves() const { return m_moves; }

private:
    struct Entry {
        QPointer<QWidget> control;
        Locks locks;
    };
    QList<Entry> m_entries;
    QSize m_size;
    quint64 m_moves = 0;
};

} // namespace ostrelle
