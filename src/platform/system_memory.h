#pragma once
#include <cstdint>

namespace ostrelle::platform {
// The machine's physical memory in bytes; 0 when it cannot be read.
std::uint64_t physicalMemoryBytes();
}
