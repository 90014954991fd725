#include "transfer/import_merge.h"
#include "test_registry.h"

#include <QTest>

using namespace ostrelle;
using namespace ostrelle::transfer;

// A document of 50,000 folders, each the parent of the one before it, kept the import's plan
// busy for minutes: each folder's search for a cycle walked the whole chain above it (found with
// the import document fuzz target). The plan now walks over each folder once.
class ImportLongChainTest : public QObject {
    Q_OBJECT

private slots:
    void longChainEndingInACycle()
    {
        // Folder i has parent i + 1; the last two are each other's parent.
        const qint64 count = 200000;
        ImportEntries entries;
        entries.folders.resize(count);
        for (qint64 i = 0; i < count; ++i) {
            entries.folders[i].id = i + 1;
            entries.folders[i].parent_id = i + 2;
            entries.folders[i].title = QStringLiteral("F%1").arg(i + 1);
        }
        entries.folders.back().parent_id = count - 1;

        const MergePlan plan = planMerge(entries, {});
        QCOMPARE(plan.folders.size(), size_t(count));
        QCOMPARE(plan.notes.size(), 1);
        QVERIFY(plan.notes.first().contains(QStringLiteral("\"F%1\"").arg(count - 1)));
        QCOMPARE(plan.folders[count - 2].parent_id, 0);
        QCOMPARE(plan.folders[count - 1].parent_id, count - 1);
        QCOMPARE(plan.folders[0].parent_id, 2);
    }
};

OSTRELLE_REGISTER_TEST(ImportLongChainTest)
#include "tst_import_long_chain.moc"
