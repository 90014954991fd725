#pragma once
// The bytes of a key or of a decrypted secret text, wiped (OPENSSL_cleanse) when they go: when
// their owner ends, when another value is moved into it and when they are moved out. Move-only,
// so that no copy outlives the wipe. It reads as a QByteArrayView wherever one is taken.
#include <QByteArray>
#include <QByteArrayView>

namespace ostrelle {

class SecretBytes {
public:
    SecretBytes() = default;
    // `size` zero bytes, to be written through data().
    explicit SecretBytes(qsizetype size);
    // Takes over `bytes`, which must be their only copy (a copy elsewhere would not be wiped).
    explicit SecretBytes(QByteArray &&bytes);
    ~SecretBytes();
    SecretBytes(SecretBytes &&other) noexcept;
    SecretBytes &operator=(SecretBytes &&other) noexcept;
    SecretBytes(const SecretBytes &) = delete;
    SecretBytes &operator=(const SecretBytes &) = delete;

    char *data() { return m_bytes.data(); }
    const char *data() const { return m_bytes.constData(); }
    qsizetype size() const { return m_bytes.size(); }
    operator QByteArrayView() const { return {data(), size()}; }  // NOLINT: read where a view is taken

    // Called with the bytes just before each wipe of a value that holds any; for tests, which
    // learn so that a secret was wiped when it went. The observer that was in place is returned.
    using WipeObserver = void (*)(QByteArrayView bytes);
    static WipeObserver observeWipes(WipeObserver observer);

private:
    void wipe();

    QByteArray m_bytes;
};

} // namespace ostrelle
