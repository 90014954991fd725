#include "unlock/cost_calibration.h"

#include <QDebug>

#include <algorithm>
#include <cmath>

namespace ostrelle::unlock {

namespace {

// The master key aims at 700 ms and is done from 500 ms on; records aim at 6 ms, done from 5.
constexpr qint64 kMasterTargetMs = 700;
constexpr qint64 kMasterThresholdMs = 500;
constexpr qint64 kRecordTargetMs = 6;
constexpr qint64 kRecordThresholdMs = 5;
constexpr int kMasterShare = 70;
constexpr int kRecordShare = 30;

const QString kMasterLabel = QStringLiteral("Adjust Argon Master Password");
const QString kRecordLabel = QStringLiteral("Adjust Argon DB Record");

int clampProgress(qint64 value)
{
    return static_cast<int>(std::clamp<qint64>(value, 0, 100));
}

// The whole part of ms / threshold * share, divided first as the bar has always shown it.
qint64 share(qint64 ms, qint64 threshold, int part)
{
    return static_cast<qint64>(static_cast<double>(ms) / static_cast<double>(threshold) * part);
}

} // namespace

qint64 roundToNearest(double value)
{
    return std::llround(value);
}

qint64 argonMinimumMemory(std::uint64_t physicalMemoryBytes)
{
    const std::uint64_t megabytes = physicalMemoryBytes / 1000000U;
    return roundToNearest(static_cast<double>(megabytes) / 4.0);
}

qint64 nextCalcCost(const QString &label, qint64 cost, qint64 ms, qint64 targetMs)
{
    const double measured = static_cast<double>(std::max<qint64>(ms, 1));
    const qint64 proposal =
        roundToNearest(static_cast<double>(cost) / measured * static_cast<double>(targetMs));
    const qint64 percentage = roundToNearest(measured / static_cast<double>(targetMs) * 100.0);
    const qint64 difference = proposal - cost;

    qint64 result = 0;
    QString reason;
    if (difference >= -1 && difference <= 1) {
        result = -1;
        reason = label + QStringLiteral(" => Finished, difference too smal");
    } else if (percentage < 70) {
        const qint64 step = roundToNearest(static_cast<double>(difference) * 0.5);
        result = cost + step;
        reason = label + QStringLiteral(" => stepped up/down by: %1 corrected from: %2").arg(step).arg(difference);
    } else {
        result = proposal;
        reason = label + QStringLiteral(" => near to destination or above, percents fullfilled: %1").arg(percentage);
    }
    // A cost Argon2 cannot take is never proposed.
    if (result != -1)
        result = std::clamp<qint64>(result, 1, kMaxTimeCost);

    qDebug().noquote() << reason;
    qDebug().noquote() << label + QStringLiteral(" || CalcCost: %1, MS current: %2, MS expected: %3 => CalcCost: %4")
                                      .arg(cost)
                                      .arg(ms)
                                      .arg(targetMs)
                                      .arg(result);
    return result;
}

CostCalibration::CostCalibration(Measure measure, ArgonLimits limits)
    : m_measure(std::move(measure))
    , m_limits(limits)
{
}

CalibrationCosts CostCalibration::start(qint64 minimumMemory)
{
    m_phase = CalibrationPhase::MasterKey;
    return CalibrationCosts{8, 4 * minimumMemory, 1, minimumMemory};
}

// One phase of the chain: its derivation costs, its aim and where its share of the bar starts.
struct CostCalibration::Phase {
    const QString &label;
    qint64 CalibrationCosts::*time;
    qint64 CalibrationCosts::*memory;
    qint64 targetMs;    // what the next cost aims at
    qint64 thresholdMs; // the phase ends once a derivation takes this long
    int firstProgress;  // the bar's value where the phase's share starts
    int share;          // the phase's share of the bar
    CalibrationPhase following;
};

int CostCalibration::step(CalibrationCosts &costs)
{
    static const Phase masterKey{kMasterLabel, &CalibrationCosts::masterTime, &CalibrationCosts::masterMemory,
                                 kMasterTargetMs, kMasterThresholdMs, 0, kMasterShare, CalibrationPhase::Records};
    static const Phase records{kRecordLabel, &CalibrationCosts::recordTime, &CalibrationCosts::recordMemory,
                               kRecordTargetMs, kRecordThresholdMs, kMasterShare, kRecordShare,
                               CalibrationPhase::Ended};
    switch (m_phase) {
    case CalibrationPhase::MasterKey:
        return stepPhase(masterKey, costs);
    case CalibrationPhase::Records:
        return stepPhase(records, costs);
    case CalibrationPhase::NotRunning:
    case CalibrationPhase::Ended:
        break;
    }
    return 100;
}

int CostCalibration::stepPhase(const Phase &phase, CalibrationCosts &costs)
{
    qint64 &time = costs.*phase.time;
    const qint64 memory = costs.*phase.memory;
    const auto ms = static_cast<qint64>(m_measure(time, memory));
    const qint64 next = std::min(nextCalcCost(phase.label, time, ms, phase.targetMs), m_limits.maxTime(memory));
    const qint64 progress = share(ms, phase.thresholdMs, phase.share);
    // Below the threshold the next cost lies above the one measured, unless the step is too
    // small to matter (-1) or the cost is already the largest the limits allow: the phase ends.
    if (progress < phase.share && next > time)
        time = next;
    else
        m_phase = phase.following;
    return clampProgress(phase.firstProgress + progress);
}

} // namespace ostrelle::unlock
