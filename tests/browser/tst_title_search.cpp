#include "browser/folder_tree.h"
#include "browser/title_search.h"
#include "browser_test_support.h"
#include "test_registry.h"

#include <QTest>

#include <algorithm>

using namespace ostrelle;
using namespace ostrelle::browser;

namespace {

using Ids = QList<qint64>;

Segments segments(const char *before, const char *match, const char *after)
{
    return {QString::fromUtf8(before), QString::fromUtf8(match), QString::fromUtf8(after)};
}

Ids ids(const QList<RecordRow> &records)
{
    Ids result;
    for (const RecordRow &record : records)
        result.append(record.id);
    return result;
}

} // namespace

class TitleSearchTest : public QObject {
    Q_OBJECT

    std::unique_ptr<test::BrowserStore> m_store;
    test::BrowserStore &store() { return *m_store; }

    FolderTree tree() { return FolderTree::build(FolderTree::readRows(store().db())); }

    SearchListing search(const QString &term, qint64 firstIndex = 0)
    {
        const FolderTree folders = tree();
        const SearchResult result = buildSearchResult(folders, searchTitles(store().db(), term));
        return searchRows(folders, result, term, firstIndex);
    }

private slots:
    void initTestCase()
    {
        m_store = std::make_unique<test::BrowserStore>();
        QVERIFY(m_store->isOpen());
    }

    void cleanupTestCase() { m_store.reset(); }

    void init() { store().clear(); }

    // Bank (9) and Work (3) at the top, Bank first; Mail (7) in Work. Hits in position order:
    // record 12 in Mail, record 15 in Work, record 20 in no folder.
    void partExample()
    {
        store().folder(9, QStringLiteral("Bank"), -1, 0);
        store().folder(3, QStringLiteral("Work"), -1, 1);
        store().folder(7, QStringLiteral("Mail"), 3, 0);
        const qint64 r12 = store().record(QStringLiteral("Mail Account"), 7, 0);
        const qint64 r15 = store().record(QStringLiteral("Work account"), 3, 1);
        const qint64 r20 = store().record(QStringLiteral("Loose ACCOUNT"), -1, 2);
        store().record(QStringLiteral("Bank login"), 9, 3);

        const FolderTree folders = tree();
        const QList<RecordRow> hits = searchTitles(store().db(), QStringLiteral("acc"));
        QCOMPARE(ids(hits), (Ids{r12, r15, r20}));

        const SearchResult result = buildSearchResult(folders, hits);
        QCOMPARE(result.folderHits.size(), 2);
        QCOMPARE(ids(result.folderHits.value(3)), (Ids{r15}));
        QCOMPARE(ids(result.folderHits.value(7)), (Ids{r12}));
        QCOMPARE(ids(result.topLevelHits), (Ids{r20}));
        QCOMPARE(result.hitCount, 3);
        QCOMPARE(result.topLevelHits.first().title, QStringLiteral("Loose ACCOUNT"));

        const SearchListing listing = searchRows(folders, result, QStringLiteral("acc"));
        const QStringList expected{
            "Work|folder|0|+",
            "Work account|password|1",
            "Mail|folder|1|+",
            "Mail Account|password|2",
            "Loose ACCOUNT|password|0",
        };
        QCOMPARE(test::describeRows(listing.rows), expected);
        QCOMPARE(listing.rows.at(1).id, r15);
        QCOMPARE(listing.rows.at(3).id, r12);
        QCOMPARE(listing.highlights.size(), 2);
        QCOMPARE(listing.highlights.value(1), segments("Work ", "acc", "ount"));
        QCOMPARE(listing.highlights.value(3), segments("Mail ", "Acc", "ount"));

        // Rows appended after others carry their highlights at their own indexes.
        const SearchListing appended = searchRows(folders, result, QStringLiteral("acc"), 10);
        QCOMPARE(appended.highlights.keys().size(), 2);
        QVERIFY(appended.highlights.contains(11));
        QVERIFY(appended.highlights.contains(13));
    }

