// The export file's envelope: the input is an export file's content, opened under the key of
// the fixture export, and what opens is shown as the import window shows it.
#include "fuzz_support.h"

#include "transfer/export_import.h"
#include "transfer/import_document.h"

using namespace ostrelle;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray opened =
        transfer::ExportImport::decrypt(QStringLiteral("Kp7mn-QRstu-9wxyz-ABCDE-Fgh2"), fuzz::bytesOf(data, size));
    if (!opened.isEmpty())
        (void)transfer::indentedDocument(opened);
    return 0;
}
