#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

namespace vek {

// The largest size a compressed single file or a pack entry may announce, in bytes.
constexpr uint32_t kMaxUncompressedSize = 69999999;

// Inflates a raw deflate stream (no zlib header) into exactly `destinationLength` bytes. True only when the
// stream ends and filled the destination exactly. Any thread.
bool InflateRaw(uint8_t* destination, size_t destinationLength, const uint8_t* source, size_t sourceLength);

// Decodes a ".z" block: a little-endian u32 uncompressed size, then a zlib stream. On success `out` holds
// `outLength` bytes; on failure both are left untouched. Blocks of 8 bytes or fewer and sizes above
// kMaxUncompressedSize fail. Any thread.
bool UncompressBlock(std::shared_ptr<uint8_t[]>& out, size_t& outLength, const uint8_t* source,
                     size_t sourceLength);

} // namespace vek
