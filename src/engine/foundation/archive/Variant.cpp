#include "engine/foundation/archive/Variant.h"

#include "engine/foundation/archive/InputArchive.h"
#include "engine/foundation/archive/OutputArchive.h"
#include "engine/foundation/text/ValueStreams.h"

#include <boost/lexical_cast/try_lexical_convert.hpp>

#include <charconv>
#include <cstdlib>
#include <locale>
#include <optional>
#include <sstream>

namespace vek {

namespace {

enum KindType : size_t
{
    kInt = 0,
    kCharacters = 1,
    kFloat = 2,
    kString = 3,
    kVector2 = 4,
    kVector3 = 5,
    kRect = 6,
    kColor4 = 7,
};

void WriteText(std::ostream& out, const Variant::ValueType& value)
{
    std::visit(
        [&out](const auto& v) {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, const char*>)
                out << (v ? v : "");
            else if constexpr (std::is_same_v<T, fpVector2>)
                WriteFloats(out, {v.x, v.y});
            else if constexpr (std::is_same_v<T, fpVector3>)
                WriteFloats(out, {v.x, v.y, v.z});
            else if constexpr (std::is_same_v<T, fpRect>)
                WriteFloats(out, {v.x, v.y, v.width, v.height});
            else if constexpr (std::is_same_v<T, Color4>)
                WriteFloats(out, {v.r, v.g, v.b, v.a});
            else
                out << v;
        },
        value);
}

// A stream holding the value's text form, ready for extraction.
std::stringstream TextStream(const Variant::ValueType& value)
{
    std::stringstream stream;
    stream.imbue(std::locale::classic());
    WriteText(stream, value);
    return stream;
}

std::istream& Extract(std::istream& in, int32_t& value)
{
    return in >> value;
}
std::istream& Extract(std::istream& in, float& value)
{
    return in >> value;
}
std::istream& Extract(std::istream& in, fpVector2& value)
{
    return ReadVector2(in, value);
}
std::istream& Extract(std::istream& in, fpVector3& value)
{
    return ReadVector3(in, value);
}
std::istream& Extract(std::istream& in, fpRect& value)
{
    return ReadRect(in, value);
}
std::istream& Extract(std::istream& in, Color4& value)
{
    return ReadColor4(in, value);
}

// Extracts T from the text form; `ok` when the stream reports no failure (leftover text is fine).
template <typename T> T ConvertThroughText(const Variant::ValueType& value, bool& ok)
{
    std::stringstream stream = TextStream(value);
    T result{};
    ok = !Extract(stream, result).fail();
    return result;
}

// The whole text must be one T, with nothing before or after it.
template <typename T> bool LexicalConvert(std::string_view text, T& result)
{
    std::istringstream stream{std::string(text)};
    stream.imbue(std::locale::classic());
    stream.unsetf(std::ios::skipws);
    return !Extract(stream, result).fail() && stream.peek() == std::char_traits<char>::eof();
}

// The text form of the two kinds that hold text, without a stream.
std::optional<std::string_view> HeldText(const Variant::ValueType& value)
{
    if (const auto* text = std::get_if<std::string>(&value))
        return *text;
    if (const auto* characters = std::get_if<const char*>(&value))
        return std::string_view(*characters ? *characters : "");
    return std::nullopt;
}

// Reads as `stream >> int32_t` does in the classic locale: white space, one optional sign, decimal digits,
// leftover text ignored; fails without digits and on overflow.
bool ReadLeadingInt(std::string_view text, int32_t& result)
{
    size_t start = text.find_first_not_of(" \t\n\v\f\r");
    if (start == std::string_view::npos)
        return false;
    const bool negative = text[start] == '-';
    if (negative || text[start] == '+')
        ++start;
    // Unsigned, so a second sign is refused as the stream refuses it.
    uint64_t magnitude = 0;
    if (std::from_chars(text.data() + start, text.data() + text.size(), magnitude).ec != std::errc())
        return false;
    if (magnitude > (negative ? uint64_t(1) << 31 : uint64_t(INT32_MAX)))
        return false;
    result = negative ? int32_t(-int64_t(magnitude)) : int32_t(magnitude);
    return true;
}

// Converts as `strtod` does in the C locale. A plain decimal of at most 15 digits is its digits over a power
// of ten, both exact in doubles, so the one division rounds as strtod does; other forms go to strtod.
double ReadLeadingDouble(const std::string& text)
{
    constexpr int kExactDigits = 15;
    static constexpr double kPowersOfTen[kExactDigits + 1] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                                              1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    const char* next = text.c_str();
    const bool negative = *next == '-';
    next += negative;
    uint64_t digits = 0;
    int digitCount = 0;
    int fractionDigits = 0;
    bool point = false;
    for (;; ++next) {
        if (*next >= '0' && *next <= '9') {
            digits = digits * 10 + uint64_t(*next - '0');
            fractionDigits += point;
            if (++digitCount > kExactDigits)
                return std::strtod(text.c_str(), nullptr);
        } else if (*next == '.' && !point) {
            point = true;
        } else {
            break;
        }
    }
    // An exponent or a hexadecimal "0x" goes on where the digits stop.
    if (digitCount == 0 || *next == 'e' || *next == 'E' || *next == 'x' || *next == 'X')
        return std::strtod(text.c_str(), nullptr);
    const double value = double(digits) / kPowersOfTen[fractionDigits];
    return negative ? -value : value;
}

bool IsBoolCharacter(char c)
{
    return c == '0' || c == '1' || c == 'F' || c == 'T' || c == 'f' || c == 't';
}

} // namespace

