/*
 * Checks that a list of words becomes one bit mask, with "|" or ";" between words.
 */
#include "game/definitions/objects/PathBlockFlags.h"

#include <gtest/gtest.h>

#include <cstring>

namespace vek {
namespace {

TEST(PathBlockFlags, ListsOrTheirWords)
{
    // Spaces around words are ignored, so " fow ; enemy " gives 8 + 16 = 24. Unknown or wrongly
    // cased words add nothing and raise no error.
    const struct
    {
        const char* text;
        uint32_t expected;
    } cases[] = {
        {"", 0},
        {"none", 0},
        {"door_closed|door_locked", 3},
        {" fow ; enemy ", 24},
        {"ladder", 32},
        {"ladder_step;ladder", 32},
        {"fall|air", 192},
        {"Air", 0},
        {"enemy;wall", 16},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ParsePathBlockFlags(c.text, std::strlen(c.text)), c.expected) << '"' << c.text << '"';
}

} // namespace
} // namespace vek
