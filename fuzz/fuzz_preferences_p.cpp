// "p", the preferences: the input is the file's decrypted JSON text. The preferences are read
// and every value is used as the program uses it: the shell prefix and the session end.
#include "fuzz_support.h"

#include "app/preferences.h"

using namespace ostrelle;

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::useOwnDataFolder();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    fuzz::writeFile(Preferences::file(),
                    fuzz::envelopeOf(fuzz::bytesOf(data, size), settingsKey(), EnvelopeForm::Hex));
    Preferences::forgetReportedReadFailure();
    Preferences preferences;
    preferences.setClock([] { return QDateTime(QDate(2026, 12, 16), QTime(12, 0), Qt::UTC); });
    (void)preferences.shell_praefix();
    preferences.renew_session_end();
    (void)preferences.sessionEnded();
    (void)preferences.secondsLeft();
    return 0;
}
