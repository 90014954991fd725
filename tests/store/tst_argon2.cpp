/*
 * Tests key derivation with Argon2 and the memory that derivations share. Fixed hashes pin the
 * output, altered inputs have to alter it, and costs outside the limits have to raise CryptoError.
 * The later cases hand a DerivationMemory to the derivation, directly or through an unlocked
 * store, and then read its counters for size, mappings and uses. DerivationMemory::heldBytes() is
 * a total outside any one object, so those cases compare it with the value taken at their start
 * and not with zero.
 */
#include "store/argon_limits.h"
#include "store/credential.h"
#include "store/derivation_memory.h"
#include "store_builder.h"
#include "test_registry.h"

#include <QTest>

#include <algorithm>

using ostrelle::ArgonLimits;
using ostrelle::Credential;
using ostrelle::CryptoError;
using ostrelle::DerivationMemory;

namespace {
// The argument is often a temporary, so the bytes are copied: toByteArray() gives an array that
// outlives the result it came from.
QByteArray hashOf(const ostrelle::Argon2Result &result)
{
    return QByteArrayView(result.hash).toByteArray();
}
} // namespace

class Argon2Test : public QObject {
    Q_OBJECT

private slots:
    // Hashes made by the reference "argon2" command: Argon2i, version 0x13, 4 lanes, 32 bytes.
    void knownAnswers_data()
    {
        QTest::addColumn<QByteArray>("password");
        QTest::addColumn<QByteArray>("salt");
        QTest::addColumn<qint64>("timeCost");
        QTest::addColumn<qint64>("memoryCost");
        QTest::addColumn<QByteArray>("hashHex");
        QTest::newRow("password/somesalt t2 m64")
            << QByteArray("password") << QByteArray("somesalt") << qint64(2) << qint64(64)
            << QByteArray("13b03e5b2c0e9cb718ca9daf14c95f1435519928bb874133c0d73c46bdcfc7b6");
        QTest::newRow("t1 m32")
            << QByteArray("tovr319!") << QByteArray("an-extra-mint") << qint64(1) << qint64(32)
            << QByteArray("e78c54dec9199565675853493c28e40511ecbc473a23803b74c3f6c3d528b5a1");
    }

    // Derives the same key twice. The first run is held against the table and the second against
    // the first, so anything that one derivation left behind and the next picked up would show.
    void knownAnswers()
    {
        QFETCH(QByteArray, password);
        QFETCH(QByteArray, salt);
        QFETCH(qint64, timeCost);
        QFETCH(qint64, memoryCost);
        QFETCH(QByteArray, hashHex);
        const auto first = Credential::argon2_generate(password, salt, timeCost, memoryCost);
        // toHex() writes lowercase digits, so the table has to hold lowercase too: 32 bytes make
        // 64 digits.
        QCOMPARE(hashOf(first).toHex(), hashHex);
        QVERIFY(first.milliseconds > 0.0);
        QCOMPARE(hashOf(Credential::argon2_generate(password, salt, timeCost, memoryCost)), hashOf(first));
    }

    // Varies one argument at a time against a common base, so an input that was dropped or swapped
    // on its way to Argon2 leaves two hashes equal. The last line also shows that an empty
    // password is accepted and not raised as an error.
    void hashDependsOnEveryInput()
    {
        const QByteArray base = hashOf(Credential::argon2_generate("pw", "saltsalt", 1, 32));
        QVERIFY(hashOf(Credential::argon2_generate("pW", "saltsalt", 1, 32)) != base);
        QVERIFY(hashOf(Credential::argon2_generate("pw", "saltsalT", 1, 32)) != base);
        QVERIFY(hashOf(Credential::argon2_generate("pw", "saltsalt", 2, 32)) != base);
        QVERIFY(hashOf(Credential::argon2_generate("pw", "saltsalt", 1, 64)) != base);
        QVERIFY(hashOf(Credential::argon2_generate("", "saltsalt", 1, 32)) != base);
    }

