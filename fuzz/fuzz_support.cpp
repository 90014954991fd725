/*
 * Gives the fuzz targets their surroundings: a temporary data folder, fixtures to read and file
 * contents sealed with the store's own encryption. useOwnDataFolder() comes first, since it sets
 * the override for the folder in which dataFile() places names; writeFile() then fills those
 * paths. A setup step that fails here ends the process through fail().
 */
#include "fuzz_support.h"

#include "platform/data_folder.h"
#include "platform_gui/dialogs.h"
#include "store/credential.h"
#include "store/text_codec.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

namespace ostrelle::fuzz {

namespace {
[[noreturn]] void fail(const QString &what)
{
    std::fprintf(stderr, "fuzz setup: %s\n", qPrintable(what));
    std::abort();
}
} // namespace

QByteArray bytesOf(const std::uint8_t *data, std::size_t size)
{
    return QByteArray(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
}

QString useOwnDataFolder()
{
    // Static, so the folder outlives the call and is removed at normal exit; a second call returns
    // the same one.
    static QTemporaryDir folder(QDir(QStringLiteral("/dev/shm")).exists()
                                    ? QStringLiteral("/dev/shm/ostrelle-fuzz-XXXXXX")
                                    : QDir::tempPath() + QStringLiteral("/ostrelle-fuzz-XXXXXX"));
    if (!folder.isValid())
        fail(QStringLiteral("no temporary folder"));
    platform::DataFolder::setOverride(folder.path());
    platform::Dialogs::setMessageHook([](const QString &, const QString &) {});
    // Answering false without a dialog keeps a run from waiting for a user.
    platform::Dialogs::setConfirmHook([](const QString &, const QString &, const QString &) { return false; });
    return folder.path();
}

QString dataFile(const QString &name)
{
    return platform::DataFolder::filePath(name);
}

QString fixture(const QString &name)
{
    return QStringLiteral(OSTRELLE_FIXTURES_DIR "/") + name;
}

QByteArray readFixture(const QString &name)
{
    QFile file(fixture(name));
    if (!file.open(QIODevice::ReadOnly))
        fail(QStringLiteral("cannot read the fixture ") + name);
    return file.readAll();
}

QByteArray envelopeOf(const QByteArray &text, QByteArrayView keyText, EnvelopeForm form)
{
    const QByteArray plain = form == EnvelopeForm::Hex ? toHexText(text) : text;
    return Credential::aes_encrypt(plain, keyText) + '\n';
}

void writeFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    // A short write counts as a failure too, as write() returns the bytes taken or -1.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(content) != content.size())
        fail(QStringLiteral("cannot write ") + path);
}

} // namespace ostrelle::fuzz
