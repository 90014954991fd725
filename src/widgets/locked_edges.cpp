#include "widgets/locked_edges.h"

#include <algorithm>

namespace ostrelle {

namespace {

// One axis: the start and length of a control given the two locks of that axis.
void lockAxis(int &start, int &length, bool lowLocked, bool highLocked, int change)
{
    if (lowLocked && highLocked)
        length = std::max(0, length + change);
    else if (highLocked)
        start += change;
}

} // namespace

QRect lockedGeometry(const QRect &geometry, Locks locks, const QSize &from, const QSize &to)
{
    int left = geometry.x();
    int width = geometry.width();
    int top = geometry.y();
    int height = geometry.height();
    lockAxis(left, width, locks.testFlag(Lock::Left), locks.testFlag(Lock::Right), to.width() - from.width());
    lockAxis(top, height, locks.testFlag(Lock::Top), locks.testFlag(Lock::Bottom), to.height() - from.height());
    return QRect(left, top, width, height);
}

void EdgeLocks::lock(QWidget *control, Locks locks)
{
    // Locked left and top, a control stays where it is: each property row has two such.
    if (!(locks & (Lock::Right | Lock::Bottom)))
        return;
    m_entries.append({control, locks});
}

void EdgeLocks::resized(const QSize &size)
{
    if (size == m_size)
        return;
    m_entries.removeIf([](const Entry &entry) { return entry.control.isNull(); });
    for (const Entry &entry : std::as_const(m_entries))
        entry.control->setGeometry(lockedGeometry(entry.control->geometry(), entry.locks, m_size, size));
    m_size = size;
    ++m_moves;
}

} // namespace ostrelle