void Variant::SetValue(ValueType value)
{
    m_isSet = true;
    m_value = std::move(value);
}

int32_t Variant::AsInt() const
{
    if (const auto* value = std::get_if<int32_t>(&m_value))
        return *value;
    bool ok = false;
    int32_t result = 0;
    if (const std::optional<std::string_view> text = HeldText(m_value))
        ok = ReadLeadingInt(*text, result);
    else
        result = ConvertThroughText<int32_t>(m_value, ok);
    return ok ? result : 0;
}

bool Variant::IsInt() const
{
    if (!m_isSet)
        return false;
    if (Kind() == kInt)
        return true;
    if (const std::optional<std::string_view> text = HeldText(m_value)) {
        int32_t result = 0;
        return ReadLeadingInt(*text, result);
    }
    bool ok = false;
    ConvertThroughText<int32_t>(m_value, ok);
    return ok;
}

bool Variant::AsBool() const
{
    if (const auto* value = std::get_if<int32_t>(&m_value))
        return *value != 0;
    if (const auto* text = std::get_if<std::string>(&m_value))
        return !text->empty() && ((*text)[0] == '1' || (*text)[0] == 'T' || (*text)[0] == 't');
    return false;
}

bool Variant::IsBool() const
{
    if (!m_isSet)
        return false;
    if (Kind() == kInt)
        return true;
    const auto* text = std::get_if<std::string>(&m_value);
    return text && !text->empty() && IsBoolCharacter((*text)[0]);
}

float Variant::AsFloat() const
{
    switch (Kind()) {
    case kInt:
        return static_cast<float>(std::get<int32_t>(m_value));
    case kFloat:
        return std::get<float>(m_value);
    case kString:
        return static_cast<float>(ReadLeadingDouble(std::get<std::string>(m_value)));
    default:
        return 0.0f;
    }
}

bool Variant::IsFloat() const
{
    if (!m_isSet)
        return false;
    if (Kind() == kFloat)
        return true;
    bool ok = false;
    ConvertThroughText<float>(m_value, ok);
    return ok;
}

std::string Variant::AsString() const
{
    if (const auto* text = std::get_if<std::string>(&m_value))
        return *text;
    std::stringstream stream = TextStream(m_value);
    std::string word;
    stream >> word;
    return word;
}

bool Variant::IsString() const
{
    return m_isSet && (Kind() == kString || !AsString().empty());
}

fpVector2 Variant::AsVector2() const
{
    if (const auto* value = std::get_if<fpVector2>(&m_value))
        return *value;
    bool ok = false;
    return ConvertThroughText<fpVector2>(m_value, ok);
}

bool Variant::IsVector2() const
{
    if (!m_isSet)
        return false;
    if (Kind() == kVector2)
        return true;
    bool ok = false;
    ConvertThroughText<fpVector2>(m_value, ok);
    return ok;
}

Color4 Variant::AsColor4() const
{
    if (const auto* value = std::get_if<Color4>(&m_value))
        return *value;
    bool ok = false;
    return ConvertThroughText<Color4>(m_value, ok);
}

bool Variant::EqualsText(std::string_view text) const
{
    if (!m_isSet)
        return text.empty();
    switch (Kind()) {
    case kInt:
        return static_cast<int32_t>(std::strtol(std::string(text).c_str(), nullptr, 10)) ==
               std::get<int32_t>(m_value);
    case kCharacters:
        return false;
    case kFloat: {
        float parsed = 0.0f;
        return boost::conversion::try_lexical_convert(text, parsed) && parsed == std::get<float>(m_value);
    }
    case kString:
        return std::get<std::string>(m_value) == text;
    default:
        return std::visit(
            [text](const auto& value) {
                using T = std::decay_t<decltype(value)>;
                if constexpr (std::is_same_v<T, fpVector2> || std::is_same_v<T, fpVector3> ||
                              std::is_same_v<T, fpRect> || std::is_same_v<T, Color4>) {
                    T parsed{};
                    return LexicalConvert(text, parsed) && parsed == value;
                } else {
                    return false;
                }
            },
            m_value);
    }
}

void Variant::Save(OutputArchive& out) const
{
    out.WriteVarint(0);
    out.WriteBool(m_isSet);
    if (m_isSet)
        out.WriteString(AsString());
}

void Variant::Load(InputArchive& in)
{
    in.ReadVersion(0);
    m_isSet = in.ReadBool();
    if (m_isSet)
        m_value = in.ReadString();
}

} // namespace vek
