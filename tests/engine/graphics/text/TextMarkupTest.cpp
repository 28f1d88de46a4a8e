/*
 * Pins down which characters of a marked-up text a reader gets to see: tags count for nothing, and
 * counting ends at an unterminated tag or an invalid byte.
 */
#include "engine/graphics/text/TextMarkup.h"

#include <gtest/gtest.h>

namespace vek {
namespace {

TEST(TextMarkup, VisibleCharactersAreCodePointsOutsideTagsUpToTheFirstBadByte)
{
    struct Case
    {
        const char* text;
        size_t count;
    };
    // "Tip:" gives 4 and " Hi" gives 3, spaces included. The literal with FF is split so that "cd"
    // is not read as part of the hex escape.
    const Case cases[] = {
        {"{color 0.5,1,1,1}Tip:{color reset} Hi", 7},
        {"Astúcé", 6},
        {"\xEF\xBF\xBD!", 2}, // a real replacement character counts
        {"ab\xFF"
         "cd",
         2},
        {"ab{unterminated", 2},
        {"", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CountVisibleCharacters(c.text), c.count) << c.text;
}

} // namespace
} // namespace vek
