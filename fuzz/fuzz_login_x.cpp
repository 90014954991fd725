// "x", the login window's position: the input is the file's decrypted JSON text, read against
// one screen and against a desktop of two screens left of and beside the origin.
#include "fuzz_support.h"

#include "unlock/login_position.h"

using namespace ostrelle;

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::useOwnDataFolder();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QString path = fuzz::dataFile(QStringLiteral("x"));
    fuzz::writeFile(path, fuzz::envelopeOf(fuzz::bytesOf(data, size), settingsKey(), EnvelopeForm::Plain));
    for (const QRect &screens : {QRect(0, 0, 1920, 1080), QRect(-1920, -200, 3840, 1400)}) {
        if (const std::optional<QRect> position = unlock::readLoginPosition(path, screens))
            (void)unlock::loginPositionJson(*position);
    }
    return 0;
}
