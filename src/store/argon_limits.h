#pragma once
// How much work one Argon2 derivation may be given. Costs come from the setup window's inputs
// and from the files "s" and "y"; without a bound a typed or stored cost could freeze the
// program for hours or ask for more memory than the machine has. Every derivation is held to
// this one bound: the setup refuses costs beyond it, the unlock counts stored costs beyond it
// as a damaged file, and Credential::argon2_generate refuses to run them.
#include <QtGlobal>

#include <cstdint>

namespace ostrelle {

struct ArgonLimits {
    // Argon2's own range: at least one pass over at least 8 KiB for each of the 4 lanes, and
    // 32-bit counts.
    static constexpr qint64 kMinTime = 1;
    static constexpr qint64 kMinMemory = 32;
    static constexpr qint64 kMaxCost = 4294967295LL;
    // The work of one derivation, counted as its passes times the KiB of memory each pass
    // fills: 2^26, some 17 to 75 seconds on the machine this was measured on, quiet or busy,
    // and 27 times what its calibration chooses (about 100 passes over 25 MB).
    static constexpr qint64 kMaxWork = qint64(1) << 26;
    // Each pass starts its threads anew, which over a small memory costs about as much as
    // filling this many KiB on a busy machine (some 15 ms a pass): a pass is counted as at
    // least this much work.
    static constexpr qint64 kLeastPassWork = 16384;

    // The largest memory cost in KiB: half the physical memory. Where the machine does not tell
    // its memory, only the work bound holds.
    qint64 maxMemory = kMaxWork;

    // The largest time cost with `memory` KiB (memory within its own range).
    qint64 maxTime(qint64 memory) const;
    // Both costs within their ranges.
    bool allows(qint64 time, qint64 memory) const;
};

// The bound of a machine with this much physical memory (0: unknown).
ArgonLimits argonLimits(std::uint64_t physicalMemoryBytes);
// The bound of this machine.
ArgonLimits machineArgonLimits();

} // namespace ostrelle
