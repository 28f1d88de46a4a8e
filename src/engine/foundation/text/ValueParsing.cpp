/*
 * Reads booleans, numbers, vectors, rectangles and colours from NUL-terminated text, which must
 * not be null. Nothing reports an error: a number that is absent reads as 0, and text after the
 * last number wanted is ignored. The functions taking a cursor leave it behind what they read and
 * skip no leading space; those taking plain text skip it first. Composite values go through one
 * CompositeReader, whose cursor moves on with each component, so the order of its calls is the
 * order in the text.
 */
#include "engine/foundation/text/ValueParsing.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace vek {

namespace {

// Fraction digits past this many are below a double's precision; reading them into the value would only
// saturate it.
constexpr int kMaxFractionDigits = 18;

bool IsSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Signs and '.' can begin a number, so "1-2" reads as 1 and -2. NUL is excluded so that the cursor
// never steps past the end.
bool IsSeparator(char c)
{
    return c != '\0' && !IsDigit(c) && c != '+' && c != '-' && c != '.';
}

const char* SkipSpace(const char* cursor)
{
    while (IsSpace(*cursor))
        ++cursor;
    return cursor;
}

int32_t ClampToInt32(int64_t value)
{
    return static_cast<int32_t>(
        std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

// The exponent is never below minus the int64_t maximum, because ParseDigits saturates there, so
// negating it cannot overflow.
double ScaleByPowerOfTen(double value, int64_t exponent)
{
    // Dividing by an exact power rounds better than multiplying by an inexact negative one.
    const double power = std::pow(10.0, static_cast<double>(exponent < 0 ? -exponent : exponent));
    return exponent < 0 ? value / power : value * power;
}

// The numbers of one composite value, read left to right.
class CompositeReader
{
public:
    explicit CompositeReader(const char* text) : m_cursor(SkipSpace(text)) {}

    float NextFloat()
    {
        SkipSeparator();
        return static_cast<float>(ParseNumber(m_cursor));
    }

    int64_t NextInteger()
    {
        SkipSeparator();
        return ParseSignedInteger(m_cursor);
    }

private:
    // Skips at most one separator, with space around it, so an empty component keeps its place:
    // "1,,3" reads as 1, 0, 3. Before the first component nothing is skipped, which makes ",5"
    // read as 0, 5.
    void SkipSeparator()
    {
        if (m_first) {
            m_first = false;
            return;
        }
        m_cursor = SkipSpace(m_cursor);
        if (IsSeparator(*m_cursor))
            ++m_cursor;
        m_cursor = SkipSpace(m_cursor);
    }

    const char* m_cursor;
    bool m_first = true;
};

} // namespace

// The first character after the space decides: "true" and "12" are true, "yes", "01" and an empty
// text are false.
bool ParseBool(const char* text)
{
    const char c = *SkipSpace(text);
    return c == '1' || c == 'T' || c == 't';
}

int32_t ParseInt(const char* text)
{
    const char* cursor = SkipSpace(text);
    return ClampToInt32(ParseSignedInteger(cursor));
}

int64_t ParseSignedInteger(const char*& cursor)
{
    if (*cursor == '+')
        ++cursor;
    const bool negative = *cursor == '-';
    if (negative)
        ++cursor;
    const int64_t value = ParseDigits(cursor);
    return negative ? -value : value;
}

// Saturates at the int64_t maximum instead of overflowing. Further digits are still consumed, so
// the cursor ends behind the whole number.
int64_t ParseDigits(const char*& cursor)
{
    constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
    int64_t value = 0;
    for (; IsDigit(*cursor); ++cursor) {
        const int digit = *cursor - '0';
        // The limit is tested before multiplying, as the product itself could overflow.
        value = value > (kMax - digit) / 10 ? kMax : value * 10 + digit;
    }
    return value;
}

float ParseFloat(const char* text)
{
    const char* cursor = SkipSpace(text);
    return static_cast<float>(ParseNumber(cursor));
}

// "-1.25e2" reads 1, adds 25 / 100, scales 1.25 by 100 and negates last, giving -125.
double ParseNumber(const char*& cursor)
{
    if (*cursor == '+')
        ++cursor;
    const bool negative = *cursor == '-';
    if (negative)
        ++cursor;

    double value = static_cast<double>(ParseDigits(cursor));
    if (*cursor == '.') {
        ++cursor;
        int64_t fraction = 0;
        int digits = 0;
        for (; IsDigit(*cursor); ++cursor) {
            // Eighteen digits fit an int64_t; later ones are passed over but not counted, so the
            // scale still fits the fraction.
            if (digits < kMaxFractionDigits) {
                fraction = fraction * 10 + (*cursor - '0');
                ++digits;
            }
        }
        // Counting digits keeps leading zeros: "0.05" is fraction 5 with 2 digits, 5 / 100.
        if (fraction != 0)
            value += ScaleByPowerOfTen(static_cast<double>(fraction), -digits);
    }
    // An 'e' without digits is consumed too and means exponent 0, so "1e" is 1.
    if (*cursor == 'e' || *cursor == 'E') {
        ++cursor;
        const int64_t exponent = ParseSignedInteger(cursor);
        // Zero stays zero even where the power overflows to infinity.
        if (value != 0)
            value = ScaleByPowerOfTen(value, exponent);
    }
    return negative ? -value : value;
}

// A missing component reads as 0: "3" gives (3, 0).
fpVector2 ParseVector2(const char* text)
{
    CompositeReader reader(text);
    const float x = reader.NextFloat();
    return {x, reader.NextFloat()};
}

fpVector3 ParseVector3(const char* text)
{
    CompositeReader reader(text);
    const float x = reader.NextFloat();
    const float y = reader.NextFloat();
    return {x, y, reader.NextFloat()};
}

fpRect ParseRect(const char* text)
{
    CompositeReader reader(text);
    fpRect rect;
    rect.x = reader.NextFloat();
    rect.y = reader.NextFloat();
    rect.width = reader.NextFloat();
    rect.height = reader.NextFloat();
    return rect;
}

// Channels are stored as written, neither scaled nor clamped; with three numbers alpha is 0.
Color4 ParseColor4(const char* text)
{
    CompositeReader reader(text);
    Color4 color;
    color.r = reader.NextFloat();
    color.g = reader.NextFloat();
    color.b = reader.NextFloat();
    color.a = reader.NextFloat();
    return color;
}

// Each component is clamped to the int32_t range by itself.
iVector2 ParseIVector2(const char* text)
{
    CompositeReader reader(text);
    const int32_t x = ClampToInt32(reader.NextInteger());
    return {x, ClampToInt32(reader.NextInteger())};
}

iRect ParseIRect(const char* text)
{
    CompositeReader reader(text);
    iRect rect;
    rect.x = ClampToInt32(reader.NextInteger());
    rect.y = ClampToInt32(reader.NextInteger());
    rect.width = ClampToInt32(reader.NextInteger());
    rect.height = ClampToInt32(reader.NextInteger());
    return rect;
}

// The first number lands in the lowest byte: "255,128,0,255" gives 0xFF0080FF. Only the low eight
// bits of each count, so 256 becomes 0 and -1 becomes 255.
uint32_t ParseColor32(const char* text)
{
    CompositeReader reader(text);
    uint32_t packed = 0;
    for (int shift = 0; shift < 32; shift += 8)
        packed |= (static_cast<uint32_t>(reader.NextInteger()) & 0xFFu) << shift;
    return packed;
}

} // namespace vek
