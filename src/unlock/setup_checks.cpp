/*
 * Turns the texts of the setup form into problems and warnings and writes nothing itself. Cost
 * texts pass a number reader and a range check before they reach the probe's measurement, so no
 * derivation starts with costs out of range. A failed rule appends to the shared lists and lets
 * the next one run, so the user sees the failures of one attempt together. Warnings are gathered
 * even when there are problems, and the caller decides what to show.
 */
#include "unlock/setup_checks.h"

#include "unlock/cost_calibration.h"

namespace ostrelle::unlock {

namespace {

// Both time minimums are inclusive: a master derivation of exactly 200 ms passes. For a record
// derivation 2 to 10 ms is the quiet band; 1 ms is a problem, 11 ms only a warning.
constexpr qint64 kMinMasterMs = 200;
constexpr qint64 kMinRecordMs = 2;
constexpr qint64 kRecordMemoryDivisor = 30;
constexpr qint64 kMaxQuietRecordMs = 10;

// A cost input, checked against what Argon2 and this machine can take.
std::optional<qint64> costInRange(const QString &text, const QString &name, qint64 lowest, qint64 highest,
                                  QStringList &problems)
{
    const std::optional<qint64> value = readWholeNumber(text);
    if (value && *value >= lowest && *value <= highest)
        return value;
    problems << QStringLiteral("%1 must be a whole number from %2 to %3").arg(name).arg(lowest).arg(highest);
    return std::nullopt;
}

// `what` must be empty or end in a space, since the pattern puts "is" directly after it.
QString tooFastMessage(const QString &what, qint64 ms, qint64 minimum)
{
    return QStringLiteral("Encryption Time for Argon %1is %2, but should be more than %3 milliseconds")
        .arg(what)
        .arg(ms)
        .arg(minimum);
}

QString memoryMessage(qint64 minimum)
{
    return QStringLiteral("Argon should need %1 Megabytes at least").arg(minimum);
}

} // namespace

std::optional<qint64> readWholeNumber(const QString &text)
{
    // The conversion fails for empty text, for "12.5" and for a number too large for 64 bits; `ok`
    // keeps these apart from a real 0.
    bool ok = false;
    const qint64 value = text.toLongLong(&ok);
    return ok ? std::optional<qint64>(value) : std::nullopt;
}

std::optional<ArgonCosts> usableCosts(const QString &timeText, const QString &memoryText, const QString &inputs,
                                      const ArgonLimits &limits, QStringList &problems)
{
    // The memory cost is read first because the time limit depends on it. Its message waits in
    // this list so that a problem with the time cost still comes before it.
    QStringList found;
    const auto memory = costInRange(memoryText, inputs + QStringLiteral(" memory costs"), ArgonLimits::kMinMemory,
                                    limits.maxMemory, found);
    // How many passes a derivation may make depends on its memory; without a usable memory
    // cost only Argon2's own range is known.
    const qint64 maxTime = memory ? limits.maxTime(*memory) : ArgonLimits::kMaxCost;
    const auto time = costInRange(timeText, inputs + QStringLiteral(" calculation costs"), ArgonLimits::kMinTime,
                                  maxTime, problems);
    problems << found;
    if (!time || !memory)
        return std::nullopt;
    return ArgonCosts{*time, *memory};
}

SetupCheckResult checkSetupInputs(const SetupInputs &inputs, const SetupProbe &probe)
{
    SetupCheckResult result;
    QStringList &problems = result.problems;

    // The failed password rules share one entry, since problemsMessage gives each entry a line of
    // its own.
    const QStringList weak = probe.passwordProblems(inputs.masterPassword);
    if (!weak.isEmpty())
        problems << weak.join(QStringLiteral(", "));

    // Compared as UTF-8 bytes, the form in which saveSetup hands the password to the derivation.
    if (inputs.masterPassword.toUtf8() != inputs.masterPasswordRepeat.toUtf8())
        problems << QStringLiteral("Master Password Inputs not matching");

    if (inputs.apiEnabled) {
        if (inputs.apiUrl.isEmpty())
            problems << QStringLiteral("Missing input: API Url");
        if (inputs.apiUser.isEmpty())
            problems << QStringLiteral("Missing input: API User Name");
        if (inputs.apiPassword.isEmpty())
            problems << QStringLiteral("Missing input: API Password");
    }

    // Runs for kept stored costs too: the master time cost is not among those kept, so the
    // derivation must still reach its 200 ms.
    if (const auto master = usableCosts(inputs.masterTimeCost, inputs.masterMemoryCost,
                                        QStringLiteral("Login Method"), probe.limits, problems)) {
        const qint64 ms = roundToNearest(probe.measure(master->time, master->memory));
        if (ms < kMinMasterMs)
            problems << tooFastMessage(QString(), ms, kMinMasterMs);
    }
    // Reads the memory text again instead of using `master`, which is empty when either cost is
    // out of range. A bad time cost thus does not hide a memory cost that is too low. With a
    // machine minimum of 64, a memory cost of 16 gets both the range message and this one.
    if (const auto memory = readWholeNumber(inputs.masterMemoryCost);
        memory && *memory < probe.minimumMemory && !inputs.storedCostsKept)
        problems << memoryMessage(probe.minimumMemory);

    // Kept record costs are the ones the stored records were made with, whatever this machine
    // would choose: they are neither measured nor held to its minimum.
    std::optional<ArgonCosts> record;
    if (!inputs.storedCostsKept) {
        record = usableCosts(inputs.recordTimeCost, inputs.recordMemoryCost, QStringLiteral("Password Encryption"),
                             probe.limits, problems);
        if (record) {
            const qint64 ms = roundToNearest(probe.measure(record->time, record->memory));
            if (ms < kMinRecordMs)
                problems << tooFastMessage(QStringLiteral("on record level "), ms, kMinRecordMs);
        }
        // Divides as doubles so that the fraction reaches the rounding; integer division would
        // already cut 1010 / 30 to 33.
        const qint64 recordMinimum =
            roundToNearest(static_cast<double>(probe.minimumMemory) / static_cast<double>(kRecordMemoryDivisor));
        if (const auto memory = readWholeNumber(inputs.recordMemoryCost); memory && *memory < recordMinimum)
            problems << memoryMessage(recordMinimum);
    }

    // Characters, not UTF-16 units, as the database itself counts them.
    if (inputs.createsDatabase && inputs.databaseKey.toUcs4().size() < kMinDatabaseKeyLength)
        problems << QStringLiteral("Database key needs at least %1 characters").arg(kMinDatabaseKeyLength);
    if (inputs.keepsDatabase && inputs.databaseKey.isEmpty())
        problems << QStringLiteral("Missing input: Database Encryption key of the existing database");
    if (inputs.keepsDatabase && inputs.recordKey.isEmpty())
        problems << QStringLiteral("Missing input: Records Encryption key of the existing database");

    // A second measurement of its own: the warning must not lean on the one above.
    if (record) {
        // `record` is empty for kept costs and for costs out of range, so neither is measured
        // here.
        const qint64 ms = roundToNearest(probe.measure(record->time, record->memory));
        if (ms > kMaxQuietRecordMs)
            result.warnings << QStringLiteral("Encryption Time for Argon on record level is %1. More than 10ms will "
                                              "slow down your app unnecessary.")
                                   .arg(ms);
    }
    return result;
}

QString problemsMessage(const QStringList &problems)
{
    return QStringLiteral("Invalid input values: \n") + problems.join(QLatin1Char('\n'));
}

QString warningsExplanation(const QStringList &warnings)
{
    return QStringLiteral("Are you sure?: \n") + warnings.join(QLatin1Char('\n'));
}

} // namespace ostrelle::unlock
