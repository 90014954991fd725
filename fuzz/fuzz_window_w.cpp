// "w", the main window's settings: the input is the file's decrypted JSON text. What is read
// is written back as the window does when it closes.
#include "fuzz_support.h"

#include "mainwindow/main_window_settings.h"

using namespace ostrelle;

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::useOwnDataFolder();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QString path = fuzz::dataFile(QStringLiteral("w"));
    fuzz::writeFile(path, fuzz::envelopeOf(fuzz::bytesOf(data, size), settingsKey(), EnvelopeForm::Plain));
    if (const std::optional<MainWindowSettings> settings = readMainWindowSettings(path))
        (void)compactJson(mainWindowSettingsJson(*settings));
    return 0;
}
