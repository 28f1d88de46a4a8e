/*
 * Converts attribute text into typed values for the graphics XML readers. The static helpers trim,
 * split and parse plain text and report failure with an empty optional. The node methods build on
 * them and separate two cases: a missing attribute gives an empty optional, so callers can supply
 * a default, while a malformed one throws with its line. The text given to the constructor is kept
 * as a view and must outlive the reader, because line numbers are counted from it on demand.
 */
#include "engine/graphics/sprites/XmlValueReader.h"

#include "engine/runtime/assets/AssetLoadError.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace vek {

// Strips spaces and tabs only; line breaks and carriage returns stay.
std::string_view XmlValueReader::Trim(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

std::optional<float> XmlValueReader::ToFloat(std::string_view text)
{
    text = Trim(text);
    float value = 0.0f;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The end test rejects trailing text such as "1.5x", and isfinite rejects "inf" and "nan",
    // which from_chars accepts.
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::optional<int32_t> XmlValueReader::ToInt(std::string_view text)
{
    text = Trim(text);
    // from_chars does not take a leading plus, so it is dropped here. A number outside the 32-bit
    // range comes back as an error, not wrapped.
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    int32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

// Keeps empty parts, so "1,,2" gives three and an empty text gives one; callers rely on this to
// check the exact count. The parts are views into the text and live no longer than it does.
std::vector<std::string_view> XmlValueReader::Split(std::string_view text, char separator)
{
    std::vector<std::string_view> parts;
    size_t start = 0;
    while (true) {
        const size_t end = text.find(separator, start);
        parts.push_back(
            text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos)
            return parts;
        start = end + 1;
    }
}

int32_t XmlValueReader::LineOf(ptrdiff_t offset) const
{
    const auto end = m_text.begin() + std::clamp<ptrdiff_t>(offset, 0, static_cast<ptrdiff_t>(m_text.size()));
    return static_cast<int32_t>(1 + std::count(m_text.begin(), end, '\n'));
}

// Does not return, which is why callers may dereference an optional right after a failed check.
void XmlValueReader::Fail(ptrdiff_t offset, const std::string& problem) const
{
    throw AssetLoadError(m_label + ":" + std::to_string(LineOf(offset)) + ": " + problem);
}

void XmlValueReader::BadValue(const pugi::xml_node& node, const char* name) const
{
    Fail(node.offset_debug(), "bad value '" + std::string(node.attribute(name).value()) + "' for " + name);
}

std::optional<float> XmlValueReader::Float(const pugi::xml_node& node, const char* name) const
{
    const pugi::xml_attribute a = node.attribute(name);
    if (!a)
        return std::nullopt;
    const std::optional<float> value = ToFloat(a.value());
    if (!value)
        BadValue(node, name);
    return value;
}

std::optional<float> XmlValueReader::PositiveFloat(const pugi::xml_node& node, const char* name) const
{
    const std::optional<float> value = Float(node, name);
    // Zero is refused as well as negative values.
    if (value && *value <= 0.0f)
        BadValue(node, name);
    return value;
}

std::optional<int32_t> XmlValueReader::Int(const pugi::xml_node& node, const char* name) const
{
    const pugi::xml_attribute a = node.attribute(name);
    if (!a)
        return std::nullopt;
    const std::optional<int32_t> value = ToInt(a.value());
    if (!value)
        BadValue(node, name);
    return value;
}

std::optional<bool> XmlValueReader::Bool(const pugi::xml_node& node, const char* name) const
{
    const pugi::xml_attribute a = node.attribute(name);
    if (!a)
        return std::nullopt;
    // Matched exactly, without trimming, so "True" or " true" is an error.
    const std::string_view v = a.value();
    if (v == "true" || v == "1")
        return true;
    if (v == "false" || v == "0")
        return false;
    BadValue(node, name);
}

std::optional<fpVector2> XmlValueReader::Vector(const pugi::xml_node& node, const char* name) const
{
    const pugi::xml_attribute a = node.attribute(name);
    if (!a)
        return std::nullopt;
    const std::vector<std::string_view> parts = Split(a.value(), ',');
    // A count other than two leaves both values empty, so it ends in the same error as a bad
    // number.
    const std::optional<float> x = parts.size() == 2 ? ToFloat(parts[0]) : std::nullopt;
    const std::optional<float> y = parts.size() == 2 ? ToFloat(parts[1]) : std::nullopt;
    if (!x || !y)
        BadValue(node, name);
    return fpVector2(*x, *y);
}

std::optional<Color4> XmlValueReader::Colour(const pugi::xml_node& node, const char* name) const
{
    const pugi::xml_attribute a = node.attribute(name);
    if (!a)
        return std::nullopt;
    const std::string_view text = Trim(a.value());
    // A '#' text of another length falls through to the comma form and fails there.
    if (text.starts_with('#') && (text.size() == 7 || text.size() == 9)) {
        float channels[4] = {1.0f, 1.0f, 1.0f, 1.0f};
        // Takes two hex digits per channel: "#FF8000" gives 1, about 0.502 and 0, and alpha keeps
        // its preset 1 because the loop stops after three.
        for (size_t i = 0; i * 2 + 1 < text.size(); ++i) {
            unsigned byte = 0;
            const char* first = text.data() + 1 + i * 2;
            const auto [end, error] = std::from_chars(first, first + 2, byte, 16);
            // Both digits must be consumed, so a pair with one valid digit is refused.
            if (error != std::errc() || end != first + 2)
                BadValue(node, name);
            channels[i] = static_cast<float>(byte) / 255.0f;
        }
        return Color4(channels[0], channels[1], channels[2], channels[3]);
    }
    const std::vector<std::string_view> parts = Split(text, ',');
    if (parts.size() != 3 && parts.size() != 4)
        BadValue(node, name);
    float channels[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    for (size_t i = 0; i < parts.size(); ++i) {
        const std::optional<float> value = ToFloat(parts[i]);
        if (!value || *value < 0.0f || *value > 1.0f)
            BadValue(node, name);
        channels[i] = *value;
    }
    return Color4(channels[0], channels[1], channels[2], channels[3]);
}

std::optional<std::pair<int32_t, int32_t>> XmlValueReader::Range(const pugi::xml_node& node,
                                                                 const char* name) const
{
    const pugi::xml_attribute a = node.attribute(name);
    if (!a)
        return std::nullopt;
    const std::string_view text = a.value();
    // The search starts at the second character, so a leading minus belongs to the number: "-3" is
    // read as -3 and refused below. "4-9" splits into 4 and 9, and "7" has no dash and becomes 7
    // to 7.
    const size_t dash = text.find('-', 1);
    const std::optional<int32_t> first = ToInt(text.substr(0, dash));
    const std::optional<int32_t> last = dash == std::string_view::npos ? first : ToInt(text.substr(dash + 1));
    if (!first || !last || *first < 0 || *last < *first)
        BadValue(node, name);
    return std::make_pair(*first, *last);
}

} // namespace vek
