/*
 * Checks Crc32 against fixed results and against a slow reference version kept here. The fixed
 * values guard against a mistake that both versions might share, while the comparison sweeps many
 * lengths and start offsets.
 */
#include "engine/foundation/files/Crc32.h"

#include <gtest/gtest.h>

#include <numeric>
#include <string>
#include <vector>

namespace vek {
namespace {

struct crcCase
{
    // A counted string, so the case of four zero bytes keeps its length of 4.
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
    std::iota(bytes.begin(), bytes.end(), 0);
    EXPECT_EQ(Crc32(bytes.data(), bytes.size()), 0x29058C73u);
}

// The bit-by-bit definition, against which every length and start alignment of the fast paths is checked.
uint32_t BitwiseCrc32(const unsigned char* data, size_t length)
{
    // Starting from all ones and inverting at the end makes zero bytes of input give 0.
    uint32_t crc = 0xFFFFFFFFu;
    for (size_t i = 0; i < length; ++i) {
        crc ^= data[i];
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1u) ? (crc >> 1) ^ 0xEDB88320u : crc >> 1;
    }
    return ~crc;
}

TEST(Crc32Test, AgreesWithTheDefinitionAtEveryLengthAndAlignment)
{
    std::vector<unsigned char> bytes(300);
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<unsigned char>(i * 151 + 13);
    // Eight consecutive starts cover each alignment within an 8-byte word.
    for (size_t offset = 0; offset < 8; ++offset) {
        // Lengths go one by one up to 40, then by 37 to 77, 114 and on, so short inputs are tested
        // completely and longer ones sampled.
        for (size_t length = 0; offset + length <= bytes.size(); length += length < 40 ? 1 : 37) {
            ASSERT_EQ(Crc32(bytes.data() + offset, length), BitwiseCrc32(bytes.data() + offset, length))
                << "offset " << offset << ", length " << length;
        }
    }
}

TEST(Crc32Test, NoBytesGiveZeroEvenWithoutABuffer)
{
    EXPECT_EQ(Crc32(nullptr, 0), 0u);
}

} // namespace
} // namespace vek
