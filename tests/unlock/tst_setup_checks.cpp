/*
 * Checks the rules for the setup inputs as a table: each row gives the typed strings, what the
 * machine and the password rules are to answer, and the exact problems and warnings expected.
 * checkSetupInputs() asks about the machine only through a SetupProbe, so canned times and fixed
 * limits take the place of real key derivations, and the results do not depend on the computer
 * running the test. Rows start from goodInputs() and change only what they are about, which ties
 * each message to that change. Lists are compared whole, so the order of the messages counts too.
 */
#include "test_registry.h"
#include "unlock/cost_calibration.h"
#include "unlock/setup_checks.h"

#include <QTest>

using ostrelle::unlock::SetupInputs;

// Lets whole input sets travel in a data column. Must stay at global scope, ahead of the first use
// in addColumn().
Q_DECLARE_METATYPE(SetupInputs)

namespace {

// Inputs that pass every rule on a machine whose minimum memory figure is 4295.
SetupInputs goodInputs()
{
    // 17180 is four times the minimum of 4295, and the keys of 120 characters are well over the 20
    // required, so a row can lower one value without tripping another rule. Master and record
    // costs differ on purpose: the probe in checks() tells the two derivations apart by them.
    SetupInputs in;
    in.masterPassword = QStringLiteral("Abc!1234");
    in.masterPasswordRepeat = in.masterPassword;
    in.masterTimeCost = QStringLiteral("8");
    in.masterMemoryCost = QStringLiteral("17180");
    in.recordTimeCost = QStringLiteral("1");
    in.recordMemoryCost = QStringLiteral("4295");
    in.databaseKey = QString(120, QLatin1Char('k'));
    in.recordKey = QString(120, QLatin1Char('r'));
    in.createsDatabase = true;
    return in;
}

// The change is applied to a fresh copy, so rows cannot influence one another. As a template it
// takes lambdas of any kind, with or without captures.
template <typename Change>
SetupInputs with(Change change)
{
    SetupInputs in = goodInputs();
    change(in);
    return in;
}

// Half of this machine's memory is 16777216 KiB, the largest memory cost it takes.
const ostrelle::ArgonLimits kLimits = ostrelle::argonLimits(std::uint64_t(32) << 30);
// 32 << 30 bytes are 33554432 KiB, and half of that is 16777216. The figure is written out and not
// taken from kLimits, so that a changed limit shows up as a failing row.
const QString kMemoryLimit = QStringLiteral("16777216");

// "<inputs> calculation costs must be a whole number from 1 to <the most passes over memory>"
QString timeRange(qint64 memory)
{
    // The upper end depends on the memory cost, because passes and memory are bounded together.
    // The text starts with a space since the rows put "Login Method" or "Password Encryption" in
    // front of it.
    return QStringLiteral(" calculation costs must be a whole number from 1 to %1").arg(kLimits.maxTime(memory));
}

} // namespace

