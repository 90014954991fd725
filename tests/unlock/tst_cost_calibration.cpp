/*
 * Checks how Argon2 time and memory costs are found by measuring and correcting. The tests go from
 * the parts to the whole: the memory minimum derived from the machine's bytes, one correction by
 * nextCalcCost, then CostCalibration, which measures for the master key first and for the records
 * after it. The measuring function is a lambda, so scripted milliseconds replace real derivations
 * and the costs asked for can be recorded. The chain tests call start once, then step with the
 * same costs object until running turns false.
 */
#include "test_registry.h"
#include "unlock/cost_calibration.h"

#include <QTest>

#include <utility>
#include <vector>

using ostrelle::unlock::CalibrationCosts;
using ostrelle::unlock::CalibrationPhase;
using ostrelle::unlock::CostCalibration;

namespace {

// Counts the debug lines written while it exists, and keeps them out of the test output.
class DebugLineCounter {
public:
    // A message handler is a plain function pointer, so the count and the previous handler are
    // static. Only one counter may exist at a time: a second would store handle itself as
    // s_previous, and a message of another type would then call it without end.
    DebugLineCounter() { s_count = 0; s_previous = qInstallMessageHandler(&DebugLineCounter::handle); }
    ~DebugLineCounter() { qInstallMessageHandler(s_previous); }
    int count() const { return s_count; }

private:
    static void handle(QtMsgType type, const QMessageLogContext &context, const QString &text)
    {
        if (type == QtDebugMsg)
            ++s_count;
        else
            s_previous(type, context, text);
    }
    static inline int s_count = 0;
    static inline QtMessageHandler s_previous = nullptr;
};

} // namespace

class CostCalibrationTest : public QObject {
    Q_OBJECT

private slots:
    void minimumMemory_data()
    {
        QTest::addColumn<quint64>("bytes");
        QTest::addColumn<qint64>("expected");
        // The bytes are cut to whole millions and a quarter of that is rounded: 17179869184 gives
        // 17179, and 17179 / 4 = 4294.75 becomes 4295. In the third row 3999999 gives 3, and 0.75
        // becomes 1.
        QTest::newRow("16 GiB rounds 4294.75 up") << Q_UINT64_C(17179869184) << qint64(4295);
        QTest::newRow("8 GiB rounds 2147.25 down") << Q_UINT64_C(8589934592) << qint64(2147);
        QTest::newRow("partial megabyte dropped") << Q_UINT64_C(3999999) << qint64(1);
        QTest::newRow("unknown memory") << Q_UINT64_C(0) << qint64(0);
    }

    void minimumMemory()
    {
        QFETCH(quint64, bytes);
        QFETCH(qint64, expected);
        QCOMPARE(ostrelle::unlock::argonMinimumMemory(bytes), expected);
    }

