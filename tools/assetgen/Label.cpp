/*
 * Draws one word into a canvas with FreeType: it opens the font, shrinks the size until the word
 * fits, then renders and blends glyph by glyph. MeasureWidth serves both the fitting and the
 * centring, and it works at the size last set on the face, so FT_Set_Pixel_Sizes has to come
 * first.
 */
#include "Label.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstdio>

namespace assetgen {
namespace {

constexpr const char* kFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

// Width in pixels of the word at the face's current size.
int32_t MeasureWidth(FT_Face face, const std::string& word)
{
    // FreeType advances are in 1/64 pixel, hence the shift by 6. A glyph that fails to load adds
    // nothing here and is skipped when drawing, so both agree on the width.
    int32_t width = 0;
    for (const unsigned char ch : word)
        if (FT_Load_Char(face, ch, FT_LOAD_DEFAULT) == 0)
            width += static_cast<int32_t>(face->glyph->advance.x >> 6);
    return width;
}

} // namespace

bool DrawLabelText(Canvas& canvas, const std::string& word, const Rgba& boxColor)
{
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    if (FT_Init_FreeType(&library) != 0)
        return false;
    if (FT_New_Face(library, kFontPath, 0, &face) != 0) {
        std::fprintf(stderr, "cannot open %s\n", kFontPath);
        FT_Done_FreeType(library);
        return false;
    }
    // Starts at two thirds of the height, 53 for a canvas of 80, and stops at 6 even if the word
    // is still too wide. The 4 in the loop leaves about two pixels free at either end.
    int32_t size = std::max(6, canvas.Height() * 2 / 3);
    FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(size));
    while (size > 6 && MeasureWidth(face, word) > canvas.Width() - 4) {
        --size;
        FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(size));
    }
    const int32_t ascender = static_cast<int32_t>(face->size->metrics.ascender >> 6);
    const int32_t lineHeight = static_cast<int32_t>(face->size->metrics.height >> 6);
    int32_t penX = (canvas.Width() - MeasureWidth(face, word)) / 2;
    const int32_t baseline = (canvas.Height() - lineHeight) / 2 + ascender;
    for (const unsigned char ch : word) {
        if (FT_Load_Char(face, ch, FT_LOAD_RENDER) != 0)
            continue;
        const FT_GlyphSlot glyph = face->glyph;
        for (unsigned row = 0; row < glyph->bitmap.rows; ++row)
            for (unsigned column = 0; column < glyph->bitmap.width; ++column) {
                const int coverage = glyph->bitmap.buffer[row * glyph->bitmap.pitch + column];
                if (coverage == 0)
                    continue;
                // Mixes from half the box colour to white: for a box value of 100, coverage 128
                // gives 50 + 205 * 128 / 255 = 152.
                const auto blend = [&](uint8_t under) {
                    return static_cast<uint8_t>(under + (255 - under) * coverage / 255);
                };
                canvas.Set(penX + glyph->bitmap_left + static_cast<int32_t>(column),
                           baseline - glyph->bitmap_top + static_cast<int32_t>(row),
                           {blend(boxColor[0] / 2), blend(boxColor[1] / 2), blend(boxColor[2] / 2), 255});
            }
        penX += static_cast<int32_t>(glyph->advance.x >> 6);
    }
    FT_Done_Face(face);
    FT_Done_FreeType(library);
    return true;
}

} // namespace assetgen
