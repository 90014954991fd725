#pragma once
// Deferred calls that run only when a test moves time on, in place of real timers: a component
// that takes a scheduler (milliseconds, context, call) is given scheduler(), and advanceTo(t)
// runs every call due by t, in the order of its due time, skipping those whose context is gone.
#include <QObject>
#include <QPointer>

#include <functional>
#include <vector>

namespace ostrelle::test {

class ManualTimers {
public:
    qint64 now() const { return m_now; }

    auto scheduler()
    {
        return [this](int milliseconds, QObject *context, std::function<void()> call) {
            m_pending.push_back({m_now + milliseconds, m_sequence++, context, std::move(call)});
        };
    }

    // Moves time to `time`, running the calls that fall due on the way (also those that the
    // calls themselves schedule within that time).
    void advanceTo(qint64 time)
    {
        for (;;) {
            auto next = m_pending.end();
            for (auto it = m_pending.begin(); it != m_pending.end(); ++it) {
                if (it->due <= time
                    && (next == m_pending.end() || it->due < next->due
                        || (it->due == next->due && it->sequence < next->sequence)))
                    next = it;
            }
            if (next == m_pending.end())
                break;
            Pending call = std::move(*next);
            m_pending.erase(next);
            m_now = call.due;
            if (call.context)
                call.call();
        }
        m_now = time;
    }

    std::size_t pendingCount() const { return m_pending.size(); }

private:
    struct Pending {
        qint64 due;
        qint64 sequence;
        QPointer<QObject> context;
        std::function<void()> call;
    };

    qint64 m_now = 0;
    qint64 m_sequence = 0;
    std::vector<Pending> m_pending;
};

} // namespace ostrelle::test
