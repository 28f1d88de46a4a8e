/*
 * Runs tables of values through Variant's conversions, comparisons and archive form. Many
 * conversions go by way of the text form, so the printed digits decide what a float gives as an
 * int or a vector. The archive stores that text and a set flag, which is why a loaded value can
 * convert differently from the one saved. RoundTrip carries a value through both archives for the
 * tests that need it, and the corrupt records are written out by hand.
 */
#include "engine/foundation/archive/Variant.h"
#include "engine/foundation/archive/InputArchive.h"
#include "engine/foundation/archive/OutputArchive.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace vek {
namespace {

// The As result and the Is flag are separate expectations, because a 0 may be a real reading or a
// failed one: the int 0 gives 0 with IsInt true, the text "true" gives 0 with IsInt false.
struct ConversionCase
{
    const char* name;
    Variant value;
    int32_t asInt;
    bool isInt;
    bool asBool;
    bool isBool;
    float asFloat;
    bool isFloat;
    std::string asString;
    bool isString;
    fpVector2 asVector2;
    bool isVector2;
};

// Held as a character pointer, this converts to its first word: the leading blanks are skipped and
// "second" is dropped, so AsString gives "first". Text made from a string keeps its blanks, as "
// -8 apples" shows.
const char kTwoWords[] = "  first second";
// With no word to find, AsString is empty and IsString is false, whereas an empty text is still a
// string.
const char kBlank[] = "   ";

TEST(VariantTest, ConvertsThroughTheTextForm)
{
    using V = Variant::ValueType;
    const ConversionCase cases[] = {
        // name, value, AsInt IsInt, AsBool IsBool, AsFloat IsFloat, AsString IsString, AsVector2 IsVector2
        {"unset", Variant(), 0, false, false, false, 0, false, "0", false, {0, 0}, false},
        {"int", Variant(7), 7, true, true, true, 7, true, "7", true, {7, 0}, false},
        {"int zero", Variant(0), 0, true, false, true, 0, true, "0", true, {0, 0}, false},
        {"float", Variant(2.5f), 2, true, false, false, 2.5f, true, "2.5", true, {2.5f, 0}, false},
        {"float to six digits",
         Variant(1.0f / 3),
         0,
         true,
         false,
         false,
         1.0f / 3,
         true,
         "0.333333",
         true,
         {0.333333f, 0},
         false},
        // The text form 1.23457e+06 reads as the integer 1.
        {"large float",
         Variant(1234567.0f),
         1,
         true,
         false,
         false,
         1234567.0f,
         true,
         "1.23457e+06",
         true,
         {1234570.0f, 0},
         false},
        {"text true", Variant("true"), 0, false, true, true, 0, false, "true", true, {0, 0}, false},
        {"text yes", Variant("yes"), 0, false, false, false, 0, false, "yes", true, {0, 0}, false},
        {"text 0.5", Variant("0.5"), 0, true, false, true, 0.5f, true, "0.5", true, {0.5f, 0}, false},
        {"text 12abc", Variant("12abc"), 12, true, true, true, 12, true, "12abc", true, {12, 0}, false},
        {"text 3;4", Variant("3;4"), 3, true, false, false, 3, true, "3;4", true, {3, 4}, true},
        {"text 3,4", Variant("3,4"), 3, true, false, false, 3, true, "3,4", true, {3, 4}, true},
        {"text 3 4", Variant("3 4"), 3, true, false, false, 3, true, "3 4", true, {3, 4}, true},
        {"text 5", Variant("5"), 5, true, false, false, 5, true, "5", true, {5, 0}, false},
        {"text with blanks",
         Variant(" -8 apples"),
         -8,
         true,
         false,
         false,
         -8,
         true,
         " -8 apples",
         true,
         {-8, 0},
         false},
        {"empty text", Variant(""), 0, false, false, false, 0, false, "", true, {0, 0}, false},
        {"vector2", Variant(V(fpVector2(3, 4))), 3, true, false, false, 0, true, "3;4", true, {3, 4}, true},
        {"vector3",
         Variant(V(fpVector3(1, 2.5f, 3))),
         1,
         true,
         false,
         false,
         0,
         true,
         "1;2.5;3",
         true,
         {1, 2.5f},
         true},
        {"rect",
         Variant(V(fpRect(1, 2, 3, 4))),
         1,
         true,
         false,
         false,
         0,
         true,
         "1;2;3;4",
         true,
         {1, 2},
         true},
        {"colour",
         Variant(V(Color4(1, 0.5f, 0, 1))),
         1,
         true,
         false,
         false,
         0,
         true,
         "1;0.5;0;1",
         true,
         {1, 0.5f},
         true},
        {"characters", Variant(V(kTwoWords)), 0, false, false, false, 0, false, "first", true, {0, 0}, false},
        {"blank characters", Variant(V(kBlank)), 0, false, false, false, 0, false, "", false, {0, 0}, false},
    };
    for (const ConversionCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A float is cut at the dot of its printed form, so 2.5 gives 2, and a vector or rect
        // gives its first number.
        EXPECT_EQ(c.value.AsInt(), c.asInt);
        EXPECT_EQ(c.value.IsInt(), c.isInt);
        // Bool reading is narrower than int reading. The int 7 is true, and the text "12abc" is a
        // true bool and "0.5" a false one, but the text "5" is no bool. Floats, vectors and
        // colours in the table give none either, even where their text begins with 1.
        EXPECT_EQ(c.value.AsBool(), c.asBool);
        EXPECT_EQ(c.value.IsBool(), c.isBool);
        // A float comes back from the stored value, not from its six printed digits. For vectors,
        // rects and colours AsFloat is 0 although IsFloat is true; the text "3;4" gives 3.
        EXPECT_FLOAT_EQ(c.value.AsFloat(), c.asFloat);
        EXPECT_EQ(c.value.IsFloat(), c.isFloat);
        // An unset value reads as "0" but does not count as a string. Vectors, rects and colours
        // are joined with semicolons and no blanks.
        EXPECT_EQ(c.value.AsString(), c.asString);
        EXPECT_EQ(c.value.IsString(), c.isString);
        // Even a stored float goes through its text here, so 1234567 becomes 1234570 in x. Longer
        // values lend their first two numbers, and a missing second number is 0.
        EXPECT_FLOAT_EQ(c.value.AsVector2().x, c.asVector2.x);
        EXPECT_FLOAT_EQ(c.value.AsVector2().y, c.asVector2.y);
        // Two numbers are needed, separated by a semicolon, comma or blank. A lone 5 still
        // converts to (5, 0), but the flag is false.
        EXPECT_EQ(c.value.IsVector2(), c.isVector2);
    }
}

// Text reads as an int the way a stream extracts one, and as a float the way strtod converts it.
TEST(VariantTest, ReadsNumbersFromTextAtItsStart)
{
    using V = Variant::ValueType;
    // As a character pointer this reads as the int 42 but as the float 0; text that starts with 42
    // would give 42 for both.
    const char kCharacters[] = " 42x";
    struct Case
    {
        Variant value;
        int32_t asInt;
        bool isInt;
        float asFloat;
    };
    const float inf = std::numeric_limits<float>::infinity();
    // The int reading takes blanks, one sign and decimal digits, then stops, so "0x1A" is 0 while
    // the float reading takes it as hexadecimal 26. "0X8p-4" is 8 times 2 to the power -4, which
    // is 0.5. An int out of range, such as 2147483648, gives 0 with IsInt false and is not
    // clamped. An exponent matters to the float alone: "1e400" is the int 1 and the float
    // infinity.
    const Case cases[] = {
        {Variant("  42"), 42, true, 42},
        {Variant("\t\n\v\f\r7"), 7, true, 7},
        {Variant("+5"), 5, true, 5},
        {Variant("-5"), -5, true, -5},
        {Variant("+-5"), 0, false, 0},
        {Variant("--5"), 0, false, 0},
        {Variant("- 5"), 0, false, 0},
        {Variant("+"), 0, false, 0},
        {Variant("-"), 0, false, 0},
        {Variant("007"), 7, true, 7},
        {Variant("0x1A"), 0, true, 26},
        {Variant("0X8p-4"), 0, true, 0.5f},
        {Variant("0x"), 0, true, 0},
        {Variant("00x1"), 0, true, 0},
        {Variant("1.9"), 1, true, 1.9f},
        {Variant(".5"), 0, false, 0.5f},
        {Variant("-.5"), 0, false, -0.5f},
        {Variant("5."), 5, true, 5},
        {Variant("1.5.3"), 1, true, 1.5f},
        {Variant("0.1"), 0, true, float(0.1)},
        {Variant("-123456.789012345"), -123456, true, float(-123456.789012345)},
        {Variant("0.30000000000000004"), 0, true, float(0.30000000000000004)},
        {Variant("1234567890123456"), 0, false, float(1234567890123456.0)},
        {Variant("1e3"), 1, true, 1000},
        {Variant("1e"), 1, true, 1},
        {Variant("2.5e+2abc"), 2, true, 250},
        {Variant("2147483647"), 2147483647, true, 2147483647.0f},
        {Variant("2147483648"), 0, false, 2147483648.0f},
        {Variant("-2147483648"), INT32_MIN, true, -2147483648.0f},
        {Variant("-2147483649"), 0, false, -2147483649.0f},
        {Variant("99999999999999999999"), 0, false, 1e20f},
        {Variant("1e400"), 1, true, inf},
        {Variant("-1e400"), -1, true, -inf},
        {Variant("1e-400"), 1, true, 0},
        {Variant("inf"), 0, false, inf},
        {Variant("-Infinity"), 0, false, -inf},
        {Variant("abc"), 0, false, 0},
        {Variant(V(kCharacters)), 42, true, 0},
        {Variant(V(static_cast<const char*>(nullptr))), 0, false, 0},
    };
    for (const Case& c : cases) {
        // The rows have no names, so their text labels a failure. AsString therefore also runs on
        // the row that holds a null character pointer.
        SCOPED_TRACE(c.value.AsString());
        EXPECT_EQ(c.value.AsInt(), c.asInt);
        EXPECT_EQ(c.value.IsInt(), c.isInt);
        // Compared exactly, unlike in the conversion table: rows such as float(0.1) expect the
        // double value rounded once to float.
        EXPECT_EQ(c.value.AsFloat(), c.asFloat);
    }
    // NaN is unequal to itself, so it cannot be a row in the table.
    EXPECT_TRUE(std::isnan(Variant("nan").AsFloat()));
    // -0 compares equal to 0, so the sign has to be tested on its own.
    EXPECT_TRUE(std::signbit(Variant("-0").AsFloat()));
}

TEST(VariantTest, ReadsColoursFromText)
{
    EXPECT_EQ(Variant("1;0.5;0;1").AsColor4(), Color4(1, 0.5f, 0, 1));
    // A comma followed by a blank separates numbers too. Components that are not given become 0,
    // and that includes alpha.
    EXPECT_EQ(Variant("0.2, 0.4").AsColor4(), Color4(0.2f, 0.4f, 0, 0));
    EXPECT_EQ(Variant(Variant::ValueType(Color4(0, 1, 0, 1))).AsColor4(), Color4(0, 1, 0, 1));
}

TEST(VariantTest, EqualsText)
{
    using V = Variant::ValueType;
    struct Case
    {
        Variant value;
        const char* text;
        bool equal;
    };
    // The kind of the value decides how the text is read. An int compares with the number at the
    // start, so 5 equals "5abc". A float needs the whole text to be a number: "2.50" matches 2.5,
    // but a trailing blank or a word does not. An unset value equals the empty text and not "0",
    // although AsString gives "0" for it.
    const Case cases[] = {
        {Variant(), "", true},
        {Variant(), "0", false},
        {Variant(5), "5", true},
        {Variant(5), "5abc", true},
        {Variant(5), "6", false},
        {Variant(2.5f), "2.5", true},
        {Variant(2.5f), "2.50", true},
        {Variant(2.5f), "2.5 ", false},
        {Variant(2.5f), "two", false},
        {Variant("abc"), "abc", true},
        {Variant("abc"), "ABC", false},
        {Variant(V(fpVector2(3, 4))), "3;4", true},
        {Variant(V(fpVector2(3, 4))), "3;4 ", false},
        {Variant(V(fpVector2(3, 4))), "3, 4", true},
        {Variant(V(fpVector2(3, 4))), "3", false},
        {Variant(V(fpVector2(3, 4))), "3;5", false},
        {Variant(V(fpVector3(1, 2, 3))), "1;2;3", true},
        {Variant(V(fpRect(1, 2, 3, 4))), "1;2;3;4", true},
        {Variant(V(fpRect(1, 2, 3, 4))), "1;2;3", false},
        {Variant(V(Color4(1, 0, 0, 1))), "1;0;0;1", true},
        {Variant(V(kTwoWords)), kTwoWords, false},
    };
    // Vectors, rects and colours need all their components: "3" fails for (3, 4). A blank after
    // the separator is accepted, one at the end is not. A character pointer does not match even
    // the very text it points to.
    for (const Case& c : cases)
        EXPECT_EQ(c.value.EqualsText(c.text), c.equal) << c.value.AsString() << " vs '" << c.text << "'";
}

TEST(VariantTest, EqualityNeedsTheSameKind)
{
    using V = Variant::ValueType;
    // Holds the same characters at another address, to show that character pointers compare by
    // address and not by content.
    const std::string copy = kTwoWords;
    struct Case
    {
        const char* name;
        Variant a;
        Variant b;
        bool equal;
    };
    // A number differs from the same number of another kind, so 1 equals neither 1.0f nor "1". An
    // unset value equals a set 0, which means that the set flag takes no part in the comparison.
    const Case cases[] = {
        {"same ints", Variant(1), Variant(1), true},
        {"unset and set zero", Variant(), Variant(0), true},
        {"int and float", Variant(1), Variant(1.0f), false},
        {"int and its text", Variant(1), Variant("1"), false},
        {"same text", Variant("a"), Variant(std::string("a")), true},
        {"characters at one address", Variant(V(kTwoWords)), Variant(V(kTwoWords)), true},
        {"equal characters elsewhere", Variant(V(kTwoWords)), Variant(V(copy.c_str())), false},
        {"vectors", Variant(V(fpVector2(1, 2))), Variant(V(fpVector2(1, 2))), true},
        {"vectors differing in y", Variant(V(fpVector2(1, 2))), Variant(V(fpVector2(1, 3))), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.a == c.b, c.equal) << c.name;
}

// The second parameter is the value to load over, so a caller can see what Load leaves in place.
Variant RoundTrip(const Variant& value, Variant loaded = Variant())
{
    OutputArchive out;
    value.Save(out);
    InputArchive in(out.Buffer().MakeShared(), out.Size());
    loaded.Load(in);
    // Load must consume exactly what Save wrote; a leftover byte would be taken for the start of
    // whatever record came next.
    EXPECT_EQ(in.Buffer().Remaining(), 0u);
    return loaded;
}

TEST(VariantTest, ArchiveKeepsTheTextOnly)
{
    const Variant five = RoundTrip(Variant(5));
    EXPECT_TRUE(five.IsSet());
    EXPECT_EQ(five.Kind(), 3u);
    EXPECT_EQ(five.AsInt(), 5);
    // The value is now the text "5", which is no bool, whereas a nonzero int such as 7 reads as
    // true.
    EXPECT_FALSE(five.AsBool());

    EXPECT_EQ(RoundTrip(Variant(1.0f / 3)).AsString(), "0.333333");
    EXPECT_EQ(RoundTrip(Variant(Variant::ValueType(fpVector2(3, 4)))).AsVector2(), fpVector2(3, 4));

    // An unset record clears the set flag but leaves the old content alone, so the 9 can still be
    // read.
    const Variant unset = RoundTrip(Variant(), Variant(9));
    EXPECT_FALSE(unset.IsSet());
    EXPECT_EQ(unset.AsInt(), 9);
}

TEST(VariantTest, LoadRejectsCorruptRecords)
{
    struct Case
    {
        std::vector<uint8_t> bytes;
        const char* error;
    };
    // A record is a version 0, a set flag of 0 or 1 and, if set, a length and the characters. The
    // third row promises 4 characters and holds one; the last ends before the flag.
    const Case cases[] = {
        {{1, 0}, "Invalid version"},
        {{0, 2}, "Invalid bool value"},
        {{0, 1, 4, 'a'}, "Unexpected end of stream"},
        {{0}, "Unexpected end of stream"},
    };
    for (const Case& c : cases) {
        ByteBuffer buffer;
        buffer.Append(c.bytes.data(), c.bytes.size());
        InputArchive in(std::move(buffer));
        Variant value;
        try {
            value.Load(in);
            ADD_FAILURE() << "loaded, expected " << c.error;
        } catch (const InputArchive::CorruptData& error) {
            EXPECT_STREQ(error.what(), c.error);
        }
    }
}

} // namespace
} // namespace vek
