/*
 * Checks reading vectors, rectangles and colours from streams and writing floats to them. The
 * readers return the stream, and bad input shows in its fail state. The writer joins numbers with
 * ';', which the readers accept as a separator, so written values can be read back.
 */
#include "engine/foundation/text/ValueStreams.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace vek {
namespace {

struct StreamCase
{
    const char* text;
    bool succeeds;
    std::vector<float> expected;
};

std::vector<float> ReadThree(const char* text, bool& succeeded)
{
    std::istringstream in(text);
    // Starting at -1 shows which components were never stored.
    fpVector3 value(-1, -1, -1);
    succeeded = !ReadVector3(in, value).fail();
    return {value.x, value.y, value.z};
}

TEST(ReadVector3, OneSeparatorCharacterThenWhiteSpace)
{
    // In "1;;2;3" the second ';' meets the float extraction, which fails and stores 0, while z is
    // never reached and stays -1. When the text simply ends, nothing is stored, so "1;2" also
    // leaves z at -1.
    const StreamCase cases[] = {{"1;2;3", true, {1, 2, 3}},
                                {"1, 2, 3", true, {1, 2, 3}},
                                {"1  2  3", true, {1, 2, 3}},
                                {" 1x2x3 rest", true, {1, 2, 3}},
                                {"1.5e1;-2;.25", true, {15, -2, 0.25f}},
                                // The second separator leaves nothing a float can start with.
                                {"1;;2;3", false, {1, 0, -1}},
                                {"1;2", false, {1, 2, -1}},
                                {"", false, {-1, -1, -1}}};
    for (const StreamCase& c : cases) {
        bool succeeded = false;
        EXPECT_EQ(ReadThree(c.text, succeeded), c.expected) << '"' << c.text << '"';
        EXPECT_EQ(succeeded, c.succeeds) << '"' << c.text << '"';
    }
}

TEST(ValueStreams, FourFloatReaders)
{
    std::istringstream rectText("10;20;30;40");
    fpRect rect;
    EXPECT_FALSE(ReadRect(rectText, rect).fail());
    EXPECT_EQ(rect, fpRect(10, 20, 30, 40));

    std::istringstream colorText("0.5,0.25, 1,1");
    Color4 color;
    EXPECT_FALSE(ReadColor4(colorText, color).fail());
    EXPECT_EQ(color, Color4(0.5f, 0.25f, 1, 1));

    std::istringstream vectorText("4 5");
    fpVector2 vector;
    EXPECT_FALSE(ReadVector2(vectorText, vector).fail());
    EXPECT_EQ(vector, fpVector2(4, 5));
}

// No separator follows the last number, so a single value has none.
TEST(ValueStreams, WritesJoinedBySemicolons)
{
    std::ostringstream out;
    WriteFloats(out, {1.5f, 2.0f, 0.1f, 1e-7f});
    EXPECT_EQ(out.str(), "1.5;2;0.1;1e-07");

    std::ostringstream single;
    WriteFloats(single, {-3.0f});
    EXPECT_EQ(single.str(), "-3");
}

TEST(ValueStreams, WrittenRectReadsBack)
{
    // These values fit the six significant digits a stream prints by default, so exact equality
    // holds after the round trip.
    const fpRect written(-12.5f, 0.125f, 1024.0f, 3.0e6f);
    std::stringstream text;
    WriteFloats(text, {written.x, written.y, written.width, written.height});
    fpRect read;
    EXPECT_FALSE(ReadRect(text, read).fail());
    EXPECT_EQ(read, written);
}

} // namespace
} // namespace vek
