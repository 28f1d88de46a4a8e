#pragma once

#include "engine/graphics/text/FontFile.h"
#include "engine/graphics/textures/Texture.h"
#include "engine/runtime/assets/Asset.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vek {

// A font asset ("Font"): the glyphs and kerning of a ".fnt" file over its page textures. The asset is
// named by its registry name; its file comes from the font directory. Immutable once loaded.
class Font : public Asset
{
public:
    // A font without glyphs: nothing measures or draws.
    Font() = default;
    // A font over parsed data and its page textures (one per page id), for made fonts and tests.
    Font(std::string name, FontFileData data, std::vector<Texture> pages);

    // Throws AssetLoadError for a missing or bad file or page.
    void Load(const char* name, AssetHandler& handler) override;

    // The registry name, used in error texts.
    const std::string& GetFontName() const { return m_fontName; }
    // Pixels at scale 1.
    int32_t GetLineHeight() const { return m_data.lineHeight; }
    int32_t GetBase() const { return m_data.base; }
    // Pixels: the largest pen x over the lines of UTF-8 text, markup tags skipped, kerning included.
    float MeasureTextWidth(std::string_view text) const;

    // Null when the font has no glyph for the code point.
    const FontGlyphRecord* FindGlyph(uint32_t code) const;
    // U+FFFD, else '?', else null: what a missing glyph draws as.
    const FontGlyphRecord* GetReplacementGlyph() const { return m_replacement; }
    // The glyph drawn for a code point: its own or the replacement; null when neither exists.
    const FontGlyphRecord* GetDrawnGlyph(uint32_t code) const;
    // Added to the advance between the two code points.
    int32_t GetKerning(uint32_t first, uint32_t second) const;
    int32_t GetPageCount() const { return static_cast<int32_t>(m_pages.size()); }
    // An empty Texture for a page index out of range.
    const Texture& GetPage(int32_t page) const;

private:
    void Index();

    std::string m_fontName;
    FontFileData m_data;
    std::vector<Texture> m_pages;
    // Glyphs of the first 256 code points, so Latin text skips the hash lookup.
    std::array<const FontGlyphRecord*, 256> m_latin{};
    const FontGlyphRecord* m_replacement = nullptr;
};

} // namespace vek
