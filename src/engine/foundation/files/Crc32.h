#pragma once

#include <cstddef>
#include <cstdint>

namespace vek {

// The IEEE 802.3 CRC-32 (reflected 0xEDB88320, initial and final complement); 0 for no bytes.
uint32_t Crc32(const void* bytes, size_t length);

} // namespace vek
