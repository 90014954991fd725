#pragma once
// The working memory of Argon2 derivations, kept from one derivation to the next.
//
// A record's row key is derived over some 25 MiB. Asked of the system anew on every record open,
// that memory costs a page fault on each of its pages, and the C library keeps it: after the
// first such block is freed it raises its threshold for mapping large blocks on their own, and
// every later block comes from the heap and stays there. An unlocked store therefore maps the
// memory once and hands it to each of its derivations. Argon2 wipes it after every derivation
// (here it is wiped when a derivation stops half-way), and it is unmapped when its owner ends.
#include <cstddef>
#include <cstdint>

namespace ostrelle {

class DerivationMemory {
public:
    DerivationMemory() = default;
    ~DerivationMemory();
    DerivationMemory(const DerivationMemory &) = delete;
    DerivationMemory &operator=(const DerivationMemory &) = delete;

    // The bytes held now: 0 before the first derivation and after release().
    std::size_t size() const { return m_size; }
    // Whether every byte held is zero, as it is between derivations.
    bool wiped() const;
    // The derivations that have run in this memory.
    std::uint64_t uses() const { return m_uses; }
    // The times the memory was mapped: at the first derivation and at each of another size.
    std::uint64_t mappings() const { return m_mappings; }
    // Gives the memory back to the system.
    void release();

    // The bytes that all DerivationMemory objects hold now.
    static std::size_t heldBytes();

    // While one lives, the derivations that the calling thread runs take their memory from
    // `memory` through allocate and deallocate, Argon2's allocation callbacks. Afterwards the
    // memory is wiped if Argon2 stopped without giving it back.
    class Use {
    public:
        explicit Use(DerivationMemory &memory);
        ~Use();
        Use(const Use &) = delete;
        Use &operator=(const Use &) = delete;

    private:
        DerivationMemory *m_previous;
    };
    static int allocate(std::uint8_t **memory, std::size_t bytes);
    static void deallocate(std::uint8_t *memory, std::size_t bytes);

private:
    std::uint8_t *take(std::size_t bytes);
    void wipeIfTaken();

    std::uint8_t *m_memory = nullptr;
    std::size_t m_size = 0;
    bool m_taken = false;
    std::uint64_t m_uses = 0;
    std::uint64_t m_mappings = 0;
};

} // namespace ostrelle
