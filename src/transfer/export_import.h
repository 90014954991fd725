#pragma once
// The sealed form of an export file: salt, cipher text and the plain text's digest, in Base64.
// The key and the vector come from the export key the user writes down; the digest tells a
// wrong key or a damaged file, so that opening either gives nothing instead of garbage.
#include <QByteArray>
#include <QString>

namespace ostrelle::transfer {

// Layout of the sealed bytes: 8 bytes of salt, the cipher text (as long as the plain text),
// then the 64 bytes of the plain text's SHA-512.
class ExportImport {
public:
    static constexpr qsizetype saltBytes = 8;
    static constexpr qsizetype digestBytes = 64;

    // Seals `plain` (UTF-8) under `key` with a salt drawn from the random generator: the sealed
    // bytes in Base64, broken into lines of 76 characters, without a line end after the last.
    // Two seals of one text differ. Empty only when the key derivation fails; throws CryptoError
    // when the random generator, the digest or the cipher fails.
    static QByteArray encrypt(const QString &key, const QByteArray &plain);

    // The same with the given salt, which must be 8 bytes long (CryptoError otherwise); only
    // tests fix the salt.
    static QByteArray encrypt(const QString &key, const QByteArray &plain, const QByteArray &salt);

    // Opens a sealed text (line feeds and carriage returns anywhere are skipped) and gives the
    // plain text as UTF-8. Empty for every text that does not open: a wrong key (also one that
    // differs only in letter case), a changed, added or removed byte, fewer than 72 bytes after
    // Base64, a character outside Base64, plain text that is not UTF-8. Throws CryptoError only
    // when the cipher or the digest cannot be run at all.
    static QByteArray decrypt(const QString &key, const QByteArray &sealed);

    enum class OpenProblem {
        None,
        // The text holds a byte that no sealed text holds (outside Base64, line ends and blanks):
        // it is another kind of file.
        NotSealed,
        // Every other failure: a wrong key or a damaged or cut off sealed text.
        KeyOrDamage,
    };
    struct Opened {
        QByteArray plain;
        OpenProblem problem = OpenProblem::None;
    };
    // As decrypt, and says why a text did not open.
    static Opened open(const QString &key, const QByteArray &sealed);
};

} // namespace ostrelle::transfer