class SetupChecksTest : public QObject {
    Q_OBJECT

private slots:
    void checks_data()
    {
        // Each row must supply its values in this order. recordMs is the answer to the first
        // record measurement and recordMsAgain the answer to later ones, so a row can make the two
        // disagree.
        QTest::addColumn<SetupInputs>("inputs");
        QTest::addColumn<QStringList>("passwordRules");
        QTest::addColumn<qint64>("minimumMemory");
        QTest::addColumn<double>("masterMs");
        QTest::addColumn<double>("recordMs");
        QTest::addColumn<double>("recordMsAgain");
        QTest::addColumn<QStringList>("problems");
        QTest::addColumn<QStringList>("warnings");

        const QStringList none;
        const QStringList allRules{QStringLiteral("Minimal required length: 8 Characters"),
                                   QStringLiteral("At least one Number is required"),
                                   QStringLiteral("At least one Character is required"),
                                   QStringLiteral("Upper- and Lowercase is required"),
                                   QStringLiteral("At least one Special Character is required")};
        // The message gives whole milliseconds: 199.4 reads 199.
        const QString tooFast = QStringLiteral("Encryption Time for Argon is 199, but should be more than 200 milliseconds");
        const QString recordTooFast =
            QStringLiteral("Encryption Time for Argon on record level is 1, but should be more than 2 milliseconds");
        // 17180 is the master memory cost in goodInputs(). A row that changes that cost and
        // expects a time message needs a range of its own.
        const QString masterTimeRange = timeRange(17180);
        // 4294967295 is 2^32 - 1, the largest 32-bit value. It is the upper end when the memory
        // cost is not a number and so cannot narrow the range.
        const QString anyTimeRange = QStringLiteral(" calculation costs must be a whole number from 1 to 4294967295");
        const QString memoryRange = QStringLiteral(" memory costs must be a whole number from 32 to ") + kMemoryLimit;

        QTest::newRow("all in order") << goodInputs() << none << qint64(4295) << 250.0 << 3.0 << 3.0 << none << none;
        // Both fields are emptied and therefore still match, which is why no repetition message is
        // due. The five rules become one entry joined by commas, not five entries.
        QTest::newRow("empty password: the rules as one entry, no repetition message")
            << with([](SetupInputs &in) { in.masterPassword = in.masterPasswordRepeat = QString(); }) << allRules
            << qint64(4295) << 250.0 << 3.0 << 3.0 << QStringList{allRules.join(QStringLiteral(", "))} << none;
        QTest::newRow("repetition differs in one letter's case")
            << with([](SetupInputs &in) { in.masterPasswordRepeat = QStringLiteral("abc!1234"); }) << none
            << qint64(4295) << 250.0 << 3.0 << 3.0 << QStringList{QStringLiteral("Master Password Inputs not matching")}
            << none;
        QTest::newRow("remote inputs ignored while sync is off")
            << with([](SetupInputs &in) { in.apiUrl = in.apiUser = in.apiPassword = QString(); }) << none
            << qint64(4295) << 250.0 << 3.0 << 3.0 << none << none;
        // Each missing field gets its own entry, in the order URL, user name, password, and the
        // one that is filled in is skipped.
        QTest::newRow("sync on with only the user name")
            << with([](SetupInputs &in) {
                   in.apiEnabled = true;
                   in.apiUser = QStringLiteral("me");
               })
            << none << qint64(4295) << 250.0 << 3.0 << 3.0
            << QStringList{QStringLiteral("Missing input: API Url"), QStringLiteral("Missing input: API Password")}
            << none;
        QTest::newRow("master derivation 199.4 ms") << goodInputs() << none << qint64(4295) << 199.4 << 3.0 << 3.0
                                                    << QStringList{tooFast} << none;
        // The limit itself passes: 199.4 fails and 200.0 does not. The same holds for the 2 ms of
        // the record derivation below.
        QTest::newRow("master derivation 200 ms passes")
            << goodInputs() << none << qint64(4295) << 200.0 << 3.0 << 3.0 << none << none;
        QTest::newRow("master memory one below the minimum names the minimum")
            << with([](SetupInputs &in) { in.masterMemoryCost = QStringLiteral("4294"); }) << none << qint64(4295)
            << 250.0 << 3.0 << 3.0 << QStringList{QStringLiteral("Argon should need 4295 Megabytes at least")} << none;
        QTest::newRow("master memory equal to the minimum passes")
            << with([](SetupInputs &in) { in.masterMemoryCost = QStringLiteral("4295"); }) << none << qint64(4295)
            << 250.0 << 3.0 << 3.0 << none << none;
        // storedCostsKept lifts both minimums: 256 is below 4295, and 64 is below the 143 that a
        // record needs at that figure.
        QTest::newRow("kept costs below the minimums pass")
            << with([](SetupInputs &in) {
                   in.masterMemoryCost = QStringLiteral("256");
                   in.recordMemoryCost = QStringLiteral("64");
                   in.storedCostsKept = true;
               })
            << none << qint64(4295) << 250.0 << 3.0 << 3.0 << none << none;
        // A store moved to a faster machine: its record derivation takes no time at all here,
        // but the records were made with these costs and the user cannot change them.
        QTest::newRow("kept record costs are neither measured nor warned about")
            << with([](SetupInputs &in) {
                   in.masterMemoryCost = QStringLiteral("256");
                   in.recordTimeCost = QStringLiteral("1");
                   in.recordMemoryCost = QStringLiteral("64");
                   in.storedCostsKept = true;
               })
            << none << qint64(4295) << 250.0 << 0.0 << 30.0 << none << none;
        QTest::newRow("record derivation 1 ms") << goodInputs() << none << qint64(4295) << 250.0 << 1.0 << 3.0
                                                << QStringList{recordTooFast} << none;
        QTest::newRow("record derivation 2 ms passes")
            << goodInputs() << none << qint64(4295) << 250.0 << 2.0 << 3.0 << none << none;
        // The record minimum is a thirtieth of the machine's, rounded to the nearest whole number:
        // 4096 / 30 = 136.53 gives 137, while 4295 / 30 = 143.17 gives the 143 seen further down.
        // Rounding up or cutting off would each break one of the two. The master cost of 16384
        // stays above 4096, so only the record message appears.
        QTest::newRow("record memory 136 below 4096 / 30")
            << with([](SetupInputs &in) {
                   in.masterMemoryCost = QStringLiteral("16384");
                   in.recordMemoryCost = QStringLiteral("136");
               })
            << none << qint64(4096) << 250.0 << 3.0 << 3.0
            << QStringList{QStringLiteral("Argon should need 137 Megabytes at least")} << none;
        QTest::newRow("record memory 137 passes") << with([](SetupInputs &in) {
            in.masterMemoryCost = QStringLiteral("16384");
            in.recordMemoryCost = QStringLiteral("137");
        }) << none << qint64(4096) << 250.0 << 3.0 << 3.0 << none << none;
        // 10 ms is the last value without a warning; the next row takes 11.
        QTest::newRow("record derivation 10 ms, no warning")
            << goodInputs() << none << qint64(4295) << 250.0 << 10.0 << 10.0 << none << none;
        // The problem is judged by the first record measurement, 3 ms, and the warning by the
        // second, 11 ms. Using one measurement for both would lose this warning.
        QTest::newRow("warning from its own measurement")
            << goodInputs() << none << qint64(4295) << 250.0 << 3.0 << 11.0 << none
            << QStringList{QStringLiteral(
                   "Encryption Time for Argon on record level is 11. More than 10ms will slow down your app unnecessary.")};
        // Fixes the order: password, repetition, remote inputs, master time, master memory, record
        // time, record memory. The cost of 100 is below both minimums, 4295 and 143. The warning
        // is still given although there are problems, and it too comes from the second
        // measurement.
        QTest::newRow("everything at once, in rule order")
            << with([](SetupInputs &in) {
                   in.masterPasswordRepeat = QStringLiteral("other");
                   in.apiEnabled = true;
                   in.masterMemoryCost = QStringLiteral("100");
                   in.recordMemoryCost = QStringLiteral("100");
               })
            << allRules.mid(0, 2) << qint64(4295) << 199.4 << 1.0 << 12.0
            << QStringList{allRules.mid(0, 2).join(QStringLiteral(", ")),
                           QStringLiteral("Master Password Inputs not matching"),
                           QStringLiteral("Missing input: API Url"),
                           QStringLiteral("Missing input: API User Name"),
                           QStringLiteral("Missing input: API Password"),
                           tooFast,
                           QStringLiteral("Argon should need 4295 Megabytes at least"),
                           recordTooFast,
                           QStringLiteral("Argon should need 143 Megabytes at least")}
            << QStringList{QStringLiteral(
                   "Encryption Time for Argon on record level is 12. More than 10ms will slow down your app unnecessary.")};

        // Costs no derivation can or should run with: named, and never derived with.
        QTest::newRow("master time cost 0") << with([](SetupInputs &in) { in.masterTimeCost = QStringLiteral("0"); })
                                            << none << qint64(4295) << 250.0 << 3.0 << 3.0
                                            << QStringList{QStringLiteral("Login Method") + masterTimeRange} << none;
        // 4294967296 is 2^32 and would wrap round to 0 in 32 bits, so it must be refused while it
        // is still a wide number.
        QTest::newRow("master time cost beyond 32 bits")
            << with([](SetupInputs &in) { in.masterTimeCost = QStringLiteral("4294967296"); }) << none << qint64(4295)
            << 250.0 << 3.0 << 3.0 << QStringList{QStringLiteral("Login Method") + masterTimeRange} << none;
        // The bound is asked from kLimits, so this row and the next stay one step apart on either
        // side of it even if the limit changes.
        QTest::newRow("master passes times memory one beyond the work bound")
            << with([&](SetupInputs &in) { in.masterTimeCost = QString::number(kLimits.maxTime(17180) + 1); })
            << none << qint64(4295) << 250.0 << 3.0 << 3.0
            << QStringList{QStringLiteral("Login Method") + masterTimeRange} << none;
        // So many passes would take very long for real, but the probe only returns its canned 250
        // ms.
        QTest::newRow("master passes times memory at the work bound")
            << with([&](SetupInputs &in) { in.masterTimeCost = QString::number(kLimits.maxTime(17180)); })
            << none << qint64(4295) << 250.0 << 3.0 << 3.0 << none << none;
        // The plain product is small, 4097 * 143 = 585871. Counted over 16 MiB, which is 16384
        // KiB, it becomes 4097 * 16384 = 67125248, and that is too much. The 143 just meets the
        // record minimum, so no memory message joins in.
        QTest::newRow("record passes over a small memory count as passes over 16 MiB")
            << with([](SetupInputs &in) {
                   in.recordTimeCost = QStringLiteral("4097");
                   in.recordMemoryCost = QStringLiteral("143");
               })
            << none << qint64(4295) << 250.0 << 3.0 << 3.0
            << QStringList{QStringLiteral("Password Encryption") + timeRange(143)} << none;
        // One KiB above the limit of 16777216.
        QTest::newRow("master memory beyond half the physical memory")
            << with([](SetupInputs &in) { in.masterMemoryCost = QStringLiteral("16777217"); }) << none
            << qint64(4295) << 250.0 << 3.0 << 3.0 << QStringList{QStringLiteral("Login Method") + memoryRange} << none;
        // 31 breaks two rules at once, the range that starts at 32 and the machine's minimum of
        // 4295. Both are reported, the range first.
        QTest::newRow("master memory below what Argon2 takes")
            << with([](SetupInputs &in) { in.masterMemoryCost = QStringLiteral("31"); }) << none << qint64(4295)
            << 250.0 << 3.0 << 3.0
            << QStringList{QStringLiteral("Login Method") + memoryRange,
                           QStringLiteral("Argon should need 4295 Megabytes at least")}
            << none;
        // "1x" must be refused as a whole and not read as 1. The second record time of 30 ms would
        // bring a warning if it were asked for, so the empty warning list shows that it was not.
        QTest::newRow("record costs not numbers: no record derivation, no warning")
            << with([](SetupInputs &in) {
                   in.recordTimeCost = QStringLiteral("1x");
                   in.recordMemoryCost = QString();
               })
            << none << qint64(4295) << 250.0 << 3.0 << 30.0
            << QStringList{QStringLiteral("Password Encryption") + anyTimeRange,
                           QStringLiteral("Password Encryption") + memoryRange}
            << none;
        // The length rule applies as goodInputs() creates a database; 19 fails and the row with 20
        // passes.
        QTest::newRow("database key of 19 characters for a new database")
            << with([](SetupInputs &in) { in.databaseKey = QString(19, QLatin1Char('k')); }) << none << qint64(4295)
            << 250.0 << 3.0 << 3.0 << QStringList{QStringLiteral("Database key needs at least 20 characters")}
            << none;
        // Each of these characters takes two UTF-16 units in a QString, so size() is 38 and would
        // pass a limit of 20. The rule has to count characters, of which there are 19.
        QTest::newRow("database key of 19 characters beyond the basic plane")
            << with([](SetupInputs &in) { in.databaseKey = QString::fromUcs4(std::u32string(19, U'\U0001F511').c_str()); })
            << none << qint64(4295) << 250.0 << 3.0 << 3.0
            << QStringList{QStringLiteral("Database key needs at least 20 characters")} << none;
        QTest::newRow("database key of 20 characters passes")
            << with([](SetupInputs &in) { in.databaseKey = QString(20, QLatin1Char('k')); }) << none << qint64(4295)
            << 250.0 << 3.0 << 3.0 << none << none;
        // For a database that is kept, the keys must be the ones it already has, so an empty field
        // is reported as missing and not as too short.
        QTest::newRow("empty keys over a kept database")
            << with([](SetupInputs &in) {
                   in.createsDatabase = false;
                   in.keepsDatabase = true;
                   in.databaseKey = in.recordKey = QString();
               })
            << none << qint64(4295) << 250.0 << 3.0 << 3.0
            << QStringList{QStringLiteral("Missing input: Database Encryption key of the existing database"),
                           QStringLiteral("Missing input: Records Encryption key of the existing database")}
            << none;
    }

