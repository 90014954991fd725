#pragma once
// A control array: controls of one design under one name, told apart by index. The design makes
// the template, index 0, which lies off-screen; every further member is made at run time by the
// same maker, so it takes over the template's design and event hook-ups, and gets the next
// index. Indexes are never reused in a window's life, also after a member was removed; a
// released member can be adopted again under a new index.
// An index can be reserved for a member made later (a row far out of sight): looking it up
// first asks the array's maker of missing members, which may make it then.
#include <QList>
#include <QObject>
#include <QPointer>

#include <functional>
#include <map>

namespace ostrelle {

template <typename Control>
class ControlArray {
public:
    // Makes one member for the index it is given: creates the control on the window, applies
    // the array's design (position and size are the template's) and hooks its events.
    using Maker = std::function<Control *(qint64 index)>;

    ControlArray() = default;
    ControlArray(const ControlArray &) = delete;
    ControlArray &operator=(const ControlArray &) = delete;

    void setMaker(Maker maker) { m_maker = std::move(maker); }
    // Called by a lookup of a reserved index that has no member yet, before it looks again.
    void setMissingMemberMaker(std::function<void(qint64 index)> make) { m_makeMissing = std::move(make); }

    // The template, index 0; made once, by the design.
    Control *makeTemplate()
    {
        Q_ASSERT(m_members.empty());
        return add();
    }

    // A new member under the next index; its user places and shows it.
    Control *clone() { return add(); }

    // The member under `index`, or nullptr when there is none (never made, or removed).
    Control *at(qint64 index) const
    {
        auto found = m_members.find(index);
        if (found != m_members.end() && !found->second && m_makeMissing) {
            m_makeMissing(index);
            found = m_members.find(index);
        }
        return found == m_members.end() ? nullptr : found->second.data();
    }
    Control *operator[](qint64 index) const { return at(index); }

    // The index of a member, or -1 for a control that is not one.
    qint64 indexOf(const QObject *control) const
    {
        for (const auto &[index, member] : m_members) {
            if (member.data() == control)
                return index;
        }
        return -1;
    }

    // The indexes of the members that exist, lowest first; the template's 0 among them.
    QList<qint64> indexes() const
    {
        QList<qint64> result;
        for (const auto &[index, member] : m_members) {
            if (member)
                result.append(index);
        }
        return result;
    }

    // The members made at run time, without the template, lowest index first.
    QList<Control *> clones() const
    {
        QList<Control *> result;
        for (const auto &[index, member] : m_members) {
            if (index > 0 && member)
                result.append(member.data());
        }
        return result;
    }

    // The index the next clone gets.
    qint64 nextIndex() const { return m_next; }

    // Hands out the next index with no member under it yet; cloneAt or adoptAt fills it.
    qint64 reserve()
    {
        const qint64 index = m_next++;
        m_members.emplace(index, QPointer<Control>());
        return index;
    }
    // Whether `index` is reserved and still waits for its member.
    bool waiting(qint64 index) const
    {
        const auto found = m_members.find(index);
        return found != m_members.end() && !found->second;
    }
    // A new member, made by the maker, under an index reserve handed out.
    Control *cloneAt(qint64 index)
    {
        Q_ASSERT(m_maker && waiting(index));
        return place(index, m_maker(index));
    }
    // adopt, under an index reserve handed out.
    Control *adoptAt(qint64 index, Control *control)
    {
        Q_ASSERT(waiting(index));
        return place(index, control);
    }

    // Deletes a clone; its index is not given out again. The template stays.
    void remove(qint64 index)
    {
        const auto found = m_members.find(index);
        if (index == 0 || found == m_members.end())
            return;
        if (found->second)
            found->second->deleteLater();
        m_members.erase(found);
    }

    // Takes a clone out of the array without deleting it: its index then finds nothing, and the
    // control can be adopted again. nullptr for the template and for an index without a member.
    Control *release(qint64 index)
    {
        const auto found = m_members.find(index);
        if (index == 0 || found == m_members.end())
            return nullptr;
        Control *control = found->second.data();
        m_members.erase(found);
        return control;
    }

    // Gives a control that this array's maker made and that was released the next index, as a
    // clone would get it; its design and event hook-ups stay as the maker made them.
    Control *adopt(Control *control)
    {
        const qint64 index = m_next++;
        control->Index = index;
        m_members.emplace(index, QPointer<Control>(control));
        return control;
    }

private:
    Control *add()
    {
        Q_ASSERT(m_maker);
        const qint64 index = m_next++;
        Control *control = m_maker(index);
        control->Index = index;
        m_members.emplace(index, QPointer<Control>(control));
        return control;
    }

    Control *place(qint64 index, Control *control)
    {
        control->Index = index;
        m_members[index] = QPointer<Control>(control);
        return control;
    }

    Maker m_maker;
    std::function<void(qint64)> m_makeMissing;
    std::map<qint64, QPointer<Control>> m_members;
    qint64 m_next = 0;
};

} // namespace ostrelle
