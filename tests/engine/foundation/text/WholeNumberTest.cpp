/*
 * Checks that a text is turned into a number only when all of it is one, for int, float and
 * uint32_t, and that everything else gives nullopt.
 */
#include "engine/foundation/text/WholeNumber.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>

namespace vek {
namespace {

// Option values and script words: the whole text or nothing, never the number in front of a mistake.
TEST(ParseWholeNumber, TakesOnlyTheWholeText)
{
    // Blanks and a plus sign are refused, and 99999999999, too large for an int, gives nothing
    // rather than a clamped value.
    const struct
    {
        const char* text;
        std::optional<int> expected;
    } ints[] = {
        {"960", 960},         {"-3", -3},           {"", std::nullopt},    {"12px", std::nullopt},
        {" 1", std::nullopt}, {"+1", std::nullopt}, {"1.5", std::nullopt}, {"99999999999", std::nullopt}};
    for (const auto& c : ints)
        EXPECT_EQ(ParseWholeNumber<int>(c.text), c.expected) << '"' << c.text << '"';

    const struct
    {
        const char* text;
        std::optional<float> expected;
    } floats[] = {
        {"0.5", 0.5f}, {"1e3", 1000.0f}, {".25", 0.25f}, {"2s", std::nullopt}, {"0.5 ", std::nullopt}};
    for (const auto& c : floats)
        EXPECT_EQ(ParseWholeNumber<float>(c.text), c.expected) << '"' << c.text << '"';

    // The largest 32-bit unsigned value must still parse.
    EXPECT_EQ(ParseWholeNumber<uint32_t>("4294967295"), 4294967295u);
    EXPECT_EQ(ParseWholeNumber<uint32_t>("-1"), std::nullopt) << "no wrap-around for an unsigned seed";
}

} // namespace
} // namespace vek
