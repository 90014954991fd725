/*
 * Holds secret bytes in one buffer that is overwritten before it is released; destruction and move
 * assignment both go through wipe().
 */
#include "store/secret_bytes.h"

#include <openssl/crypto.h>

#include <utility>

namespace ostrelle {

namespace {
SecretBytes::WipeObserver wipeObserver = nullptr;
} // namespace

SecretBytes::SecretBytes(qsizetype size)
    : m_bytes(size, '\0')
{
}

SecretBytes::SecretBytes(QByteArray &&bytes)
    : m_bytes(std::move(bytes))
{
}

SecretBytes::~SecretBytes()
{
    wipe();
}

SecretBytes::SecretBytes(SecretBytes &&other) noexcept
    : m_bytes(std::exchange(other.m_bytes, QByteArray()))
{
}

SecretBytes &SecretBytes::operator=(SecretBytes &&other) noexcept
{
    if (this != &other) {
        // The old secret must be wiped before its buffer is replaced, or it would be freed with
        // its content intact.
        wipe();
        m_bytes = std::exchange(other.m_bytes, QByteArray());
    }
    return *this;
}

SecretBytes::WipeObserver SecretBytes::observeWipes(WipeObserver observer)
{
    return std::exchange(wipeObserver, observer);
}

void SecretBytes::wipe()
{
    if (m_bytes.isEmpty())
        return;
    if (wipeObserver)
        wipeObserver(m_bytes);
    // data() detaches a shared buffer, so this reaches the original bytes only while m_bytes is
    // their sole owner.
    OPENSSL_cleanse(m_bytes.data(), static_cast<size_t>(m_bytes.size()));
    m_bytes.clear();
}

} // namespace ostrelle
