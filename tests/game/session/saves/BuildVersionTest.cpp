/*
 * Pins down how a build version packs into one decimal number and back, and which texts the build
 * reports for itself.
 */
#include "game/session/saves/BuildVersion.h"

#include <gtest/gtest.h>

namespace vek {
namespace {

TEST(BuildVersion, PacksUnpacksAndComparesByTheMinorForm)
{
    const struct
    {
        BuildVersion version;
        int32_t packed;
        int32_t minor;
        BuildVersion unpacked;
    } cases[] = {
        {{9, 1, 2, 0}, 90010200, 10200, {9, 1, 2, 0}},
        {{0, 0, 0, 0}, 0, 0, {0, 0, 0, 0}},
        {{2, 999, 99, 99}, 29999999, 9999999, {2, 999, 99, 99}},
        {{1, 0, 0, 7}, 10000007, 7, {1, 0, 0, 7}},
        // A b of 1000 or more spills into a.
        {{9, 1000, 0, 0}, 100000000, 10000000, {10, 0, 0, 0}},
        {{9, 1234, 5, 6}, 102340506, 12340506, {10, 234, 5, 6}},
    };
    for (const auto& c : cases) {
        const std::string name = c.version.ToString();
        EXPECT_EQ(c.version.Pack(), c.packed) << name;
        EXPECT_EQ(c.version.PackMinor(), c.minor) << name;
        const BuildVersion back = BuildVersion::FromPacked(c.packed);
        EXPECT_EQ(back.ToString(), c.unpacked.ToString()) << name;
    }
}

TEST(BuildVersion, ThisBuildIsNineOneTwoZero)
{
    EXPECT_EQ(GetBuildVersion().ToString(), "9.1.2.0");
    EXPECT_STREQ(GetApplicationTitle(), "hullbreaker");
}

TEST(BuildVersion, VersionTextIsComputedOnceThenServedFromTheCache)
{
    EXPECT_EQ(FormatVersionText(GetBuildVersion()), "Release 1 (v2.0)\nBuild 9.1.2.0");
    // The second version is ignored because the first call already fixed the text, so the order of
    // these two calls matters.
    EXPECT_EQ(FormatVersionText(BuildVersion{3, 4, 5, 6}), "Release 1 (v2.0)\nBuild 9.1.2.0");
}

} // namespace
} // namespace vek
