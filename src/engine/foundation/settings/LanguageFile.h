#pragma once

#include "engine/foundation/text/const_string_ref.h"

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace vek {

// Hashes and compares keys by their characters, so any text finds a line without being interned first.
struct LineKeyHash
{
    using is_transparent = void;
    size_t operator()(std::string_view key) const { return std::hash<std::string_view>()(key); }
    size_t operator()(const_string_ref key) const { return (*this)(key.view()); }
};

struct LineKeyEqual
{
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const { return a == b; }
    bool operator()(const_string_ref a, const_string_ref b) const { return a == b; }
    bool operator()(const_string_ref a, std::string_view b) const { return a.view() == b; }
    bool operator()(std::string_view a, const_string_ref b) const { return a == b.view(); }
};

// Line key -> text of one language. Both are interned, so a text handed out survives a language switch.
using LineTable = std::unordered_map<const_string_ref, const_string_ref, LineKeyHash, LineKeyEqual>;

// Adds the rows of one language file, given as its lines, to the table. A row is a line of two or three
// tab-separated fields (empty fields dropped): key, text and an ignored comment column. Empty lines, lines
// starting with '#' and lines with another field count are skipped. A key already in the table keeps its
// text, so the first row of a key wins across files.
void ReadLanguageLines(const std::vector<std::string>& lines, LineTable& table);

// "\n" (backslash, 'n') becomes a line break, then one pair of surrounding double quotes is removed.
std::string UnescapeLanguageField(std::string_view field);

} // namespace vek
