#pragma once

#include "engine/foundation/color/Color4.h"
#include "engine/foundation/math/fpVector2.h"

#include <pugixml.hpp>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vek {

// Strict attribute values of the graphics XML formats: the whole text must parse and numbers must be
// finite. Failures throw AssetLoadError "<label>:<line>: <problem>", the line found from the node's offset.
class XmlValueReader
{
public:
    XmlValueReader(std::string_view text, std::string label) : m_text(text), m_label(std::move(label)) {}

    const std::string& GetLabel() const { return m_label; }
    int32_t LineOf(ptrdiff_t offset) const;
    [[noreturn]] void Fail(ptrdiff_t offset, const std::string& problem) const;
    [[noreturn]] void BadValue(const pugi::xml_node& node, const char* name) const;

    std::optional<float> Float(const pugi::xml_node& node, const char* name) const;
    std::optional<float> PositiveFloat(const pugi::xml_node& node, const char* name) const;
    std::optional<int32_t> Int(const pugi::xml_node& node, const char* name) const;
    // true, false, 1, 0.
    std::optional<bool> Bool(const pugi::xml_node& node, const char* name) const;
    // "x,y".
    std::optional<fpVector2> Vector(const pugi::xml_node& node, const char* name) const;
    // "r,g,b[,a]" in 0..1, or #RRGGBB[AA].
    std::optional<Color4> Colour(const pugi::xml_node& node, const char* name) const;
    // "a-b" or "a", 0 <= a <= b.
    std::optional<std::pair<int32_t, int32_t>> Range(const pugi::xml_node& node, const char* name) const;

    static std::string_view Trim(std::string_view text);
    static std::optional<float> ToFloat(std::string_view text);
    static std::optional<int32_t> ToInt(std::string_view text);
    static std::vector<std::string_view> Split(std::string_view text, char separator);

private:
    std::string_view m_text;
    std::string m_label;
};

} // namespace vek