    void unsafeInputsRaise_data()
    {
        QTest::addColumn<QByteArray>("salt");
        QTest::addColumn<qint64>("timeCost");
        QTest::addColumn<qint64>("memoryCost");
        // Argon2 takes salts from 8 bytes up. The other rows use "saltsalt", which is exactly 8,
        // so that their one bad value is the cost.
        QTest::newRow("salt of 7 bytes") << QByteArray("1234567") << qint64(1) << qint64(32);
        QTest::newRow("empty salt") << QByteArray() << qint64(1) << qint64(32);
        QTest::newRow("time cost 0") << QByteArray("saltsalt") << qint64(0) << qint64(32);
        QTest::newRow("time cost -1") << QByteArray("saltsalt") << qint64(-1) << qint64(32);
        // Argon2 needs 8 KiB for each lane. With 4 lanes that makes 32 KiB, the memory cost of the
        // rows around this one, and 31 is the first value below it.
        QTest::newRow("memory 31 KiB") << QByteArray("saltsalt") << qint64(1) << qint64(31);
        // Argon2 takes its costs as 32-bit numbers. 2^32 cut down to 32 bits would be 0, so the
        // range has to be checked on the 64-bit value before it is narrowed.
        QTest::newRow("time cost 2^32") << QByteArray("saltsalt") << (qint64(1) << 32) << qint64(32);
        QTest::newRow("memory 2^32 KiB") << QByteArray("saltsalt") << qint64(1) << (qint64(1) << 32);
        // Beyond the work one derivation may take: refused before Argon2 runs for hours.
        QTest::newRow("2^32 - 1 passes") << QByteArray("saltsalt") << qint64(4294967295LL) << qint64(32);
        // The bound is asked for and not written out, so this row stays one pass above it when the
        // limits change.
        QTest::newRow("one pass beyond the bound") << QByteArray("saltsalt") << ArgonLimits{}.maxTime(32) + 1
                                                   << qint64(32);
    }

    void unsafeInputsRaise()
    {
        QFETCH(QByteArray, salt);
        QFETCH(qint64, timeCost);
        QFETCH(qint64, memoryCost);
        QVERIFY_THROWS_EXCEPTION(CryptoError, Credential::argon2_generate("pw", salt, timeCost, memoryCost));
    }

    // The one bound of every derivation: passes times memory (a pass over a small memory counts
    // as one over 16 MiB), and at most half the physical memory.
    void limits_data()
    {
        QTest::addColumn<quint64>("physicalBytes");
        QTest::addColumn<qint64>("time");
        QTest::addColumn<qint64>("memory");
        QTest::addColumn<bool>("allowed");
        // 16 GiB in bytes. Half of it is 8 GiB, or 8388608 KiB, the unit in which the memory
        // column counts.
        const quint64 gib16 = quint64(16) << 30;
        QTest::newRow("a calibration's costs") << gib16 << qint64(100) << qint64(25000) << true;
        // 1024 passes times 65536 KiB is 2^26, the largest product allowed. One pass more gives
        // 67174400 and is refused.
        QTest::newRow("at the work bound") << gib16 << qint64(1024) << qint64(65536) << true;
        QTest::newRow("a pass beyond the work bound") << gib16 << qint64(1025) << qint64(65536) << false;
        // 32 KiB is counted as 16384 KiB, and 4096 times 16384 is again 2^26. Counted as 32 KiB,
        // the 4097 passes of the next row would still be far inside the bound.
        QTest::newRow("small memory counts as 16 MiB") << gib16 << qint64(4096) << qint64(32) << true;
        QTest::newRow("one pass more over small memory") << gib16 << qint64(4097) << qint64(32) << false;
        // One pass over 2^23 KiB is well below the work bound of 2^26, so here the physical memory
        // alone decides.
        QTest::newRow("half the physical memory") << gib16 << qint64(1) << qint64(8388608) << true;
        QTest::newRow("beyond half the physical memory") << gib16 << qint64(1) << qint64(8388609) << false;
        QTest::newRow("half the memory of a small machine") << (quint64(1) << 30) << qint64(1) << qint64(524288)
                                                           << true;
        QTest::newRow("beyond half the memory of a small machine") << (quint64(1) << 30) << qint64(1)
                                                                   << qint64(524289) << false;
        // 0 stands for a physical size that is not known. Half of 0 would refuse every cost, so
        // the memory bound is left out, and one pass over 2^26 KiB just meets the work bound.
        QTest::newRow("unknown memory: the work bound only") << quint64(0) << qint64(1) << (qint64(1) << 26) << true;
        QTest::newRow("below Argon2's range") << gib16 << qint64(1) << qint64(31) << false;
        QTest::newRow("no pass") << gib16 << qint64(0) << qint64(32) << false;
    }

    void limits()
    {
        QFETCH(quint64, physicalBytes);
        QFETCH(qint64, time);
        QFETCH(qint64, memory);
        QFETCH(bool, allowed);
        QCOMPARE(ostrelle::argonLimits(physicalBytes).allows(time, memory), allowed);
    }

