#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vek {

// One line of a font list ("Fonts/fonts.txt"): "<name> <file>", then an optional '#' comment that names
// what the font is baked from.
struct FontListEntry
{
    std::string name;
    std::string file;
    // The comment's text, trimmed ("DejaVu Sans 22"); empty without one.
    std::string source;
    int32_t line = 0;
};

constexpr size_t kFontListMaxBytes = 64u * 1024u;
constexpr size_t kFontListMaxFonts = 256;

// The good lines; each bad line is skipped and adds "<fileName>:<line>: <problem>" to errors.
std::vector<FontListEntry> ParseFontList(const std::string& fileName, std::string_view text,
                                         std::vector<std::string>& errors);

} // namespace vek
