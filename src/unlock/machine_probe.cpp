/*
 * Keeps one replaceable pair of functions, for the memory size and the Argon2 timing, and derives
 * the memory minimum and the limits from it. Both figures ask the probe at each call, so a
 * replacement takes effect at once.
 */
#include "unlock/machine_probe.h"

#include "platform/system_memory.h"
#include "store/credential.h"
#include "unlock/cost_calibration.h"

namespace ostrelle::unlock {

namespace {

MachineProbe realProbe()
{
    return {&platform::physicalMemoryBytes, [](qint64 timeCost, qint64 memoryCost) {
                return Credential::argon2_generate(kTimingPassword, kTimingSalt, timeCost, memoryCost).milliseconds;
            }};
}

MachineProbe &probeInUse()
{
    static MachineProbe probe = realProbe();
    return probe;
}

} // namespace

const MachineProbe &machineProbe()
{
    return probeInUse();
}

void setMachineProbe(MachineProbe probe)
{
    // Gaps are filled from a fresh real probe, not from the one in use, so an earlier replacement
    // does not linger.
    const MachineProbe real = realProbe();
    if (!probe.physicalMemoryBytes)
        probe.physicalMemoryBytes = real.physicalMemoryBytes;
    if (!probe.argonMilliseconds)
        probe.argonMilliseconds = real.argonMilliseconds;
    probeInUse() = std::move(probe);
}

qint64 machineMinimumMemory()
{
    return argonMinimumMemory(machineProbe().physicalMemoryBytes());
}

ArgonLimits machineLimits()
{
    return argonLimits(machineProbe().physicalMemoryBytes());
}

} // namespace ostrelle::unlock
