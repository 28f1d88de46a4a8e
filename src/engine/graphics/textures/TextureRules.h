#pragma once

#include "engine/graphics/textures/TextureDescription.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vek {

// What the rules say of one texture, after every matching rule.
struct TextureSettings
{
    bool linear = true;
    bool repeat = false;
    bool mipmaps = false;
    TextureFormatType format = kTextureFormatRgba8;
    bool premultiply = true;
    // May be packed into an atlas page.
    bool atlas = true;
    std::string group = "main";
    bool trim = false;
    int32_t pageSize = 2048;
};

// The rules of "Definitions/textures.xml": defaults first, then every rule whose Match pattern matches
// the normalised name, in file order, overriding the attributes it sets.
class TextureRules
{
public:
    static constexpr const char* kPath = "Definitions/textures.xml";
    static constexpr size_t kMaxFileSize = 1024u * 1024u;
    static constexpr size_t kMaxRules = 4096;

    // Throws CheckReleaseError "textures.xml:<line>: <problem>" for a malformed file.
    static TextureRules Parse(std::string_view text);

    TextureSettings Resolve(std::string_view normalisedName) const;
    size_t GetRuleCount() const { return m_rules.size(); }

    // '*' any run without '/', "**" any run, '?' one character except '/'.
    static bool Matches(std::string_view pattern, std::string_view name);

private:
    struct Rule
    {
        std::string match;
        std::optional<bool> linear;
        std::optional<bool> repeat;
        std::optional<bool> mipmaps;
        std::optional<TextureFormatType> format;
        std::optional<bool> premultiply;
        std::optional<bool> atlas;
        std::optional<std::string> group;
        std::optional<bool> trim;
        std::optional<int32_t> pageSize;
    };

    std::vector<Rule> m_rules;
};

} // namespace vek
