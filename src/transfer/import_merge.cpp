#include "transfer/import_merge.h"

#include "store/credential.h"
#include "store/row_support.h"
#include "store/sqlite.h"

#include <QDebug>
#include <QLoggingCategory>

#include <algorithm>
#include <optional>

namespace ostrelle::transfer {

namespace {

// Titles are the user's own words; they are written only when this category is switched on.
Q_LOGGING_CATEGORY(importTitles, "ostrelle.import.titles", QtInfoMsg)

void logTitle(const char *line, const QString &title)
{
    qCDebug(importTitles).noquote() << QLatin1String(line) + QStringLiteral(" \"") + title + QLatin1Char('"');
}

qint64 parentOrTop(qint64 parent)
{
    return parent >= 1 ? parent : 0;
}

// The index of the entry that leaves each cycle of `parents` which holds a folder entry: the
// first such entry in the document's order. Each folder has one parent, so cycles never share
// a folder, and moving one folder of a cycle to the top level changes no other cycle. Every
// folder is walked over once: a walk ends at the top level, at a folder outside `parents`, or
// at a folder an earlier walk has passed.
std::vector<size_t> entriesLeavingCycles(const std::vector<FolderStep> &steps, const QHash<qint64, qint64> &parents)
{
    QHash<qint64, size_t> entryOf;
    for (size_t index = 0; index < steps.size(); ++index)
        entryOf.insert(steps[index].id, index);

    std::vector<size_t> leaving;
    QHash<qint64, qsizetype> walkOf; // the walk that first passed each folder
    qsizetype walk = 0;
    for (const FolderStep &start : steps) {
        ++walk;
        QList<qint64> path;
        qint64 current = start.id;
        while (current >= 1 && parents.contains(current) && !walkOf.contains(current)) {
            walkOf.insert(current, walk);
            path.append(current);
            current = parents.value(current);
        }
        // Back at a folder of this very walk: the path from there on is a cycle.
        if (current < 1 || walkOf.value(current, 0) != walk)
            continue;
        std::optional<size_t> first;
        for (qsizetype at = path.indexOf(current); at < path.size(); ++at) {
            const auto entry = entryOf.constFind(path.at(at));
            if (entry != entryOf.cend() && (!first || *entry < *first))
                first = *entry;
        }
        if (first)
            leaving.push_back(*first);
    }
    std::sort(leaving.begin(), leaving.end());
    return leaving;
}

QString movedToTop(const ImportFolder &folder, bool ownParent)
{
    const QString text = ownParent
        ? QStringLiteral("Info: Parent-ID of folder \"%1\" equals its own parent-id so parent-id is set to null. "
                         "Please check hierarchy.")
        : QStringLiteral("Info: Parent-ID of folder \"%1\" leads back to the folder itself so parent-id is set to "
                         "null. Please check hierarchy.");
    return text.arg(folder.title);
}

ImportError importFailed(const QString &reason)
{
    return ImportError(QStringLiteral("The import could not be completed, so nothing was changed: %1").arg(reason));
}

QString entryName(const char *kind, size_t index, qint64 id)
{
    return QStringLiteral("%1 %2 (id %3)").arg(QLatin1String(kind)).arg(index + 1).arg(id);
}

// The one note over the records that an update would have cut short, the first ten named.
QString keptRecordsNote(const QStringList &kept)
{
    constexpr qsizetype kNamed = 10;
    QString named = kept.mid(0, kNamed).join(QStringLiteral(", "));
    if (kept.size() > kNamed)
        named += QStringLiteral(" and %1 more").arg(kept.size() - kNamed);
    return QStringLiteral("Kept as stored, not updated: %1. Their stored properties could not all be read, and the "
                          "file's would replace them whole. Delete such a record to import it from the file.")
        .arg(named);
}

void mergeRecords(Credential &store, const ImportEntries &entries, const MergePlan &plan, ImportCounts &counts,
                  QStringList &notes)
{
    QStringList kept;
    for (size_t index = 0; index < entries.passwords.size(); ++index) {
        const ImportRecord &record = entries.passwords[index];
        const bool exists = plan.recordExists[index];
        logTitle("password for import:", record.title);
        const SavePasswordResult saved =
            store.save_password(exists ? record.id : -1, record.title, record.properties, record.description,
                                record.folder_id, record.remote_id, record.synced_at, record.position,
                                record.updated_at);
        logTitle("password imported:", record.title);
        if (!saved.success && saved.error == QLatin1String(kPropertiesNotAllRead)) {
            // Such a record may be this very store's, exported without what could not be read.
            kept.append(entryName("record", index, record.id));
            ++counts.recordsFailed;
            continue;
        }
        if (!saved.success)
            throw importFailed(QStringLiteral("the database refused %1.").arg(entryName("record", index, record.id)));
        ++(exists ? counts.recordsUpdated : counts.recordsCreated);
    }
    if (!kept.isEmpty())
        notes.append(keptRecordsNote(kept));
}

void mergeFolders(Credential &store, const ImportEntries &entries, const MergePlan &plan, ImportCounts &counts)
{
    for (size_t index = 0; index < entries.folders.size(); ++index) {
        const ImportFolder &folder = entries.folders[index];
        const FolderStep &step = plan.folders[index];
        bool written = false;
        if (step.exists) {
            written = store.update_folder(step.id, folder.title, folder.description, step.parent_id, folder.position,
                                          folder.synced_at, folder.updated_at);
        } else {
            logTitle("folder for import:", folder.title);
            written = store.create_folder(folder.title, folder.description, step.parent_id, folder.position,
                                          folder.synced_at, step.id, folder.updated_at)
                == step.id;
            logTitle("folder imported:", folder.title);
        }
        if (!written)
            throw importFailed(QStringLiteral("the database refused %1.").arg(entryName("folder", index, folder.id)));
        ++(step.exists ? counts.foldersUpdated : counts.foldersCreated);
    }
}

} // namespace

StoreIds readStoreIds(sql::Connection &db)
{
    StoreIds ids;
    sql::Statement records = db.prepare("SELECT ID FROM Passwords;");
    while (records.step())
        ids.records.insert(records.int64(0));
    sql::Statement folders = db.prepare("SELECT ID, parent_id FROM Folders;");
    while (folders.step())
        ids.folderParents.insert(folders.int64(0), parentOrTop(folders.int64(1)));
    return ids;
}

MergePlan planMerge(const ImportEntries &entries, const StoreIds &before)
{
    MergePlan plan;
    plan.recordExists.reserve(entries.passwords.size());
    for (const ImportRecord &record : entries.passwords) {
        const bool exists = record.id >= 1 && before.records.contains(record.id);
        plan.recordExists.push_back(exists);
        ++(exists ? plan.willUpdate : plan.willCreate);
    }

    qint64 largestId = 0;
    for (auto it = before.folderParents.cbegin(); it != before.folderParents.cend(); ++it)
        largestId = std::max(largestId, it.key());
    for (const ImportFolder &folder : entries.folders)
        largestId = std::max(largestId, folder.id);

    // The parents as they will be after the merge: an update with a parent below 0 keeps the
    // folder's own, an added folder without a parent of 1 or more is at the top level.
    QHash<qint64, qint64> parents = before.folderParents;
    plan.folders.reserve(entries.folders.size());
    for (const ImportFolder &folder : entries.folders) {
        FolderStep step;
        step.exists = folder.id >= 1 && before.folderParents.contains(folder.id);
        step.id = folder.id >= 1 ? folder.id : ++largestId;
        step.parent_id = folder.parent_id;
        parents.insert(step.id, step.exists && folder.parent_id < 0 ? before.folderParents.value(step.id)
                                                                    : parentOrTop(folder.parent_id));
        plan.folders.push_back(step);
    }
    for (const size_t index : entriesLeavingCycles(plan.folders, parents)) {
        FolderStep &step = plan.folders[index];
        plan.notes.append(movedToTop(entries.folders[index], parents.value(step.id) == step.id));
        step.parent_id = 0;
    }
    return plan;
}

DatabaseCheck checkDatabase(Credential &store, const ImportEntries &entries)
{
    StoreIds ids;
    try {
        ids = readStoreIds(openConnection(store.database_connection));
    } catch (const sql::DatabaseError &error) {
        throw ImportError(error.isDamage() ? error.message()
                                           : QStringLiteral("The database could not be read: %1").arg(error.message()));
    }
    const MergePlan plan = planMerge(entries, ids);
    return {ids.records.size(), plan.willUpdate, plan.willCreate};
}

ImportResult importEntries(Credential &store, const ImportEntries &entries)
{
    ImportResult result;
    try {
        sql::Connection &db = openConnection(store.database_connection);
        sql::Transaction transaction(db);
        const MergePlan plan = planMerge(entries, readStoreIds(db));
        QStringList kept;
        mergeRecords(store, entries, plan, result.counts, kept);
        mergeFolders(store, entries, plan, result.counts);
        qDebug("ALL ITEMS IMPORTED");
        transaction.commit();
        result.notes = kept + plan.notes;
    } catch (const ImportError &) {
        throw;
    } catch (const std::runtime_error &error) {
        // Database errors, and records of the store that no longer decrypt (an update reads
        // the record first).
        throw importFailed(QString::fromUtf8(error.what()));
    }
    return result;
}

QString recordsResultLine(const ImportCounts &counts)
{
    return QStringLiteral("%1 records created, %2 records updated, %3 records failed")
        .arg(counts.recordsCreated)
        .arg(counts.recordsUpdated)
        .arg(counts.recordsFailed);
}

QString foldersResultLine(const ImportCounts &counts)
{
    return QStringLiteral("%1 folders created, %2 folders updated, %3 folders failed")
        .arg(counts.foldersCreated)
        .arg(counts.foldersUpdated)
        .arg(counts.foldersFailed);
}

} // namespace ostrelle::transfer
