// "o", the generator settings: the input is the file's decrypted JSON text. The settings are
// read as the store and the generator window read them, and one password is made from them
// the way the window makes it.
#include "fuzz_support.h"

#include "generator/generator_rules.h"
#include "store/password.h"

using namespace ostrelle;

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::useOwnDataFolder();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    fuzz::writeFile(fuzz::dataFile(QStringLiteral("o")),
                    fuzz::envelopeOf(fuzz::bytesOf(data, size), settingsKey(), EnvelopeForm::Hex));
    const Password settings;
    const qint64 length = generator::generatedLength(QString::number(settings.length));
    (void)settings.generate_password(length, settings.dash_each > 0 ? 4 : 0, false, false, false, false, false);
    return 0;
}
