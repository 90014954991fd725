// "y", the credentials, through the unlock: the input is the file's decrypted JSON text, sealed
// under the fixture store's master key, next to the fixture's "s" and "d".
#include "fuzz_support.h"

#include "store/credential.h"

#include <cstdlib>

using namespace ostrelle;

namespace {
SecretBytes masterKey;
} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::useOwnDataFolder();
    const QByteArray settings = fuzz::readFixture(QStringLiteral("store-basic/s"));
    fuzz::writeFile(fuzz::dataFile(QStringLiteral("s")), settings);
    fuzz::writeFile(fuzz::dataFile(QStringLiteral("d")), fuzz::readFixture(QStringLiteral("store-basic/d")));
    const Json derivation = parseEnvelopeContent(settings, settingsKey(), EnvelopeForm::Hex);
    if (!derivation.is_object())
        std::abort();
    masterKey = Credential::argon2_generate(fuzz::masterPassword().toUtf8(),
                                            QByteArray::fromStdString(derivation["argon-salt"].get<std::string>()),
                                            derivation["argon-calc-costs"].get<qint64>(),
                                            derivation["argon-mem-costs"].get<qint64>())
                    .hash;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    fuzz::writeFile(fuzz::dataFile(QStringLiteral("y")),
                    fuzz::envelopeOf(fuzz::bytesOf(data, size), masterKey, EnvelopeForm::Hex));
    try {
        const Credential store(fuzz::masterPassword());
    } catch (const UnlockError &) {
    }
    return 0;
}
