/*
 * Multiplies the page count from sysconf by the page size.
 */
#include "platform/system_memory.h"

#include <unistd.h>

namespace ostrelle::platform {

std::uint64_t physicalMemoryBytes()
{
    const long pages = ::sysconf(_SC_PHYS_PAGES);
    const long pageSize = ::sysconf(_SC_PAGESIZE);
    // A failed sysconf gives -1, which the unsigned casts would turn into a huge factor.
    if (pages <= 0 || pageSize <= 0)
        return 0;
    return static_cast<std::uint64_t>(pages) * static_cast<std::uint64_t>(pageSize);
}

} // namespace ostrelle::platform
