#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace vek {

// One glyph of a ".fnt" file. Page texels, which are virtual pixels at scale 1.
struct FontGlyphRecord
{
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;
    // The glyph's top left relative to the pen at the line top.
    int32_t xoffset = 0;
    int32_t yoffset = 0;
    int32_t xadvance = 0;
    int32_t page = 0;
};

// The contents of a ".fnt" file, checked: every glyph lies inside its page, every page id is present and
// every kerning pair names two glyphs.
struct FontFileData
{
    int32_t lineHeight = 0;
    int32_t base = 0;
    int32_t scaleW = 0;
    int32_t scaleH = 0;
    // By page id: the file name and the line that declared it (for later errors about the image).
    std::vector<std::string> pageFiles;
    std::vector<int32_t> pageLines;
    std::unordered_map<uint32_t, FontGlyphRecord> glyphs;
    // (first << 32 | second) -> amount added to the advance between them.
    std::unordered_map<uint64_t, int32_t> kernings;
};

inline uint64_t KerningKey(uint32_t first, uint32_t second)
{
    return (static_cast<uint64_t>(first) << 32) | second;
}

constexpr size_t kFontFileMaxBytes = 1u << 20;
constexpr int32_t kFontMaxChars = 65536;
constexpr int32_t kFontMaxPages = 16;
constexpr int32_t kFontMaxKernings = 65536;
constexpr int32_t kFontMaxPageSize = 4096;
constexpr int32_t kFontMaxLineHeight = 1024;
constexpr uint32_t kMaxCodePoint = 0x10FFFF;

// Throws AssetLoadError "<fileName>:<line>: <problem>".
FontFileData ParseFontFile(const std::string& fileName, std::string_view text);

} // namespace vek
