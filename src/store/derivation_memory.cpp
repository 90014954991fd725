#include "store/derivation_memory.h"

#include <openssl/crypto.h>
#include <sys/mman.h>

#include <atomic>

namespace ostrelle {

namespace {

thread_local DerivationMemory *currentMemory = nullptr;
std::atomic<std::size_t> allHeldBytes{0};

} // namespace

DerivationMemory::~DerivationMemory()
{
    release();
}

bool DerivationMemory::wiped() const
{
    for (std::size_t at = 0; at < m_size; ++at) {
        if (m_memory[at] != 0)
            return false;
    }
    return true;
}

void DerivationMemory::release()
{
    if (!m_memory)
        return;
    wipeIfTaken();
    munmap(m_memory, m_size);
    allHeldBytes -= m_size;
    m_memory = nullptr;
    m_size = 0;
}

std::size_t DerivationMemory::heldBytes()
{
    return allHeldBytes;
}

// The memory for one derivation of `bytes`. A mapping of another size is replaced, so that an
// unusual cost does not leave its memory behind for the rest of the session.
std::uint8_t *DerivationMemory::take(std::size_t bytes)
{
    if (m_taken || bytes == 0)
        return nullptr;
    if (m_size != bytes) {
        release();
        void *mapped = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (mapped == MAP_FAILED)
            return nullptr;
        m_memory = static_cast<std::uint8_t *>(mapped);
        m_size = bytes;
        allHeldBytes += bytes;
        ++m_mappings;
    }
    m_taken = true;
    ++m_uses;
    return m_memory;
}

void DerivationMemory::wipeIfTaken()
{
    if (!m_taken)
        return;
    OPENSSL_cleanse(m_memory, m_size);
    m_taken = false;
}

DerivationMemory::Use::Use(DerivationMemory &memory)
    : m_previous(currentMemory)
{
    currentMemory = &memory;
}

DerivationMemory::Use::~Use()
{
    currentMemory->wipeIfTaken();
    currentMemory = m_previous;
}

int DerivationMemory::allocate(std::uint8_t **memory, std::size_t bytes)
{
    *memory = currentMemory ? currentMemory->take(bytes) : nullptr;
    return *memory ? 0 : -1;
}

// Argon2 has wiped the memory before it calls this.
void DerivationMemory::deallocate(std::uint8_t *memory, std::size_t)
{
    if (currentMemory && memory == currentMemory->m_memory)
        currentMemory->m_taken = false;
}

} // namespace ostrelle
