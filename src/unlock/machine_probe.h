#pragma once
// What the setup learns about this machine: its physical memory and how long Argon2 takes at
// given costs. Tests replace both, so that the calibration and the checks run with scripted
// timings and small costs.
#include "store/argon_limits.h"

#include <QtGlobal>

#include <cstdint>
#include <functional>

namespace ostrelle::unlock {

// The fixed inputs of every timing derivation and of the cipher timing.
inline constexpr char kTimingPassword[] = "tovr319!";
inline constexpr char kTimingSalt[] = "an-extra-mint";
inline constexpr char kCipherTimingText[] = "an-opentext";

struct MachineProbe {
    std::function<std::uint64_t()> physicalMemoryBytes;
    // Milliseconds of one derivation of the timing password and salt at these costs.
    std::function<double(qint64 timeCost, qint64 memoryCost)> argonMilliseconds;
};

// The probe in use: the machine itself unless a test has set another.
const MachineProbe &machineProbe();
// An empty function in `probe` keeps the machine's own; MachineProbe{} restores both.
void setMachineProbe(MachineProbe probe);

// The minimum memory figure of this machine.
qint64 machineMinimumMemory();
// The most work one derivation may be given, by the physical memory the probe reports.
ArgonLimits machineLimits();

} // namespace ostrelle::unlock
