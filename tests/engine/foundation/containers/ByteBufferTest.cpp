/*
 * Checks how a byte buffer grows, shares its block and reads past its end. Appending and
 * overwriting must leave a block alone once it is shared, whether the buffer made it or was built
 * over it. The typed reads do not throw; they return zeros and set an error flag, which a caller
 * has to test afterwards.
 */
#include "engine/foundation/containers/ByteBuffer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace vek {
namespace {

TEST(ByteBufferTest, AppendGrowsByHalfTheCapacity)
{
    struct Case
    {
        size_t capacity;
        size_t append;
        size_t grownCapacity;
    };
    // The new capacity is the larger of one and a half times the old and the size needed: 10 + 1
    // gives 15, but 10 + 20 gives 30. For 1 + 1 the half rounds down to 0, so the needed 2 wins.
    const Case cases[] = {{10, 1, 15}, {1, 1, 2}, {0, 3, 3}, {10, 20, 30}};
    for (const Case& c : cases) {
        ByteBuffer buffer(c.capacity);
        const std::vector<uint8_t> fill(c.capacity, 0xAB);
        buffer.Append(fill.data(), fill.size());
        const std::vector<uint8_t> more(c.append, 0xCD);
        buffer.Append(more.data(), more.size());
        EXPECT_EQ(buffer.Capacity(), c.grownCapacity) << "capacity " << c.capacity << " + " << c.append;
        EXPECT_EQ(buffer.Size(), c.capacity + c.append);
        EXPECT_EQ(buffer.Data()[buffer.Size() - 1], 0xCD);
    }
}

TEST(ByteBufferTest, WritingNeverTouchesASharedBlock)
{
    ByteBuffer writer(8);
    writer.Append("abcd", 4);
    std::shared_ptr<const uint8_t[]> block = writer.MakeShared();
    writer.Append("e", 1);
    // The append fits the capacity of 8 and lies beyond the four bytes compared, so this overwrite
    // is what would show up in a block still in use.
    writer.Overwrite(0, "X", 1);
    EXPECT_EQ(std::memcmp(block.get(), "abcd", 4), 0);
    EXPECT_EQ(std::memcmp(writer.Data(), "Xbcde", 5), 0);

    ByteBuffer reader(block, 4);
    reader.Overwrite(1, "Y", 1);
    EXPECT_EQ(std::memcmp(block.get(), "abcd", 4), 0);
    EXPECT_EQ(std::memcmp(reader.Data(), "aYcd", 4), 0);
}

TEST(ByteBufferTest, LenientReaderIsLittleEndianAndYieldsZerosPastTheEnd)
{
    const uint8_t bytes[] = {0x01, 0x34, 0x12, 0x78, 0x56, 0x34, 0x12, 0x00, 0x00, 0x80, 0xBF, 0xFF};
    // The array lives on the stack, so the deleter does nothing and the array must outlive the
    // reader.
    ByteBuffer reader(std::shared_ptr<const void>(bytes, [](const void*) {}), sizeof(bytes));
    EXPECT_EQ(reader.ReadUInt8(), 0x01);
    EXPECT_EQ(reader.ReadUInt16(), 0x1234);
    EXPECT_EQ(reader.ReadUInt32(), 0x12345678u);
    EXPECT_EQ(reader.ReadFloat(), -1.0f);
    EXPECT_FALSE(reader.HasError());
    // One byte is left and two are needed: the read gives 0 and consumes nothing.
    EXPECT_EQ(reader.ReadInt16(), 0);
    EXPECT_TRUE(reader.HasError());
    // The flag is sticky: the byte that is left is not handed out either.
    EXPECT_EQ(reader.ReadUInt8(), 0);
    EXPECT_EQ(reader.Remaining(), 1u);
}

TEST(ByteBufferTest, LenientStringReads)
{
    struct Case
    {
        std::vector<uint8_t> bytes;
        std::string expected;
        bool error;
    };
    // A 16-bit length comes first, low byte first. If the length itself is cut short the result is
    // empty; if the characters are, it has the full length in zeros and the 'a' is not kept.
    const Case cases[] = {
        {{2, 0, 'o', 'k'}, "ok", false},
        {{0, 0}, "", false},
        {{5}, "", true},
        {{3, 0, 'a'}, std::string(3, '\0'), true},
    };
    for (const Case& c : cases) {
        ByteBuffer reader(c.bytes.size());
        reader.Append(c.bytes.data(), c.bytes.size());
        EXPECT_EQ(reader.ReadString16(), c.expected);
        EXPECT_EQ(reader.HasError(), c.error);
    }
}

} // namespace
} // namespace vek