    // A hit three levels deep brings its ancestors in, open and without highlight; two hits in
    // one folder keep their position order; a folder's own hits come before its child folders.
    void deepHitsAndOrder()
    {
        store().folder(1, QStringLiteral("Top"), -1, 0);
        store().folder(2, QStringLiteral("Mid"), 1, 0);
        store().folder(3, QStringLiteral("Leaf"), 2, 0);
        store().folder(4, QStringLiteral("Empty"), -1, 1);
        store().record(QStringLiteral("key two"), 3, 5);
        store().record(QStringLiteral("key one"), 3, 4);
        store().record(QStringLiteral("mid key"), 2, 6);
        store().record(QStringLiteral("no hit"), 4, 0);
        const SearchListing listing = search(QStringLiteral("key"));
        const QStringList expected{
            "Top|folder|0|+",       "Mid|folder|1|+",          "mid key|password|2",
            "Leaf|folder|2|+",      "key one|password|3",      "key two|password|3",
        };
        QCOMPARE(test::describeRows(listing.rows), expected);
        QCOMPARE(listing.highlights.keys().size(), 3);
        QVERIFY(!listing.highlights.contains(0));
        QVERIFY(!listing.highlights.contains(1));
    }

    // The search reads the titles from an index, not from the rows beside their encrypted
    // properties, and finds the same records in the same order as a read of the table: by
    // position, equal and missing positions by id.
    void searchReadsAnIndexWithTheTablesResult()
    {
        store().folder(1, QStringLiteral("All"), -1, 0);
        for (int i = 0; i < 60; ++i) {
            const qint64 id = store().record(QStringLiteral("title %1").arg(i * 37 % 60), i % 3 == 0 ? -1 : 1, i % 4);
            if (i % 5 == 0)
                store().db().prepare("UPDATE Passwords SET position = NULL WHERE ID = ?;").bind(1, id).run();
        }
        QStringList plan;
        {
            const QByteArray explained = QByteArray("EXPLAIN QUERY PLAN ") + kSearchTitlesStatement;
            sql::Statement explain = store().db().prepare(explained.constData());
            explain.bind(1, QStringLiteral("%1%"));
            while (explain.step())
                plan.append(explain.text(3));
        }
        QVERIFY2(plan.join(QLatin1Char('\n')).contains(QStringLiteral("USING COVERING INDEX")), qPrintable(plan.join('\n')));

        for (const QString &term : {QStringLiteral("1"), QStringLiteral("title"), QStringLiteral("")}) {
            const Ids fromIndex = ids(searchTitles(store().db(), term));
            store().db().exec("SAVEPOINT without_index;");
            store().db().exec("DROP INDEX Passwords_title_search;");
            const Ids fromTable = ids(searchTitles(store().db(), term));
            store().db().exec("ROLLBACK TO without_index;");
            store().db().exec("RELEASE without_index;");
            QCOMPARE(fromIndex, fromTable);
            QVERIFY(!fromIndex.isEmpty());
        }
    }

    // Which titles the term finds: LIKE's "%" and "_" keep their meaning, a quote is a plain
    // character, letters outside A to Z match only in the same case.
    void matching_data()
    {
        QTest::addColumn<QString>("term");
        QTest::addColumn<QStringList>("found");
        QTest::addColumn<QStringList>("matchText"); // the highlighted part of each found title

        QTest::newRow("any case") << QStringLiteral("ACC") << QStringList{"an account"} << QStringList{"acc"};
        QTest::newRow("percent") << QStringLiteral("a%t") << QStringList{"an account", "a_b test"}
                                 << QStringList{"", ""};
        QTest::newRow("underscore") << QStringLiteral("a_b") << QStringList{"a_b test", "axb"}
                                    << QStringList{"a_b", ""};
        QTest::newRow("quote") << QStringLiteral("O'B") << QStringList{"O'Brien"} << QStringList{"O'B"};
        QTest::newRow("quote and semicolon") << QStringLiteral("'; DROP TABLE Passwords; --") << QStringList{}
                                             << QStringList{};
        QTest::newRow("same case outside A-Z") << QStringLiteral("Ä") << QStringList{"Äpfel"} << QStringList{"Ä"};
        QTest::newRow("other case outside A-Z") << QStringLiteral("ä") << QStringList{} << QStringList{};
        QTest::newRow("a space") << QStringLiteral(" ") << QStringList{"an account", "a_b test"}
                                 << QStringList{" ", " "};
        QTest::newRow("no hit") << QStringLiteral("zzz") << QStringList{} << QStringList{};
    }

