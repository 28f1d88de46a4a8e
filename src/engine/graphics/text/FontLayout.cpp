/*
 * Draws laid-out text by adding a textured quad for each visible character or image and letting
 * indicators draw themselves. The translation overload and DrawAt both end in the matrix overload.
 * Align stores the origin that every later draw adds to the glyph positions, so moving the text
 * needs no new layout.
 */
#include "engine/graphics/text/FontLayout.h"

#include "engine/graphics/text/IIndicator.h"
#include "engine/graphics/batches/QuadBatch.h"

#include <algorithm>

namespace vek {

namespace {

// Multiplies channel by channel with 255 standing for 1, rounding to nearest: 255 times 128 gives
// 128. The result never exceeds 255, so it cannot spill into the next channel.
uint32_t MultiplyPacked(uint32_t a, uint32_t b)
{
    uint32_t result = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const uint32_t channel = (((a >> shift) & 0xFFu) * ((b >> shift) & 0xFFu) + 127u) / 255u;
        result |= channel << shift;
    }
    return result;
}

uint32_t GlyphColor(const FontLayoutGlyph& glyph, uint32_t drawColor)
{
    // Premultiplied colour fades in all four channels, so the alpha is copied to each: 0x80FF0000
    // gives 0x80808080.
    if (!glyph.tinted) {
        const uint32_t alpha = drawColor >> 24;
        return alpha | (alpha << 8) | (alpha << 16) | (alpha << 24);
    }
    return MultiplyPacked(glyph.color, drawColor);
}

} // namespace

FontLayout::FontLayout(std::vector<FontLayoutGlyph> glyphs, std::vector<Texture> textures,
                       const fpVector2& size, float scale, int32_t lineHeight, int alignment, bool truncated)
    : m_glyphs(std::move(glyphs)), m_textures(std::move(textures)), m_size(size), m_scale(scale),
      m_lineHeight(lineHeight), m_alignment(alignment), m_truncated(truncated)
{
}

void FontLayout::Draw(const FontLayout& layout, QuadBatch& batch, uint32_t color, const fpMatrix4& transform)
{
    const float s = layout.m_scale;
    AffineTransform outer;
    outer.linear = {transform.m[0], transform.m[1], 0.0f, transform.m[4], transform.m[5], 0.0f,
                    0.0f,           0.0f,           1.0f};
    outer.translation = fpVector3(transform.m[12], transform.m[13], transform.m[14]);
    // The limit counts glyph entries, so invisible ones such as tags and line breaks use it up
    // too.
    const size_t count =
        layout.m_visibleCharacters < 0
            ? layout.m_glyphs.size()
            : std::min(layout.m_glyphs.size(), static_cast<size_t>(layout.m_visibleCharacters));
    for (size_t i = 0; i < count; ++i) {
        const FontLayoutGlyph& glyph = layout.m_glyphs[i];
        const fpVector2 position(layout.m_origin.x + glyph.rect.x * s, layout.m_origin.y + glyph.rect.y * s);
        if (glyph.kind == FontLayoutGlyph::kIndicator) {
            // The anchor is added after the outer transform, so neither the layout scale nor the
            // matrix affects it.
            glyph.indicator->SetPosition(outer.Apply(position) + fpVector2(glyph.texel.x, glyph.texel.y));
            glyph.indicator->SetColor(GlyphColor(glyph, color));
            glyph.indicator->DrawGlyphs(batch);
            continue;
        }
        if (glyph.kind == FontLayoutGlyph::kInvisible)
            continue;
        // Texels map to pixels at scale 1, so the quad's own scale is the layout's.
        const float sx = s * glyph.rect.width / std::max(glyph.texel.width, 1e-6f);
        // The lower bound avoids dividing by zero for an empty texel rect. At s 2, a rect 16 high
        // over 32 texels gives scale 1, hence 32 pixels.
        const float sy = s * glyph.rect.height / std::max(glyph.texel.height, 1e-6f);
        AffineTransform local;
        local.linear = {sx, 0.0f, 0.0f, 0.0f, sy, 0.0f, 0.0f, 0.0f, 1.0f};
        local.translation = fpVector3(position.x, position.y, 0.0f);
        batch.AddQuad(ComposeTransform(local, outer), glyph.texel, fpVector2(),
                      layout.m_textures[glyph.texture], GlyphColor(glyph, color), 0);
    }
}

void FontLayout::Draw(const FontLayout& layout, QuadBatch& batch, uint32_t color,
                      const fpVector2& translation)
{
    Draw(layout, batch, color, MakeTranslation(translation.x, translation.y, 0.0f));
}

void FontLayout::DrawAt(const FontLayout& layout, QuadBatch& batch, uint32_t color)
{
    Draw(layout, batch, color, fpVector2());
}

void FontLayout::Align(FontLayout& layout, const fpRect& box)
{
    // The box is given the scaled size, matching the scaled glyph offsets that Draw adds to this
    // origin.
    layout.m_origin = box.Align(fpVector2(layout.GetWidth(), layout.GetHeight()), layout.m_alignment);
}

} // namespace vek
