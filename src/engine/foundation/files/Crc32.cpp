/*
 * Computes a CRC-32 with zlib and answers 0 itself for empty input.
 */
#include "engine/foundation/files/Crc32.h"

#include <zlib.h>

namespace vek {

uint32_t Crc32(const void* bytes, size_t length)
{
    if (length == 0)
        return 0;
    return static_cast<uint32_t>(crc32_z(0, static_cast<const Bytef*>(bytes), length));
}

} // namespace vek
