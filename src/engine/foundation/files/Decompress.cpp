/*
 * Unpacks deflate data with zlib in one call per block, for two framings: raw streams whose size
 * the caller knows, and blocks that announce their own size. Both demand that the output has
 * exactly the expected length.
 */
#include "engine/foundation/files/Decompress.h"

#include <zlib.h>

#include <limits>

namespace vek {

bool InflateRaw(uint8_t* destination, size_t destinationLength, const uint8_t* source, size_t sourceLength)
{
    // zlib counts available bytes in uInt, so a longer length would be cut short by the casts
    // below.
    constexpr size_t kMaxChunk = std::numeric_limits<uInt>::max();
    if (destinationLength > kMaxChunk || sourceLength > kMaxChunk)
        return false;
    // zlib rejects a null output pointer even when nothing is to be written.
    uint8_t spare = 0;
    z_stream stream{};
    stream.next_in = const_cast<Bytef*>(source);
    stream.avail_in = static_cast<uInt>(sourceLength);
    stream.next_out = destinationLength > 0 ? destination : &spare;
    stream.avail_out = static_cast<uInt>(destinationLength);
    // Negative window bits tell zlib to expect no header or checksum.
    if (inflateInit2(&stream, -MAX_WBITS) != Z_OK)
        return false;
    // All input and the whole output are available at once, so a single call can reach the
    // stream's end.
    const int result = inflate(&stream, Z_NO_FLUSH);
    const bool complete = result == Z_STREAM_END && stream.total_out == destinationLength;
    inflateEnd(&stream);
    return complete;
}

bool UncompressBlock(std::shared_ptr<uint8_t[]>& out, size_t& outLength, const uint8_t* source,
                     size_t sourceLength)
{
    constexpr size_t kSizeField = 4;
    if (sourceLength <= 8)
        return false;
    // Bytes 00 01 00 00 give 256.
    const uint32_t size = uint32_t(source[0]) | uint32_t(source[1]) << 8 | uint32_t(source[2]) << 16 |
                          uint32_t(source[3]) << 24;
    if (size > kMaxUncompressedSize)
        return false;
    // One spare byte keeps the buffer valid for an announced size of 0.
    std::shared_ptr<uint8_t[]> bytes = std::make_shared_for_overwrite<uint8_t[]>(size + 1);
    // Passed in as the buffer's capacity and returned as the bytes written; a shorter stream
    // therefore shows up as a mismatch.
    uLongf produced = size;
    const int result = uncompress(bytes.get(), &produced, source + kSizeField, sourceLength - kSizeField);
    if (result != Z_OK || produced != size)
        return false;
    out = std::move(bytes);
    outLength = size;
    return true;
}

} // namespace vek