    void matching()
    {
        QFETCH(QString, term);
        QFETCH(QStringList, found);
        QFETCH(QStringList, matchText);
        store().folder(1, QStringLiteral("All"), -1, 0);
        const QStringList titles{"an account", "a_b test", "axb", "O'Brien", "Äpfel"};
        for (int i = 0; i < titles.size(); ++i)
            QVERIFY(store().record(titles[i], 1, i) > 0);
        const qint64 untitled = store().record(QStringLiteral("untitled"), 1, 9);
        store().db().prepare("UPDATE Passwords SET title = NULL WHERE ID = ?;").bind(1, untitled).run();

        const SearchListing listing = search(term);
        QStringList actual;
        QStringList actualMatch;
        for (qint64 index = 0; index < listing.rows.size(); ++index) {
            if (listing.rows[index].kind != RowKind::Password)
                continue;
            actual.append(listing.rows[index].title);
            const Segments parts = listing.highlights.value(index);
            QCOMPARE(parts[0] + parts[1] + parts[2], listing.rows[index].title);
            actualMatch.append(parts[1]);
        }
        QCOMPARE(actual, found);
        QCOMPARE(actualMatch, matchText);
    }

    // Top-level hits: a record in no folder, with folder_id 0 or negative, or in a folder that
    // no longer exists. A folder whose parent id is 0 or negative is a top-level folder of the
    // result tree as of the folder view. A loop of parent links and a folder under a missing
    // parent stand at the top level, in position order, as they do in the folder view.
    void placementOfHits()
    {
        store().folder(1, QStringLiteral("Negative parent"), -1, 0);
        store().folder(2, QStringLiteral("Lost parent"), -1, 1);
        store().folder(3, QStringLiteral("Self"), -1, 2);
        store().setFolderParent(1, -5);
        store().setFolderParent(2, 99);
        store().setFolderParent(3, 3);
        store().folder(4, QStringLiteral("Ring A"), -1, 3);
        store().folder(5, QStringLiteral("Ring B"), 4, 4);
        store().setFolderParent(4, 5);
        store().record(QStringLiteral("hit null"), -1, 0);
        const qint64 zero = store().record(QStringLiteral("hit zero"), -1, 1);
        const qint64 negative = store().record(QStringLiteral("hit negative"), -1, 2);
        const qint64 missing = store().record(QStringLiteral("hit missing"), -1, 3);
        store().record(QStringLiteral("hit under negative"), 1, 4);
        store().record(QStringLiteral("hit under lost"), 2, 5);
        store().record(QStringLiteral("hit under self"), 3, 6);
        store().record(QStringLiteral("hit in ring B"), 5, 7);
        store().setRecordFolder(zero, 0);
        store().setRecordFolder(negative, -2);
        store().setRecordFolder(missing, 77);

        const QStringList expected{
            "Negative parent|folder|0|+",
            "hit under negative|password|1",
            "Lost parent|folder|0|+",
            "hit under lost|password|1",
            "Self|folder|0|+",
            "hit under self|password|1",
            "Ring A|folder|0|+",
            "Ring B|folder|1|+",
            "hit in ring B|password|2",
            "hit null|password|0",
            "hit zero|password|0",
            "hit negative|password|0",
            "hit missing|password|0",
        };
        const SearchListing listing = search(QStringLiteral("hit"));
        QCOMPARE(test::describeRows(listing.rows), expected);
        QList<qint64> highlighted = listing.highlights.keys();
        std::sort(highlighted.begin(), highlighted.end());
        QCOMPARE(highlighted, (QList<qint64>{1, 3, 5, 8}));
    }

    // A hit at the bottom of a chain nested deeper than a walk of one call per level could
    // follow on the call stack: the result tree holds the whole chain, the hit last.
    void chainDeeperThanTheStack()
    {
        constexpr qint64 depth = 200000;
        const FolderTree tree = FolderTree::build(test::folderChain(depth));
        const SearchResult result = buildSearchResult(tree, {{1, QStringLiteral("deep hit"), depth, 0}});
        const SearchListing listing = searchRows(tree, result, QStringLiteral("hit"));
        QCOMPARE(listing.rows.size(), depth + 1);
        QCOMPARE(test::describeRows(listing.rows.mid(depth - 1)),
                 (QStringList{"Level 200000|folder|199999|+", "deep hit|password|200000"}));
        QCOMPARE(listing.highlights.keys(), QList<qint64>{depth});
    }
};

OSTRELLE_REGISTER_TEST(TitleSearchTest)
#include "tst_title_search.moc"
