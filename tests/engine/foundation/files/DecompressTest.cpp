/*
 * Tests two inflating functions on streams that zlib builds on the spot: InflateRaw takes raw
 * deflate data and a known output length, and UncompressBlock takes a zlib stream behind a
 * four-byte size. Deflate produces both kinds, with RawDeflate and ZBlock choosing the format
 * through the window bits. The cases then cut, damage or mislabel the data. For both functions,
 * success requires the stream to end exactly at the expected length.
 */
#include "engine/foundation/files/Decompress.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <string>
#include <vector>

namespace vek {
namespace {

// Deflates `size` bytes of `text`, or zero bytes when it is null, in 1 MiB steps, so a huge input never sits
// in memory whole.
std::vector<uint8_t> Deflate(size_t size, int windowBits, int level, const char* text)
{
    // Zeroed fields leave the allocator hooks null, which makes zlib use its own.
    z_stream stream{};
    EXPECT_EQ(deflateInit2(&stream, level, Z_DEFLATED, windowBits, 8, Z_DEFAULT_STRATEGY), Z_OK);
    const std::vector<uint8_t> zeros(1 << 20);
    // Sized from zlib's upper bound for the whole input, so the loop never has to supply more
    // output space.
    std::vector<uint8_t> output(deflateBound(&stream, size) + 64);
    stream.next_out = output.data();
    stream.avail_out = static_cast<uInt>(output.size());
    size_t done = 0;
    int result = Z_OK;
    while (result != Z_STREAM_END) {
        const size_t chunk = std::min(zeros.size(), size - done);
        stream.next_in = text ? reinterpret_cast<Bytef*>(const_cast<char*>(text + done))
                              : const_cast<Bytef*>(zeros.data());
        stream.avail_in = static_cast<uInt>(chunk);
        done += chunk;
        // Z_FINISH goes with the last piece. For size 0 that is the first pass, so empty input
        // still gives a complete stream.
        result = deflate(&stream, done == size ? Z_FINISH : Z_NO_FLUSH);
        EXPECT_TRUE(result == Z_OK || result == Z_STREAM_END);
    }
    output.resize(stream.total_out);
    deflateEnd(&stream);
    return output;
}

// Negative window bits make zlib leave out its header and trailer, which is the form InflateRaw
// expects.
std::vector<uint8_t> RawDeflate(const std::string& text)
{
    return Deflate(text.size(), -MAX_WBITS, 9, text.data());
}

// A ".z" block: the announced size, then a zlib stream of `size` zero bytes.
std::vector<uint8_t> ZBlock(uint32_t announced, size_t size)
{
    // The size is stored low byte first: 1000 is 0x3E8 and becomes E8 03 00 00. It is independent
    // of `size`, so a test can announce a wrong length.
    std::vector<uint8_t> block = {uint8_t(announced), uint8_t(announced >> 8), uint8_t(announced >> 16),
                                  uint8_t(announced >> 24)};
    const std::vector<uint8_t> stream = Deflate(size, MAX_WBITS, 1, nullptr);
    block.insert(block.end(), stream.begin(), stream.end());
    return block;
}

const std::string kText = "The crew boards the derelict; the crew boards the derelict; the crew boards.";

TEST(InflateRawTest, SucceedsOnlyWhenTheStreamEndsExactlyAtTheDestinationLength)
{
    const std::vector<uint8_t> stream = RawDeflate(kText);
    const std::vector<uint8_t> empty = RawDeflate("");
    struct Case
    {
        const char* name;
        // A reference, so the vectors must outlive the case table; both are locals declared before
        // it.
        const std::vector<uint8_t>& source;
        size_t sourceLength;
        size_t destinationLength;
        bool expected;
    };
    const Case cases[] = {
        {"exact", stream, stream.size(), kText.size(), true},
        {"destination one short", stream, stream.size(), kText.size() - 1, false},
        {"destination one long", stream, stream.size(), kText.size() + 1, false},
        {"stream cut short", stream, stream.size() - 3, kText.size(), false},
        {"empty stream", empty, empty.size(), 0, true},
        {"no input", stream, 0, kText.size(), false},
    };
    for (const Case& c : cases) {
        // The extra byte keeps the buffer non-empty when the expected length is 0. The 0xAA
        // filling does not occur in kText, so bytes left unwritten would show up in the
        // comparison.
        std::vector<uint8_t> destination(c.destinationLength + 1, 0xAA);
        EXPECT_EQ(InflateRaw(destination.data(), c.destinationLength, c.source.data(), c.sourceLength),
                  c.expected)
            << c.name;
        if (c.expected) {
            EXPECT_EQ(std::string(destination.begin(), destination.begin() + long(c.destinationLength)),
                      kText.substr(0, c.destinationLength))
                << c.name;
        }
    }
}

TEST(InflateRawTest, RejectsAZlibHeaderAndGarbage)
{
    const std::vector<uint8_t> wrapped = Deflate(kText.size(), MAX_WBITS, 9, kText.data());
    // The low three bits of 0xFF announce a final block of type 3, which deflate reserves as
    // invalid.
    const std::vector<uint8_t> garbage(64, 0xFF);
    std::vector<uint8_t> destination(kText.size());
    EXPECT_FALSE(InflateRaw(destination.data(), destination.size(), wrapped.data(), wrapped.size()));
    EXPECT_FALSE(InflateRaw(destination.data(), destination.size(), garbage.data(), garbage.size()));
}

TEST(UncompressBlockTest, DeliversExactlyTheAnnouncedSize)
{
    const std::vector<uint8_t> good = ZBlock(1000, 1000);
    struct Case
    {
        const char* name;
        std::vector<uint8_t> block;
        bool expected;
    };
    std::vector<uint8_t> cut = good;
    // The last four bytes are the zlib stream's checksum, so the compressed data is whole and the
    // block must still be refused.
    cut.resize(cut.size() - 4);
    std::vector<uint8_t> damaged = good;
    // Index 6 follows the four size bytes and the two-byte zlib header, so the damage hits the
    // first byte of compressed data.
    damaged[6] ^= 0xFF;
    const Case cases[] = {
        {"matching size", good, true},
        {"announces more than the stream holds", ZBlock(1001, 1000), false},
        {"announces less than the stream holds", ZBlock(999, 1000), false},
        {"stream cut short", cut, false},
        {"damaged stream", damaged, false},
        {"eight bytes", std::vector<uint8_t>(good.begin(), good.begin() + 8), false},
    };
    for (const Case& c : cases) {
        std::shared_ptr<uint8_t[]> out;
        // A marker value: a refused block must leave the length, like the pointer, as it was.
        size_t length = 12345;
        EXPECT_EQ(UncompressBlock(out, length, c.block.data(), c.block.size()), c.expected) << c.name;
        if (c.expected) {
            EXPECT_EQ(length, 1000u) << c.name;
            EXPECT_EQ(out[0], 0) << c.name;
            EXPECT_EQ(out[999], 0) << c.name;
        } else {
            EXPECT_EQ(length, 12345u) << c.name;
            EXPECT_EQ(out, nullptr) << c.name;
        }
    }
}

TEST(UncompressBlockTest, AcceptsUpToTheCapAndRefusesMore)
{
    std::vector<uint8_t> atCap = ZBlock(kMaxUncompressedSize, kMaxUncompressedSize);
    std::shared_ptr<uint8_t[]> out;
    size_t length = 0;
    ASSERT_TRUE(UncompressBlock(out, length, atCap.data(), atCap.size()));
    // Written as a plain number, so a change to kMaxUncompressedSize makes this line fail.
    EXPECT_EQ(length, 69999999u);

    // The same stream with one more byte announced and present is refused before inflating.
    std::vector<uint8_t> overCap = ZBlock(kMaxUncompressedSize + 1, kMaxUncompressedSize + 1);
    // A refusal leaves `out` alone, so without this reset the buffer from the first call would
    // still be there and the null check would fail.
    out.reset();
    EXPECT_FALSE(UncompressBlock(out, length, overCap.data(), overCap.size()));
    EXPECT_EQ(out, nullptr);
}

} // namespace
} // namespace vek