    void nextCost_data()
    {
        QTest::addColumn<QString>("label");
        QTest::addColumn<qint64>("cost");
        QTest::addColumn<qint64>("ms");
        QTest::addColumn<qint64>("target");
        QTest::addColumn<qint64>("expected");
        QTest::addColumn<QString>("reason");

        const QString master = QStringLiteral("Adjust Argon Master Password");
        const QString record = QStringLiteral("Adjust Argon DB Record");
        // The proposal is cost * target / ms, rounded. Below 70 percent of the target only half of
        // the difference is taken: 8 * 700 / 100 = 56 is 48 more than 8, so the cost rises by 24
        // to 32.
        QTest::newRow("far below: half the way") << master << qint64(8) << qint64(100) << qint64(700) << qint64(32)
                                                 << " => stepped up/down by: 24 corrected from: 48";
        QTest::newRow("odd difference rounds its half away from zero")
            << master << qint64(10) << qint64(300) << qint64(700) << qint64(17)
            << " => stepped up/down by: 7 corrected from: 13";
        // 486 of 700 ms is 69.4 percent, so 32 goes only half the way to 46. At 490 ms, exactly 70
        // percent, 32 * 700 / 490 = 45.7 is taken in full as 46.
        QTest::newRow("69 percent still halves") << master << qint64(32) << qint64(486) << qint64(700) << qint64(39)
                                                 << " => stepped up/down by: 7 corrected from: 14";
        QTest::newRow("70 percent takes the proposal")
            << master << qint64(32) << qint64(490) << qint64(700) << qint64(46)
            << " => near to destination or above, percents fullfilled: 70";
        QTest::newRow("above the target steps down")
            << master << qint64(46) << qint64(1400) << qint64(700) << qint64(23)
            << " => near to destination or above, percents fullfilled: 200";
        QTest::newRow("on target finishes") << master << qint64(46) << qint64(700) << qint64(700) << qint64(-1)
                                            << " => Finished, difference too smal";
        // 8 * 700 / 800 = 7 is only one away from 8. A difference of one in either direction ends
        // the search, and -1 is returned in place of a cost.
        QTest::newRow("difference of -1 finishes") << master << qint64(8) << qint64(800) << qint64(700) << qint64(-1)
                                                   << " => Finished, difference too smal";
        QTest::newRow("records half step") << record << qint64(1) << qint64(2) << qint64(6) << qint64(2)
                                           << " => stepped up/down by: 1 corrected from: 2";
        QTest::newRow("records difference of 1 finishes") << record << qint64(2) << qint64(4) << qint64(6)
                                                          << qint64(-1) << " => Finished, difference too smal";
        QTest::newRow("0 ms counts as 1 ms") << master << qint64(8) << qint64(0) << qint64(700) << qint64(2804)
                                             << " => stepped up/down by: 2796 corrected from: 5592";
        // Half of the difference would lead to 1402000000000, so the result is held at
        // kMaxTimeCost, while the debug line still names the step before that limit.
        QTest::newRow("never beyond what Argon2 takes")
            << master << qint64(4000000000) << qint64(1) << qint64(700) << ostrelle::unlock::kMaxTimeCost
            << " => stepped up/down by: 1398000000000 corrected from: 2796000000000";
    }

    void nextCost()
    {
        QFETCH(QString, label);
        QFETCH(qint64, cost);
        QFETCH(qint64, ms);
        QFETCH(qint64, target);
        QFETCH(qint64, expected);
        QFETCH(QString, reason);
        // ignoreMessage also fails the test when its message does not arrive, so the wording of
        // both debug lines, the reason and the summary, is checked here.
        QTest::ignoreMessage(QtDebugMsg, (label + reason).toUtf8().constData());
        const QString summary = QStringLiteral("%1 || CalcCost: %2, MS current: %3, MS expected: %4 => CalcCost: %5")
                                    .arg(label)
                                    .arg(cost)
                                    .arg(ms)
                                    .arg(target)
                                    .arg(expected);
        QTest::ignoreMessage(QtDebugMsg, summary.toUtf8().constData());
        QCOMPARE(ostrelle::unlock::nextCalcCost(label, cost, ms, target), expected);
    }

    void startCosts()
    {
        CostCalibration calibration([](qint64, qint64) { return 0.0; });
        QCOMPARE(calibration.phase(), CalibrationPhase::NotRunning);
        // The master key gets four times the memory of the records, 4 * 4295 = 17180, and the time
        // costs start at 8 and 1.
        QCOMPARE(calibration.start(4295), (CalibrationCosts{8, 17180, 1, 4295}));
        QCOMPARE(calibration.phase(), CalibrationPhase::MasterKey);
    }

