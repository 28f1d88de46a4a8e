/*
 * Checks the conversion between portal id text and a 64-bit mask in which every slot character
 * owns one bit. The tests cover single characters, joined texts, the way back from mask to text,
 * and the message for each kind of malformed text.
 */
#include "game/definitions/encounters/PortalId.h"

#include "../../../support/ErrorOf.h"
#include "engine/foundation/settings/CheckReleaseError.h"

#include <gtest/gtest.h>

namespace vek {
namespace {

// Digits 1-9 take bits 0-8, a-z bits 9-34 and A-Z bits 35-60, so 'c' is bit 9 + 2 = 11.
TEST(PortalId, CharactersTakeTheirBitsAndSpaceOrZeroNone)
{
    const struct
    {
        char character;
        uint64_t expected;
    } cases[] = {
        {'1', uint64_t(1) << 0},
        {'9', uint64_t(1) << 8},
        {'a', uint64_t(1) << 9},
        {'z', uint64_t(1) << 34},
        {'A', uint64_t(1) << 35},
        {'Z', uint64_t(1) << 60},
        {'0', 0},
        {' ', 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PortalId::FromChar(c.character), c.expected) << c.character;
}

// Writing walks the bits upwards, so the input order is lost: "Z+a+9" returns as "9+a+Z". Repeats
// collapse into one bit, and a mask without bits is written "0".
TEST(PortalId, ParseJoinsSlotsAndWritesThemBackInAlphabetOrder)
{
    const struct
    {
        const char* text;
        const char* written;
    } cases[] = {
        {"", "0"},
        {"0", "0"},
        {" ", "0"},
        {"1", "1"},
        {"b+1", "1+b"},
        {"Z+a+9", "9+a+Z"},
        {"c+c+0", "c"},
        {"A+z+1+q", "1+q+z+A"},
        {"0+0", "0"},
        {"x+ ", "x"},
        {"9+a+z+A+Z", "9+a+z+A+Z"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PortalId::ToString(PortalId::Parse(c.text)), c.written) << '"' << c.text << '"';
}

// The alphabet has 9 + 26 + 26 = 61 characters, hence bits 0 to 60.
TEST(PortalId, EveryBitRoundTripsThroughItsCharacter)
{
    for (int bit = 0; bit <= 60; ++bit) {
        const uint64_t id = uint64_t(1) << bit;
        const std::string text = PortalId::ToString(id);
        ASSERT_EQ(text.size(), 1u) << bit;
        EXPECT_EQ(PortalId::FromChar(text[0]), id) << bit;
    }
}

// A bad character is reported alone, so "a+#" names only "#". A text whose characters and plus
// signs do not alternate is quoted whole, except that a lone "+" counts as a bad character.
TEST(PortalId, MalformedTextsFailWithTheirOwnMessage)
{
    const std::string idSuffix = ". Must be a sequence of character 1-9, a-z, A-Z.";
    const std::string stringSuffix = ". Must be a sequence of character 1-9, a-z, A-Z, separated by a '+'.";
    const struct
    {
        const char* text;
        std::string message;
    } cases[] = {
        {"+", "Invalid portal id: +" + idSuffix},
        {"#", "Invalid portal id: #" + idSuffix},
        {"a+#", "Invalid portal id: #" + idSuffix},
        {"a+", "Invalid portal string: a+" + stringSuffix},
        {"+a", "Invalid portal string: +a" + stringSuffix},
        {"a++b", "Invalid portal string: a++b" + stringSuffix},
        {"ab", "Invalid portal string: ab" + stringSuffix},
        {"a+bc", "Invalid portal string: a+bc" + stringSuffix},
    };
    for (const auto& c : cases)
        EXPECT_EQ(test::ErrorOf([&] { PortalId::Parse(c.text); }), c.message) << '"' << c.text << '"';
}

} // namespace
} // namespace vek
