// The import document: the input is an opened export document. It takes the import window's
// path without a database: the shown form, the member check, the reading of every entry and
// the merge plan against the ids of the fixture store.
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
    const std::optional<QString> shown = transfer::indentedDocument(opened);
    const transfer::DocumentCheck check = transfer::checkDocument(shown ? *shown : QString::fromUtf8(opened));
    (void)check.message();
    if (!check.valid)
        return 0;
    try {
        const transfer::ImportEntries entries = transfer::readImportEntries(transfer::parsedJson(check.text));
        const transfer::MergePlan plan = transfer::planMerge(entries, fixtureIds);
        (void)plan.notes.size();
    } catch (const transfer::ImportError &) {
    }
    return 0;
}
