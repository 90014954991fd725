// The import document: the input is an opened export document. It takes the import window's
// path without a database: the shown form and its member check on one parse, the check of an
// edited text, the reading of every entry and the merge plan against the ids of the fixture
// store.
#include "fuzz_support.h"

#include "transfer/import_document.h"
#include "transfer/import_merge.h"

using namespace ostrelle;

namespace {
// The record ids and the folders with their parents of store-basic.
const transfer::StoreIds fixtureIds{{1, 2, 5}, {{2, 0}, {3, 0}, {4, 3}}};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray opened = fuzz::bytesOf(data, size);
    std::optional<transfer::IndentedDocument> read = transfer::readIndentedDocument(opened);
    // A document read from the file is checked on its parse; any other text as the text area
    // holds it after an edit.
    transfer::DocumentCheck check = read ? transfer::checkDocument(read->text, std::move(read->document))
        : transfer::checkDocument(QString::fromUtf8(opened));
    (void)check.message();
    if (!check.valid)
        return 0;
    try {
        const transfer::ImportEntries entries = transfer::readImportEntries(check.document);
        const transfer::MergePlan plan = transfer::planMerge(entries, fixtureIds);
        (void)plan.notes.size();
    } catch (const transfer::ImportError &) {
    }
    return 0;
}