    void checks()
    {
        QFETCH(SetupInputs, inputs);
        QFETCH(QStringList, passwordRules);
        QFETCH(qint64, minimumMemory);
        QFETCH(double, masterMs);
        QFETCH(double, recordMs);
        QFETCH(double, recordMsAgain);
        QFETCH(QStringList, problems);
        QFETCH(QStringList, warnings);

        int recordMeasurements = 0;
        bool derivedOutOfRange = false;
        ostrelle::unlock::SetupProbe probe;
        probe.minimumMemory = minimumMemory;
        probe.limits = kLimits;
        // Ignores the password and returns the row's list, so these rows test how the rules are
        // reported and not how a password is judged.
        probe.passwordProblems = [&](const QString &) { return passwordRules; };
        probe.measure = [&](qint64 time, qint64 memory) {
            // Once set, the flag stays set, so one derivation outside the limits is enough to fail
            // the row, whatever is measured afterwards.
            derivedOutOfRange = derivedOutOfRange || !kLimits.allows(time, memory);
            // A measurement counts as the master's when both costs equal the typed master costs;
            // anything else is taken for a record measurement. A row with equal master and record
            // costs would get masterMs for both, so keep them different.
            if (QString::number(time) == inputs.masterTimeCost && QString::number(memory) == inputs.masterMemoryCost)
                return masterMs;
            // Only the first record measurement gets recordMs. The order in which
            // checkSetupInputs() measures therefore matters to the rows where the two values
            // differ.
            return ++recordMeasurements == 1 ? recordMs : recordMsAgain;
        };

        const auto result = ostrelle::unlock::checkSetupInputs(inputs, probe);
        QCOMPARE(result.problems, problems);
        QCOMPARE(result.warnings, warnings);
        // Applies to every row: costs outside the limits may be named in a message but must not
        // reach measure().
        QVERIFY(!derivedOutOfRange);
        if (inputs.storedCostsKept)
            QCOMPARE(recordMeasurements, 0);
    }

    void messageTexts()
    {
        // Each entry goes on a line of its own under the heading, and the space before the first
        // line break is part of the expected text.
        QCOMPARE(ostrelle::unlock::problemsMessage({QStringLiteral("a"), QStringLiteral("b")}),
                 QStringLiteral("Invalid input values: \na\nb"));
        QCOMPARE(ostrelle::unlock::warningsExplanation({QStringLiteral("w")}), QStringLiteral("Are you sure?: \nw"));
    }
};

OSTRELLE_REGISTER_TEST(SetupChecksTest)
#include "tst_setup_checks.moc"
