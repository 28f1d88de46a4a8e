/*
 * Checks the lenient parsers that turn text into flags, numbers, vectors, rectangles and colours.
 * Unreadable or missing input yields false or zero instead of an error. ParseDigits,
 * ParseSignedInteger and ParseNumber move a cursor past what they read, so their tests check the
 * distance as well as the value. The other parsers take only a text, and those for composite
 * values read several numbers in a row under one separator rule. Nearly all tests loop over a
 * local table and print the text of the row that failed.
 */
#include "engine/foundation/text/ValueParsing.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

namespace vek {
namespace {

constexpr int64_t kInt64Max = std::numeric_limits<int64_t>::max();
constexpr int32_t kInt32Max = std::numeric_limits<int32_t>::max();
constexpr int32_t kInt32Min = std::numeric_limits<int32_t>::min();

// The rest of the word is not looked at: "10" is true because it starts with '1', and "-1" is
// false because it starts with '-'.
TEST(ParseBool, FirstCharacterAfterWhiteSpaceDecides)
{
    const struct
    {
        const char* text;
        bool expected;
    } cases[] = {{" true", true},   {"TRUE", true}, {"True", true},   {"t", true},   {"1", true},
                 {"\t\r\n1", true}, {"10", true},   {"0", false},     {"", false},   {"  ", false},
                 {"yes", false},    {"on", false},  {"false", false}, {"-1", false}, {"x1", false}};
    for (const auto& c : cases)
        EXPECT_EQ(ParseBool(c.text), c.expected) << '"' << c.text << '"';
}

// A '+' may come before a '-', but not after it: "+-7" is -7, while "-+7" finds no digit behind
// the '-' and gives 0. Reading stops at the first character that is no digit, so "2.5" is 2.
// Values outside 32 bits stop at the nearer limit.
TEST(ParseInt, SignsDigitsAndClamping)
{
    const struct
    {
        const char* text;
        int32_t expected;
    } cases[] = {{"42", 42},
                 {"+-7", -7},
                 {"-", 0},
                 {"+", 0},
                 {"-+7", 0},
                 {" \t-13abc", -13},
                 {"2.5", 2},
                 {"007", 7},
                 {"", 0},
                 {"abc", 0},
                 {"2147483647", kInt32Max},
                 {"2147483648", kInt32Max},
                 {"-2147483648", kInt32Min},
                 {"-99999999999", kInt32Min},
                 {"99999999999999999999999", kInt32Max}};
    for (const auto& c : cases)
        EXPECT_EQ(ParseInt(c.text), c.expected) << '"' << c.text << '"';
}

struct CursorCase
{
    const char* text;
    int64_t value;
    // How many characters the cursor has to move.
    size_t consumed;
};

// Signs are not accepted here, so "-1" leaves the cursor where it was. When the value saturates,
// the remaining digits are still passed over: the cursor moves 23 places and stops at the ';', so
// a caller does not resume in the middle of a number.
TEST(ParseDigits, ReadsDigitsAndSaturates)
{
    const CursorCase cases[] = {{"123x", 123, 3},
                                {"x1", 0, 0},
                                {"", 0, 0},
                                {"-1", 0, 0},
                                {"123456789012345678", 123456789012345678, 18},
                                {"1234567890123456789", 1234567890123456789, 19},
                                {"9223372036854775807", kInt64Max, 19},
                                // Past the 64-bit range the value stays at its maximum instead of wrapping.
                                {"9223372036854775808", kInt64Max, 19},
                                {"99999999999999999999999;", kInt64Max, 23}};
    for (const CursorCase& c : cases) {
        const char* cursor = c.text;
        EXPECT_EQ(ParseDigits(cursor), c.value) << c.text;
        EXPECT_EQ(cursor - c.text, static_cast<ptrdiff_t>(c.consumed)) << c.text;
    }
}

// A sign is used up even when no digit follows, as in "+x". The lowest result is -kInt64Max, one
// above the smallest int64_t, which is what negating a saturated run of digits gives; its 21
// characters are the sign and 20 digits.
TEST(ParseSignedInteger, SignOrderAndCursor)
{
    const CursorCase cases[] = {{"+-5;", -5, 3},
                                {"-5", -5, 2},
                                {"+5", 5, 2},
                                {"-", 0, 1},
                                {"+x", 0, 1},
                                {"-+5", 0, 1},
                                {" 5", 0, 0}, // no white space is skipped here
                                {"-99999999999999999999", -kInt64Max, 21}};
    for (const CursorCase& c : cases) {
        const char* cursor = c.text;
        EXPECT_EQ(ParseSignedInteger(cursor), c.value) << c.text;
        EXPECT_EQ(cursor - c.text, static_cast<ptrdiff_t>(c.consumed)) << c.text;
    }
}

// Digits may be missing on one side of the point, and the exponent may have its own sign: "-.5e+1"
// is -0.5 times 10, with all 6 characters used. An 'e' without digits is still used up, so "1e"
// moves the cursor by 2. A second point ends the number. "0e999" must stay 0 although its power of
// ten is beyond a double.
TEST(ParseNumber, SyntaxAndCursor)
{
    const struct
    {
        const char* text;
        double value;
        size_t consumed;
    } cases[] = {{"1.05", 1.05, 4},     {".5", 0.5, 2},     {"-0.25", -0.25, 5}, {"3.", 3.0, 2},
                 {"1.5e2;x", 150.0, 5}, {"2e3", 2000.0, 3}, {"5E-1", 0.5, 4},    {"-.5e+1", -5.0, 6},
                 {"12abc", 12.0, 2},    {"abc", 0.0, 0},    {"-x", 0.0, 1},      {"+-4.5", -4.5, 5},
                 {"1e", 1.0, 2},        {"1.e1", 10.0, 4},  {"0.000", 0.0, 5},   {"1e-3", 0.001, 4},
                 {"0e999", 0.0, 5},     {"1.5.5", 1.5, 3},  {"7 8", 7.0, 1}};
    for (const auto& c : cases) {
        const char* cursor = c.text;
        EXPECT_DOUBLE_EQ(ParseNumber(cursor), c.value) << c.text;
        EXPECT_EQ(cursor - c.text, static_cast<ptrdiff_t>(c.consumed)) << c.text;
    }
}

// The fraction has more digits than a 64-bit integer can hold. The extra ones must neither spoil
// the value nor stop the cursor before the 'x'.
TEST(ParseNumber, LongFractionsKeepTheirValue)
{
    const char* text = "0.33333333333333333333333x";
    const char* cursor = text;
    EXPECT_NEAR(ParseNumber(cursor), 1.0 / 3.0, 1e-15);
    EXPECT_EQ(*cursor, 'x');
}

// Values such as 0.1 have no exact float, so the comparison allows for rounding.
TEST(ParseFloat, SkipsWhiteSpaceFirst)
{
    const struct
    {
        const char* text;
        float expected;
    } cases[] = {{".5", 0.5f},  {"-0.25", -0.25f}, {"3.", 3.0f},  {"1.5e2", 150.0f}, {" \t+4.5", 4.5f},
                 {"0.1", 0.1f}, {"", 0.0f},        {"abc", 0.0f}, {"-1e-2", -0.01f}, {"65536.75", 65536.75f}};
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(ParseFloat(c.text), c.expected) << '"' << c.text << '"';
}

// Composite values compare as component lists so that a failure prints the numbers.
std::vector<float> Components(const fpVector2& v)
{
    return {v.x, v.y};
}
std::vector<float> Components(const fpVector3& v)
{
    return {v.x, v.y, v.z};
}
// The components follow the order in which the numbers stand in the text.
std::vector<float> Components(const fpRect& r)
{
    return {r.x, r.y, r.width, r.height};
}
std::vector<float> Components(const Color4& c)
{
    return {c.r, c.g, c.b, c.a};
}
// Integer types get integer lists, since a float cannot hold a value such as kInt32Max exactly.
std::vector<int32_t> Components(const iVector2& v)
{
    return {v.x, v.y};
}
std::vector<int32_t> Components(const iRect& r)
{
    return {r.x, r.y, r.width, r.height};
}

// The lists are compared exactly, so the expected numbers are ones a float holds without rounding,
// such as 0.25.
struct FloatsCase
{
    const char* text;
    std::vector<float> expected;
};

// Two numbers may be parted by white space and at most one other character. In "1,,2" the first
// comma is the separator and the second stands where the number should start, so y is 0. A '-' or
// '.' that can start a number is not taken as a separator, which is why "-1-2" gives -1 and -2.
// Anything after the last number needed is ignored.
TEST(ParseVector2, SeparatorRule)
{
    const FloatsCase cases[] = {{"1,2", {1, 2}},
                                {"1 2", {1, 2}},
                                {"1, 2", {1, 2}},
                                {"1;2", {1, 2}},
                                {"1x2", {1, 2}},
                                {" 4 ; 5 ", {4, 5}},
                                {"\t7\n8", {7, 8}},
                                {"3", {3, 0}},
                                {"", {0, 0}},
                                {"1,,2", {1, 0}},
                                {"-1-2", {-1, -2}},
                                {"1.5e1 .5", {15, 0.5f}},
                                {"+1;+-2", {1, -2}},
                                {"1 2 3", {1, 2}},
                                // The unreadable first number leaves the letter to serve as the separator.
                                {"a 2", {0, 2}}};
    for (const FloatsCase& c : cases)
        EXPECT_EQ(Components(ParseVector2(c.text)), c.expected) << '"' << c.text << '"';
}

TEST(ParseVector3, ThreeNumbers)
{
    const FloatsCase cases[] = {{"1 2 3", {1, 2, 3}}, {"1;2", {1, 2, 0}}, {"0.5, -1, 2e1", {0.5f, -1, 20}}};
    for (const FloatsCase& c : cases)
        EXPECT_EQ(Components(ParseVector3(c.text)), c.expected) << '"' << c.text << '"';
}

// In "1,,2,3" the second number is empty and becomes 0, but its comma then serves as the separator
// before the third, so 2 and 3 still land in width and height.
TEST(ParseRect, XYWidthHeight)
{
    const FloatsCase cases[] = {{"10, 20, 30, 40", {10, 20, 30, 40}},
                                {"1,,2,3", {1, 0, 2, 3}},
                                {"0 0 120 60", {0, 0, 120, 60}},
                                {"5", {5, 0, 0, 0}}};
    for (const FloatsCase& c : cases)
        EXPECT_EQ(Components(ParseRect(c.text)), c.expected) << '"' << c.text << '"';
}

// A missing alpha becomes 0, not 1.
TEST(ParseColor4, RGBA)
{
    const FloatsCase cases[] = {{"0.5 0.25 1 1", {0.5f, 0.25f, 1, 1}}, {"1;0;0", {1, 0, 0, 0}}};
    for (const FloatsCase& c : cases)
        EXPECT_EQ(Components(ParseColor4(c.text)), c.expected) << '"' << c.text << '"';
}

struct IntsCase
{
    const char* text;
    std::vector<int32_t> expected;
};

// A number too large for 32 bits is clamped, yet all its digits are passed over, so the 1 behind
// it is still found.
TEST(ParseIVector2, IntegersOnly)
{
    const IntsCase cases[] = {{"3 -4", {3, -4}},
                              {"7", {7, 0}},
                              // '.' is no separator, so it stops the second number before it starts.
                              {"1.5 2", {1, 0}},
                              {"99999999999 1", {kInt32Max, 1}}};
    for (const IntsCase& c : cases)
        EXPECT_EQ(Components(ParseIVector2(c.text)), c.expected) << '"' << c.text << '"';
}

TEST(ParseIRect, FourIntegers)
{
    const IntsCase cases[] = {
        {"1 2 3 4", {1, 2, 3, 4}}, {"-1,-2,3,4", {-1, -2, 3, 4}}, {"8;9", {8, 9, 0, 0}}};
    for (const IntsCase& c : cases)
        EXPECT_EQ(Components(ParseIRect(c.text)), c.expected) << '"' << c.text << '"';
}

// Red takes the lowest byte and alpha the highest. Channels are cut to their low 8 bits, not
// clamped: 256 becomes 0x00 and -1 becomes 0xFF, so "256 -1 0 1" packs to 0x0100FF00. Missing
// channels, alpha among them, are 0.
TEST(ParseColor32, PacksLowBytesRedFirst)
{
    const struct
    {
        const char* text;
        uint32_t expected;
    } cases[] = {{"255 128 0 255", 0xFF0080FFu},
                 {"255,255,255,255", 0xFFFFFFFFu},
                 {"256 -1 0 1", 0x0100FF00u},
                 {"255", 0x000000FFu},
                 {"", 0u}};
    for (const auto& c : cases)
        EXPECT_EQ(ParseColor32(c.text), c.expected) << '"' << c.text << '"';
}

} // namespace
} // namespace vek
