#pragma once
// The checks the setup window runs before it writes anything: problems forbid the save,
// warnings need the user's confirmation. No widgets here: the window hands in its inputs and
// how to measure a derivation on this machine.
#include "store/argon_limits.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <functional>
#include <optional>

namespace ostrelle::unlock {

// A cost input's text as a whole number; nothing when it is not one.
std::optional<qint64> readWholeNumber(const QString &text);

// The setup window's inputs, as they stand when Save is pressed.
struct SetupInputs {
    QString masterPassword;
    QString masterPasswordRepeat;
    bool apiEnabled = false;
    QString apiUrl;
    QString apiUser;
    QString apiPassword;
    QString masterTimeCost;
    QString masterMemoryCost;
    QString recordTimeCost;
    QString recordMemoryCost;
    QString databaseKey;
    QString recordKey;
    // The save creates "d" with the database key (it is missing, or reset mode replaces it).
    bool createsDatabase = false;
    // An existing "d" stays: the keys in the form must be the ones it was made with.
    bool keepsDatabase = false;
    // The change of the master password keeps the master memory cost and both record costs as
    // stored (every stored record is derived with them): they are then no choice of the user's,
    // and neither this machine's minimums nor the record timing rules apply to them.
    bool storedCostsKept = false;
};

// What the checks need of the machine and of the rest of the program.
struct SetupProbe {
    // The messages of the password rules that the master password fails.
    std::function<QStringList(const QString &password)> passwordProblems;
    // Milliseconds of one derivation of the fixed test password at these costs.
    std::function<double(qint64 timeCost, qint64 memoryCost)> measure;
    // The smallest master memory cost for this machine.
    qint64 minimumMemory = 0;
    // The most work one derivation may be given on this machine.
    ArgonLimits limits;
};

struct SetupCheckResult {
    QStringList problems;
    QStringList warnings;
};

// The shortest database key that the database accepts.
inline constexpr int kMinDatabaseKeyLength = 20;

struct ArgonCosts {
    qint64 time = 0;
    qint64 memory = 0;
};

// The time and memory cost of one derivation, read from their inputs, when both lie within
// `limits` (memory from 32 to limits.maxMemory, time from 1 to limits.maxTime of that memory).
// Otherwise appends a problem naming each input outside them ("<inputs> calculation costs",
// "<inputs> memory costs") with its range, and returns nothing: no derivation runs with them.
std::optional<ArgonCosts> usableCosts(const QString &timeText, const QString &memoryText, const QString &inputs,
                                      const ArgonLimits &limits, QStringList &problems);

// Runs every rule; both lists are in rule order. Derivations run only with costs inside the
// range Argon2 and the machine can take.
SetupCheckResult checkSetupInputs(const SetupInputs &inputs, const SetupProbe &probe);

// The text of the message box that stops a save with problems.
QString problemsMessage(const QStringList &problems);
// The explanation of the confirmation that warnings need.
QString warningsExplanation(const QStringList &warnings);

} // namespace ostrelle::unlock
