#pragma once
// The import's check against the database and its merge by id. The plan (which entry updates,
// which is added, which folder must leave a parent cycle) is worked out from the ids the store
// held before the import; the merge then writes the whole plan in one transaction. No widgets.
#include "transfer/import_document.h"

#include <QHash>
#include <QSet>
#include <QStringList>

#include <vector>

namespace ostrelle {
class Credential;
namespace sql {
class Connection;
}
} // namespace ostrelle

namespace ostrelle::transfer {

// The ids a store holds: every record id, and every folder id with its parent (0: top level).
struct StoreIds {
    QSet<qint64> records;
    QHash<qint64, qint64> folderParents;
};

StoreIds readStoreIds(sql::Connection &db);

// What one folder entry does.
struct FolderStep {
    bool exists = false;     // update the folder with this id; otherwise add it under this id
    qint64 id = 0;           // the entry's id, or a new one above every id in use for an id below 1
    qint64 parent_id = 0;    // the entry's parent, or 0 when that parent would close a cycle
};

struct MergePlan {
    std::vector<bool> recordExists;  // per record entry: update (true) or add
    std::vector<FolderStep> folders; // per folder entry
    qint64 willCreate = 0;           // record entries to add
    qint64 willUpdate = 0;           // record entries that update a record
    // One message per folder that is moved to the top level because its parent is itself or
    // leads back to it; the window shows them once the import is done.
    QStringList notes;
};

// Decides every entry against `before` alone, so an entry never updates a record that an
// earlier entry of the same document added. Folder ids below 1 get the ids that follow the
// largest folder id of the store and the document, in the order of the entries. Following the
// parents as they will be after the merge, the first folder entry found in a cycle (its own
// parent, or a longer one) goes to the top level.
MergePlan planMerge(const ImportEntries &entries, const StoreIds &before);

// What the import window's database check shows.
struct DatabaseCheck {
    qint64 passwordsCount = 0; // records in the store
    qint64 willUpdate = 0;
    qint64 willCreate = 0;
};

// Reads the ids of `store` (authenticated) and plans the merge; derives no key.
// Throws ImportError for a database error.
DatabaseCheck checkDatabase(Credential &store, const ImportEntries &entries);

struct ImportCounts {
    qint64 recordsCreated = 0;
    qint64 recordsUpdated = 0;
    qint64 recordsFailed = 0;
    qint64 foldersCreated = 0;
    qint64 foldersUpdated = 0;
    qint64 foldersFailed = 0;
};

struct ImportResult {
    ImportCounts counts;
    QStringList notes; // the note over records kept as stored, then MergePlan::notes
};

// Merges `entries` into `store` (authenticated), records first, then folders, in one
// transaction: each record through Credential::save_password (so encrypted under a new salt),
// each folder through update_folder or create_folder. A record whose stored properties cannot
// all be read is kept as it is (an update would drop what was not read): it counts as failed,
// and one note, first among the notes, names every such entry. Any other refusal or error
// rolls everything back and throws ImportError; the store is then as it was. Record titles go
// to the logging category "ostrelle.import.titles", which is off unless its debug messages are
// enabled.
ImportResult importEntries(Credential &store, const ImportEntries &entries);

// "<n> records created, <n> records updated, <n> records failed"
QString recordsResultLine(const ImportCounts &counts);
// "<n> folders created, <n> folders updated, <n> folders failed"
QString foldersResultLine(const ImportCounts &counts);

} // namespace ostrelle::transfer
