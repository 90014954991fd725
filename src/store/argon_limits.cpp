#include "store/argon_limits.h"

#include "platform/system_memory.h"

#include <algorithm>

namespace ostrelle {

qint64 ArgonLimits::maxTime(qint64 memory) const
{
    return std::min(kMaxCost, kMaxWork / std::max(memory, kLeastPassWork));
}

bool ArgonLimits::allows(qint64 time, qint64 memory) const
{
    return memory >= kMinMemory && memory <= maxMemory && time >= kMinTime && time <= maxTime(memory);
}

ArgonLimits argonLimits(std::uint64_t physicalMemoryBytes)
{
    ArgonLimits limits;
    if (physicalMemoryBytes > 0) {
        const auto halfKiB = static_cast<qint64>(std::min<std::uint64_t>(physicalMemoryBytes / 2048U,
                                                                          ArgonLimits::kMaxCost));
        limits.maxMemory = std::min(limits.maxMemory, halfKiB);
    }
    return limits;
}

ArgonLimits machineArgonLimits()
{
    // Every derivation asks for this bound, and each question to the system is a system call;
    // the physical memory does not change while the program runs.
    static const ArgonLimits limits = argonLimits(platform::physicalMemoryBytes());
    return limits;
}

} // namespace ostrelle