    // Memory kept between derivations gives the keys that memory of their own gives; it is
    // mapped anew only for another memory cost, and holds only zeros between derivations.
    void keptMemoryGivesTheSameKeys()
    {
        // Taken before the memory exists, so that the checks below measure this object and nothing
        // held elsewhere.
        const std::size_t before = DerivationMemory::heldBytes();
        {
            DerivationMemory memory;
            // The costs in order, with the total of mappings expected after each. 64 maps once and
            // is reused, 256 maps again, and 32 maps a third time although it would fit into the
            // 256 KiB already there.
            const struct {
                qint64 cost;
                std::uint64_t mappings;
            } derivations[] = {{64, 1}, {64, 1}, {256, 2}, {32, 3}, {32, 3}};
            for (const auto &derivation : derivations) {
                const QByteArray salt = "salt of cost " + QByteArray::number(derivation.cost);
                // The second call passes no memory. The held bytes are checked below after both
                // calls, so that call must not leave any of its own behind.
                QCOMPARE(hashOf(Credential::argon2_generate("pw", salt, 2, derivation.cost, memory)),
                         hashOf(Credential::argon2_generate("pw", salt, 2, derivation.cost)));
                QCOMPARE(memory.size(), std::size_t(derivation.cost) * 1024);
                QCOMPARE(memory.mappings(), derivation.mappings);
                QVERIFY(memory.wiped());
                QCOMPARE(DerivationMemory::heldBytes(), before + memory.size());
            }
        }
        QCOMPARE(DerivationMemory::heldBytes(), before);
    }

    // Argon2 gives its memory back only when it ends; one that stops half-way (a thread that
    // could not start) leaves it filled and taken. The memory wipes itself then, and serves the
    // next derivation.
    void memoryLeftByAStoppedDerivationIsWipedAndFree()
    {
        DerivationMemory memory;
        {
            // allocate() is static and is told of no object, so it is this Use that directs it to
            // the memory. The check after the fill proves that the block lies inside it. The block
            // is deliberately not handed back before the scope ends.
            const DerivationMemory::Use use(memory);
            std::uint8_t *block = nullptr;
            QCOMPARE(DerivationMemory::allocate(&block, 32 * 1024), 0);
            std::fill_n(block, 32 * 1024, std::uint8_t(0xa5));
            QVERIFY(!memory.wiped());
        }
        QVERIFY(memory.wiped());
        QCOMPARE(hashOf(Credential::argon2_generate("pw", "saltsalt", 1, 32, memory)),
                 hashOf(Credential::argon2_generate("pw", "saltsalt", 1, 32)));
        // The Use taken by hand counts as the first and the derivation as the second. The
        // comparison hash made without this memory does not count.
        QCOMPARE(memory.uses(), std::uint64_t(2));
    }

    // An unlocked store maps one memory for the master key and keeps it for every row key; it
    // is wiped after each derivation and given back when the store closes.
    void storeKeepsItsDerivationMemoryUntilItCloses()
    {
        const std::size_t before = DerivationMemory::heldBytes();
        const ostrelle::test::BuiltStore built(ostrelle::test::StoreSpec{.memoryCost = 256});
        QVERIFY(built.isBuilt());
        QCOMPARE(DerivationMemory::heldBytes(), before);
        std::unique_ptr<Credential> store = built.unlock();
        QVERIFY(store->authenticated);
        // A reference into the store: it must not be read once store.reset() has run, which is why
        // the last check goes through the static heldBytes().
        const DerivationMemory &memory = store->derivationMemory();
        QCOMPARE(memory.size(), std::size_t(256) * 1024);
        QCOMPARE(memory.uses(), std::uint64_t(1));
        QVERIFY(memory.wiped());
        // The save derives one row key and the read derives it once more, which takes the uses
        // from 1 to 3.
        const qint64 id = store->save_password(0, "title", "[]", "notes", -1, -1, std::nullopt, -1, std::nullopt).id;
        QCOMPARE(store->find_password(id).description, QStringLiteral("notes"));
        QCOMPARE(memory.uses(), std::uint64_t(3));
        QVERIFY(memory.wiped());
        QCOMPARE(DerivationMemory::heldBytes(), before + memory.size());
        store.reset();
        QCOMPARE(DerivationMemory::heldBytes(), before);
    }

    // A default-constructed Credential has opened nothing: it holds no connection and no record
    // key, and says so through authenticated.
    void emptyMasterPasswordStoreIsNotAuthenticated()
    {
        const Credential store;
        QVERIFY(!store.authenticated);
        QVERIFY(!store.database_connection);
        QCOMPARE(store.local_db_record_encryption_key.size(), 0);
    }
};

OSTRELLE_REGISTER_TEST(Argon2Test)
#include "tst_argon2.moc"
