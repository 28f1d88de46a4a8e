/*
 * Parses the XML texture rules into a list and works out which settings they add up to for a
 * normalised name. Parse reads each Rule element through RuleReader, which turns a bad value into
 * an error carrying its line and leaves an attribute that is not given as an empty optional.
 * Resolve later walks that list in file order and lets the filled optionals override the running
 * result. Patterns are matched by plain recursion on what remains of pattern and name.
 */
#include "engine/graphics/textures/TextureRules.h"

#include "engine/foundation/settings/CheckReleaseError.h"

#include <pugixml.hpp>

#include <algorithm>
#include <charconv>

namespace vek {
namespace {

constexpr int kReaderVersion = 1;

// Keeps a view of the text, not a copy, to count lines for error messages, so the text must
// outlive the reader.
class RuleReader
{
public:
    explicit RuleReader(std::string_view text) : m_text(text) {}

    [[noreturn]] void Fail(ptrdiff_t offset, const std::string& problem) const
    {
        const auto end =
            m_text.begin() + std::clamp<ptrdiff_t>(offset, 0, static_cast<ptrdiff_t>(m_text.size()));
        const auto line = 1 + std::count(m_text.begin(), end, '\n');
        throw CheckReleaseError("textures.xml:" + std::to_string(line) + ": " + problem);
    }

    // An absent attribute yields no value, so Resolve keeps what earlier rules said; a present one
    // must equal a choice exactly, including case, or the parse ends here.
    template <typename T>
    std::optional<T> Choice(const pugi::xml_node& node, const char* name,
                            std::initializer_list<std::pair<std::string_view, T>> choices) const
    {
        const pugi::xml_attribute a = node.attribute(name);
        if (!a)
            return std::nullopt;
        for (const auto& [text, value] : choices) {
            if (text == a.value())
                return value;
        }
        Fail(node.offset_debug(), "bad value '" + std::string(a.value()) + "' for " + name);
    }

    std::optional<bool> Bool(const pugi::xml_node& node, const char* name) const
    {
        return Choice<bool>(node, name, {{"true", true}, {"1", true}, {"false", false}, {"0", false}});
    }

private:
    std::string_view m_text;
};

bool IsGroupName(std::string_view name)
{
    return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
    });
}

bool MatchFrom(std::string_view pattern, std::string_view name)
{
    if (pattern.empty())
        return name.empty();
    // Tested before the single star, which would otherwise take the first of the two.
    if (pattern.starts_with("**")) {
        for (size_t skip = 0; skip <= name.size(); ++skip) {
            if (MatchFrom(pattern.substr(2), name.substr(skip)))
                return true;
        }
        return false;
    }
    if (pattern[0] == '*') {
        for (size_t skip = 0; skip <= name.size(); ++skip) {
            if (MatchFrom(pattern.substr(1), name.substr(skip)))
                return true;
            if (skip < name.size() && name[skip] == '/')
                break;
        }
        return false;
    }
    if (name.empty())
        return false;
    if (pattern[0] == '?' ? name[0] == '/' : pattern[0] != name[0])
        return false;
    return MatchFrom(pattern.substr(1), name.substr(1));
}

} // namespace

bool TextureRules::Matches(std::string_view pattern, std::string_view name)
{
    return MatchFrom(pattern, name);
}

TextureRules TextureRules::Parse(std::string_view text)
{
    RuleReader reader(text);
    if (text.size() > kMaxFileSize)
        throw CheckReleaseError("textures.xml: file size exceeds limit " + std::to_string(kMaxFileSize));
    pugi::xml_document document;
    const pugi::xml_parse_result parsed = document.load_buffer(text.data(), text.size());
    if (!parsed)
        reader.Fail(parsed.offset, std::string("bad XML: ") + parsed.description());
    const pugi::xml_node root = document.document_element();
    if (std::string_view(root.name()) != "TextureRules")
        reader.Fail(root.offset_debug(), "root element is not TextureRules");
    if (root.attribute("Version").as_int(1) > kReaderVersion)
        reader.Fail(root.offset_debug(), "version " + std::string(root.attribute("Version").value()) +
                                             " is newer than " + std::to_string(kReaderVersion));
    TextureRules rules;
    for (const pugi::xml_node& node : root.children("Rule")) {
        // Checked before adding, so exactly kMaxRules rules pass and the next one fails.
        if (rules.m_rules.size() >= kMaxRules)
            reader.Fail(node.offset_debug(), "rules exceeds limit " + std::to_string(kMaxRules));
        Rule rule;
        const pugi::xml_attribute match = node.attribute("Match");
        if (!match)
            reader.Fail(node.offset_debug(), "Rule without Match");
        rule.match = match.value();
        // Stars come one or two at a time; longer runs are refused here, so a parsed rule leaves
        // no doubt how its stars are split.
        if (rule.match.empty() || rule.match.find("***") != std::string::npos)
            reader.Fail(node.offset_debug(), "bad pattern '" + rule.match + "'");
        rule.linear = reader.Choice<bool>(node, "Filter", {{"linear", true}, {"nearest", false}});
        rule.repeat = reader.Choice<bool>(node, "Wrap", {{"clamp", false}, {"repeat", true}});
        rule.mipmaps = reader.Bool(node, "Mipmaps");
        rule.format = reader.Choice<TextureFormatType>(node, "Format",
                                                       {{"rgba8", kTextureFormatRgba8},
                                                        {"rgba4444", kTextureFormatRgba4},
                                                        {"rgb565", kTextureFormatRgb565}});
        rule.premultiply = reader.Bool(node, "Premultiply");
        rule.atlas = reader.Bool(node, "Atlas");
        rule.trim = reader.Bool(node, "Trim");
        if (const pugi::xml_attribute group = node.attribute("Group")) {
            if (!IsGroupName(group.value()))
                reader.Fail(node.offset_debug(), "bad value '" + std::string(group.value()) + "' for Group");
            rule.group = group.value();
        }
        if (const pugi::xml_attribute size = node.attribute("PageSize")) {
            const std::string_view v = size.value();
            int32_t value = 0;
            const auto [end, error] = std::from_chars(v.data(), v.data() + v.size(), value);
            // The whole value must be a number, so "512px" fails on the end pointer. A power of
            // two shares no bit with its predecessor: 512 & 511 is 0, while 768 & 767 is 512.
            if (error != std::errc() || end != v.data() + v.size() || value < 256 || value > 4096 ||
                (value & (value - 1)) != 0)
                reader.Fail(node.offset_debug(),
                            "PageSize " + std::string(v) + " is not a power of two in 256..4096");
            rule.pageSize = value;
        }
        rules.m_rules.push_back(std::move(rule));
    }
    return rules;
}

TextureSettings TextureRules::Resolve(std::string_view normalisedName) const
{
    TextureSettings s;
    for (const Rule& rule : m_rules) {
        if (!Matches(rule.match, normalisedName))
            continue;
        s.linear = rule.linear.value_or(s.linear);
        s.repeat = rule.repeat.value_or(s.repeat);
        s.mipmaps = rule.mipmaps.value_or(s.mipmaps);
        s.format = rule.format.value_or(s.format);
        s.premultiply = rule.premultiply.value_or(s.premultiply);
        s.atlas = rule.atlas.value_or(s.atlas);
        s.group = rule.group.value_or(s.group);
        s.trim = rule.trim.value_or(s.trim);
        s.pageSize = rule.pageSize.value_or(s.pageSize);
    }
    return s;
}

} // namespace vek
