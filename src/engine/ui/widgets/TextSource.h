#pragma once

#include <boost/format.hpp>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vek {

// What a text widget shows: a localised line by id with positional arguments ("%1%", "%2%", ...), or a
// literal shown as written. The setters report whether the shown text may have changed.
class TextSource
{
public:
    static constexpr const char* kMissingArgs = "<MISSING ARGS>";

    // Drops the literal; the arguments stay.
    bool SetTextId(const std::string& id);
    bool SetText(const std::string& text);
    bool SetArgument(size_t index, const std::string& value);
    // Clears the literal to the empty text and forgets the format.
    void Clear();
    // After a language change: the format again from the new line.
    void RebuildFormat();

    const std::string& GetTextId() const { return m_textId; }
    bool HasLiteral() const { return m_literal.has_value(); }
    bool HasFormat() const { return m_format != nullptr; }
    std::string GetDisplayText() const;

private:
    void BuildFormat();

    std::optional<std::string> m_literal;
    std::string m_textId;
    std::vector<std::string> m_arguments;
    std::unique_ptr<boost::format> m_format;
};

} // namespace vek
