/*
 * Checks Crc32 against known CRC-32 values for text, null bytes, a run of all byte values and
 * empty input.
 */
#include "engine/foundation/Crc32.h"

#include <gtest/gtest.h>

#include <numeric>
#include <string>
#include <vector>

namespace vek {
namespace {

struct crcCase
{
    // A string keeps its length, so the row of four null bytes passes all four on.
    std::string bytes;
    uint32_t expected;
};

TEST(Crc32Test, MatchesTheStandardCheckValues)
{
    const std::vector<crcCase> cases = {
        {"123456789", 0xCBF43926u},
        {"", 0u},
        {"a", 0xE8B7BE43u},
        {"The quick brown fox jumps over the lazy dog", 0x414FA339u},
        {std::string(4, '\0'), 0x2144DF1Cu},
    };
    for (const crcCase& c : cases)
        EXPECT_EQ(Crc32(c.bytes.data(), c.bytes.size()), c.expected) << '"' << c.bytes << '"';
}

TEST(Crc32Test, CoversEveryTableEntry)
{
    std::vector<unsigned char> bytes(256);
    // Fills in 0 to 255, each byte value once.
    std::iota(bytes.begin(), bytes.end(), 0);
    EXPECT_EQ(Crc32(bytes.data(), bytes.size()), 0x29058C73u);
}

TEST(Crc32Test, NoBytesGiveZeroEvenWithoutABuffer)
{
    // With a length of 0 the null pointer must not be read.
    EXPECT_EQ(Crc32(nullptr, 0), 0u);
}

} // namespace
} // namespace vek
