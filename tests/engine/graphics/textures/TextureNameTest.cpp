/*
 * Feeds raw texture names to NormaliseTextureName and compares the optional result with the
 * expected key. Case, backslashes, leading "./" or "/", doubled slashes and a known extension are
 * folded away, while dot segments, control characters and empty names give no value.
 */
#include "engine/graphics/textures/TextureName.h"

#include <gtest/gtest.h>

#include <string>

namespace vek {
namespace {

TEST(TextureName, NamesNormaliseToOneKeyAndBadNamesToNone)
{
    struct Case
    {
        std::string name;
        const char* expected; // null: no texture
    };
    const Case cases[] = {
        {"Textures/IndicatorBar/button", "textures/indicatorbar/button"},
        {"textures/indicatorbar/button.png", "textures/indicatorbar/button"},
        {"Tiles\\Special\\Black_Soft.PNG", "tiles/special/black_soft"},
        {"./a//b.ogt", "a/b"},
        {"/a/b", "a/b"},
        {"a/b.png.png", "a/b.png"},
        {"a/b.jpg", "a/b.jpg"},
        {"", nullptr},
        {"a/../b", nullptr},
        {"a/./b", nullptr},
        {"..", nullptr},
        {"a/b\n", nullptr},
        {".png", nullptr},
        {"a/", nullptr},
        {std::string(255, 'x'), nullptr},
        {std::string(256, 'x'), nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto normalised = NormaliseTextureName(c.name);
        if (!c.expected) {
            // The two long rows share a null expectation, so the length decides here: 255 bytes
            // must come back unchanged, and 256 falls through to the check for no value.
            if (c.name.size() == 255) {
                EXPECT_EQ(normalised, c.name) << "255 bytes is the longest name";
                continue;
            }
            EXPECT_FALSE(normalised.has_value());
            continue;
        }
        EXPECT_EQ(normalised, c.expected);
    }
}

} // namespace
} // namespace vek
