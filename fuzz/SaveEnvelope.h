#pragma once

#include "engine/foundation/containers/ByteBuffer.h"
#include "engine/foundation/files/Crc32.h"

#include <cstdint>
#include <cstring>
#include <vector>

// Bytes behind a save's checksum are reached only with a matching checksum: the input as it is, and the
// input with its checksum made right.
inline std::vector<std::vector<uint8_t>> SaveFileVariants(const uint8_t* data, size_t size)
{
    std::vector<std::vector<uint8_t>> variants{std::vector<uint8_t>(data, data + size)};
    if (size >= 5) {
        std::vector<uint8_t> fixed(data, data + size);
        const uint32_t checksum = vek::Crc32(fixed.data() + 5, fixed.size() - 5);
        std::memcpy(fixed.data() + 1, &checksum, sizeof checksum);
        variants.push_back(std::move(fixed));
    }
    return variants;
}

inline vek::ByteBuffer BufferOf(const std::vector<uint8_t>& bytes)
{
    vek::ByteBuffer buffer(bytes.size());
    buffer.Append(bytes.data(), bytes.size());
    return buffer;
}
