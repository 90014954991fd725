// "s", the key-derivation settings, through the unlock: the input is the file's decrypted JSON
// text, sealed as the program seals it, next to the fixture store's "y" and "d".
#include "fuzz_support.h"

#include "store/credential.h"

using namespace ostrelle;

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::useOwnDataFolder();
    fuzz::writeFile(fuzz::dataFile(QStringLiteral("y")), fuzz::readFixture(QStringLiteral("store-basic/y")));
    fuzz::writeFile(fuzz::dataFile(QStringLiteral("d")), fuzz::readFixture(QStringLiteral("store-basic/d")));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    fuzz::writeFile(fuzz::dataFile(QStringLiteral("s")),
                    fuzz::envelopeOf(fuzz::bytesOf(data, size), settingsKey(), EnvelopeForm::Hex));
    try {
        const Credential store(fuzz::masterPassword());
    } catch (const UnlockError &) {
    }
    return 0;
}