    void chain_data()
    {
        QTest::addColumn<QList<double>>("masterMs");
        QTest::addColumn<QList<double>>("recordMs");
        QTest::addColumn<QList<qint64>>("measuredMasterCosts");
        QTest::addColumn<QList<qint64>>("measuredRecordCosts");
        QTest::addColumn<QList<int>>("progress");

        QTest::newRow("typical machine") << QList<double>{100.7, 490, 700} << QList<double>{2, 4}
                                         << QList<qint64>{8, 32, 46} << QList<qint64>{1, 2}
                                         << QList<int>{14, 68, 98, 82, 94};
        QTest::newRow("slow machine: one step each, the bar full, not more")
            << QList<double>{800} << QList<double>{6} << QList<qint64>{8} << QList<qint64>{1}
            << QList<int>{100, 100};
        // 500 ms ends the master phase after one measurement, while the 490 ms of the first row
        // lead to another one.
        QTest::newRow("records finished by a small difference below 5 ms")
            << QList<double>{500} << QList<double>{4} << QList<qint64>{8} << QList<qint64>{1}
            << QList<int>{70, 94};
    }

    void chain()
    {
        QFETCH(QList<double>, masterMs);
        QFETCH(QList<double>, recordMs);
        QFETCH(QList<qint64>, measuredMasterCosts);
        QFETCH(QList<qint64>, measuredRecordCosts);
        QFETCH(QList<int>, progress);

        QList<qint64> masterCosts;
        QList<qint64> recordCosts;
        const qint64 minimum = 1000;
        CostCalibration calibration([&](qint64 time, qint64 memory) {
            // The memory cost tells the phases apart: 4000 for the master key, 1000 for the
            // records. A call beyond the script gets 10000 ms, and its recorded cost makes the
            // list comparison below fail.
            if (memory == 4 * minimum) {
                masterCosts << time;
                return masterMs.value(masterCosts.size() - 1, 10000);
            }
            // On failure QCOMPARE returns without a value, which a lambda returning double cannot
            // do, so it stands in a void lambda of its own.
            [&] { QCOMPARE(memory, minimum); }();
            recordCosts << time;
            return recordMs.value(recordCosts.size() - 1, 10000);
        });

        const DebugLineCounter lines;
        CalibrationCosts costs = calibration.start(minimum);
        QList<int> shown;
        // The bound of 20 steps turns a chain that does not end into a failed phase check instead
        // of a hanging test.
        while (calibration.running() && shown.size() < 20)
            shown << calibration.step(costs);

        QCOMPARE(calibration.phase(), CalibrationPhase::Ended);
        QCOMPARE(masterCosts, measuredMasterCosts);
        QCOMPARE(recordCosts, measuredRecordCosts);
        QCOMPARE(shown, progress);
        // The costs that stay are the last ones measured; the memory costs never change.
        QCOMPARE(costs, (CalibrationCosts{measuredMasterCosts.last(), 4 * minimum, measuredRecordCosts.last(),
                                          minimum}));
        QCOMPARE(lines.count(), 2 * int(shown.size()));
    }

    void chainEndsWhenEveryMeasurementIsZero()
    {
        std::vector<std::pair<qint64, qint64>> calls;
        CostCalibration calibration([&](qint64 time, qint64 memory) {
            calls.emplace_back(time, memory);
            return 0.0;
        });
        const DebugLineCounter lines;
        CalibrationCosts costs = calibration.start(10);
        int steps = 0;
        // 0 ms counts as 1 ms, so the machine seems far too fast at any cost and the master cost
        // keeps rising. Only the work bound can end that phase, which is why masterTime must
        // finish exactly on it.
        while (calibration.running() && steps < 100) {
            const int shown = calibration.step(costs);
            QVERIFY(shown >= 0 && shown <= 100);
            ++steps;
        }
        QCOMPARE(calibration.phase(), CalibrationPhase::Ended);
        // No derivation beyond the work bound, however fast the machine seems.
        const ostrelle::ArgonLimits limits;
        for (const auto &[time, memory] : calls)
            QVERIFY(time >= 1 && time <= limits.maxTime(memory));
        QCOMPARE(costs.masterTime, limits.maxTime(costs.masterMemory));
    }
};

OSTRELLE_REGISTER_TEST(CostCalibrationTest)
#include "tst_cost_calibration.moc"
