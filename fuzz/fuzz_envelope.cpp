// The envelope layer of the small data files: the input is a file's content as found on disk,
// read through the strict file reader and opened in both forms, under the settings key and
// under a master key (the unlock's path for "y").
#include "fuzz_support.h"

#include "store/json.h"

using namespace ostrelle;

namespace {
QString path;
const QByteArray masterKey(32, '\x5a');
} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::useOwnDataFolder();
    path = fuzz::dataFile(QStringLiteral("s"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray content = fuzz::bytesOf(data, size);
    fuzz::writeFile(path, content);
    for (EnvelopeForm form : {EnvelopeForm::Hex, EnvelopeForm::Plain})
        (void)readSettingsEnvelope(path, settingsKey(), form);
    if (const std::optional<QByteArray> text = decryptEnvelopeContent(content, masterKey, EnvelopeForm::Hex))
        (void)parseJson(*text);
    return 0;
}
