#pragma once
// Fitting the Argon2 costs to this machine: the memory costs follow the physical memory, then
// the time cost of the master key and that of records are raised, one timed derivation per
// step, until a derivation takes long enough. No widgets here: the setup window drives the
// steps from one-shot timer calls and shows the costs this logic hands back.
#include "store/argon_limits.h"

#include <QString>
#include <QtGlobal>

#include <cstdint>
#include <functional>

namespace ostrelle::unlock {

// Rounding to the nearest whole number, one rule everywhere in the setup: halves away from zero.
qint64 roundToNearest(double value);

// The smallest memory cost this machine should use, from its physical memory in bytes: whole
// decimal megabytes, divided by 4.
qint64 argonMinimumMemory(std::uint64_t physicalMemoryBytes);

// Argon2 accepts time costs up to this value (a 32-bit count of passes).
inline constexpr qint64 kMaxTimeCost = ArgonLimits::kMaxCost;

// The time cost to try next towards `targetMs` after a derivation at `cost` took `ms`, or -1
// when the step would be too small to matter. Writes the reasoning as two lines to the debug
// log, each starting with `label`. A measurement of 0 ms counts as 1 ms.
qint64 nextCalcCost(const QString &label, qint64 cost, qint64 ms, qint64 targetMs);

// The four costs the setup window shows, as whole numbers.
struct CalibrationCosts {
    qint64 masterTime = 0;
    qint64 masterMemory = 0;
    qint64 recordTime = 0;
    qint64 recordMemory = 0;
    bool operator==(const CalibrationCosts &) const = default;
};

enum class CalibrationPhase { NotRunning, MasterKey, Records, Ended };

// The chain of calibration steps. The derivation is handed in, so tests can script timings.
class CostCalibration {
public:
    // Milliseconds one derivation of the fixed test password takes at the given costs.
    using Measure = std::function<double(qint64 timeCost, qint64 memoryCost)>;

    static constexpr int kFirstStepDelayMs = 5;
    static constexpr int kStepDelayMs = 2;
    static constexpr int kStartProgress = 10;

    // No step proposes costs beyond `limits`: the chain ends at the largest time cost they
    // allow.
    explicit CostCalibration(Measure measure, ArgonLimits limits = {});

    // Enters the master-key phase and returns the start costs for `minimumMemory`.
    CalibrationCosts start(qint64 minimumMemory);

    // One derivation with the costs of the running phase. While the phase goes on it raises that
    // phase's time cost in `costs`; otherwise the time cost measured stays. Returns the progress
    // (0 to 100; a slow first measurement shows a full bar rather than more than full).
    int step(CalibrationCosts &costs);

    // Ends the chain where it stands; a step called afterwards does nothing.
    void stop() { m_phase = CalibrationPhase::NotRunning; }

    CalibrationPhase phase() const { return m_phase; }
    bool running() const
    {
        return m_phase == CalibrationPhase::MasterKey || m_phase == CalibrationPhase::Records;
    }

private:
    struct Phase;
    int stepPhase(const Phase &phase, CalibrationCosts &costs);

    Measure m_measure;
    ArgonLimits m_limits;
    CalibrationPhase m_phase = CalibrationPhase::NotRunning;
};

} // namespace ostrelle::unlock
