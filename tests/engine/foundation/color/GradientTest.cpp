/*
 * Checks colour blending between keys and the scaling of colours by their alpha. Evaluate is run
 * on tracks of none to four keys, at positions inside and outside their range. Premultiply changes
 * a track in place, so its result is read back from the keys.
 */
#include "engine/foundation/color/KeyframeTrack.h"

#include <gtest/gtest.h>

#include <limits>

namespace vek {
namespace {

constexpr uint32_t kBlack = 0xFF000000u;
constexpr uint32_t kWhite = 0xFFFFFFFFu;
constexpr uint32_t kClearRed = 0x000000FFu;

TEST(GradientTest, Evaluates)
{
    const KeyframeTrack blackToWhite({{0, kBlack}, {1, kWhite}});
    struct Case
    {
        const char* name;
        KeyframeTrack track;
        float x;
        uint32_t colour;
    };
    // Channels blend separately and drop fractions: a quarter of 255 is 63.75 and gives 0x3F.
    // Falling from white, the half step of -127.5 is cut to -127, so "third key" gives 128, or
    // 0x80. Where two keys share an x, the earlier one answers at that x.
    const Case cases[] = {
        {"no keys is white", KeyframeTrack(), 0.5f, kWhite},
        {"one key", KeyframeTrack({{3, kClearRed}}), -10, kClearRed},
        {"before the first key", blackToWhite, -1, kBlack},
        {"at the first key", blackToWhite, 0, kBlack},
        {"after the last key", blackToWhite, 2, kWhite},
        {"not a number gives the first key", blackToWhite, std::numeric_limits<float>::quiet_NaN(), kBlack},
        {"halfway truncates 127.5", blackToWhite, 0.5f, 0xFF7F7F7Fu},
        {"quarter", blackToWhite, 0.25f, 0xFF3F3F3Fu},
        {"alpha blends too", KeyframeTrack({{0, kClearRed}, {1, 0xFF0000FFu}}), 0.5f, 0x7F0000FFu},
        {"keys at one x", KeyframeTrack({{0, kBlack}, {1, kBlack}, {1, kWhite}, {2, kWhite}}), 1, kBlack},
        {"third key", KeyframeTrack({{0, kBlack}, {1, kWhite}, {3, kBlack}}), 2, 0xFF808080u},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.track.Evaluate(c.x), c.colour) << c.name << std::hex << " got " << c.track.Evaluate(c.x);
}

TEST(GradientTest, Premultiplies)
{
    struct Case
    {
        uint32_t colour;
        bool keepAlpha;
        uint32_t premultiplied;
    };
    // Alpha is the top byte: with 0x80, the channel 0x40 becomes 64 * 128 / 255, about 32, or
    // 0x20. Passing false zeroes the alpha but still scales the other channels by it.
    const Case cases[] = {
        {0x80FF4020u, true, 0x80802010u},
        {0x80FF4020u, false, 0x00802010u},
        {0xFFFFFFFFu, true, 0xFFFFFFFFu},
        {0x00FFFFFFu, true, 0x00000000u},
    };
    for (const Case& c : cases) {
        KeyframeTrack track({{0, c.colour}});
        track.Premultiply(c.keepAlpha);
        EXPECT_EQ(track.Keys()[0].colour, c.premultiplied) << std::hex << c.colour;
    }
}

} // namespace
} // namespace vek
