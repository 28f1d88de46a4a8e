#pragma once

#include "engine/foundation/math/fpMatrix4.h"
#include "engine/foundation/math/fpRect.h"
#include "engine/foundation/math/fpVector2.h"
#include "engine/graphics/textures/Texture.h"

#include <boost/intrusive_ptr.hpp>

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

namespace vek {

class IIndicator;
class QuadBatch;

// One entry of a layout's glyph list: a character, an inline image, an indicator, or an invisible entry
// (a tag, a line break, a character the font lacks entirely).
struct FontLayoutGlyph
{
    enum KindType : uint8_t
    {
        kInvisible,
        kCharacter,
        kImage,
        kIndicator,
    };

    KindType kind = kInvisible;
    // Whether the draw colour tints it; untinted images take only the draw alpha.
    bool tinted = true;
    // Index into the layout's textures.
    uint16_t texture = 0;
    // Packed, premultiplied; multiplied with the draw colour.
    uint32_t color = 0xFFFFFFFFu;
    // Layout pixels at scale 1, relative to the text's top-left corner.
    fpRect rect;
    // Texels relative to the texture's region; for an indicator, texel.x and texel.y are its anchor
    // relative to the top-left corner of its glyph box, in pixels.
    fpRect texel;
    std::shared_ptr<IIndicator> indicator;
};

// Laid-out text, intrusively counted: its glyph list, the size of its lines, where it sits, how far a
// typewriter has revealed it and whether it was cut. Main thread once drawn.
class FontLayout
{
public:
    FontLayout(std::vector<FontLayoutGlyph> glyphs, std::vector<Texture> textures, const fpVector2& size,
               float scale, int32_t lineHeight, int alignment, bool truncated);
    FontLayout(const FontLayout&) = delete;
    FontLayout& operator=(const FontLayout&) = delete;

    const std::vector<FontLayoutGlyph>& GetGlyphs() const { return m_glyphs; }
    const std::vector<Texture>& GetTextures() const { return m_textures; }
    // The top-left corner of the text.
    const fpVector2& GetOrigin() const { return m_origin; }
    // Pixels, scale applied.
    float GetWidth() const { return m_size.x * m_scale; }
    float GetHeight() const { return m_size.y * m_scale; }
    fpRect GetBounds() const { return {m_origin.x, m_origin.y, GetWidth(), GetHeight()}; }
    float GetScale() const { return m_scale; }
    // The font's, at scale 1.
    int32_t GetLineHeight() const { return m_lineHeight; }
    bool IsTruncated() const { return m_truncated; }
    // Glyph entries drawn; -1 draws all.
    int32_t GetVisibleCharacters() const { return m_visibleCharacters; }
    void SetVisibleCharacters(int32_t count) { m_visibleCharacters = count; }

    // Draws the visible glyphs, transformed by the matrix after placing; the colour is packed and
    // premultiplied.
    static void Draw(const FontLayout& layout, QuadBatch& batch, uint32_t color, const fpMatrix4& transform);
    // Draws with the text's origin moved by the translation.
    static void Draw(const FontLayout& layout, QuadBatch& batch, uint32_t color,
                     const fpVector2& translation);
    // Draws where the text was laid out.
    static void DrawAt(const FontLayout& layout, QuadBatch& batch, uint32_t color);
    // Places the text in the box by its alignment code.
    static void Align(FontLayout& layout, const fpRect& box);

    friend void intrusive_ptr_add_ref(const FontLayout* layout) { layout->m_refCount.fetch_add(1); }
    friend void intrusive_ptr_release(const FontLayout* layout)
    {
        if (layout->m_refCount.fetch_sub(1) == 1)
            delete layout;
    }

private:
    std::vector<FontLayoutGlyph> m_glyphs;
    std::vector<Texture> m_textures;
    // At scale 1.
    fpVector2 m_size;
    float m_scale;
    int32_t m_lineHeight;
    fpVector2 m_origin;
    int m_alignment;
    bool m_truncated;
    int32_t m_visibleCharacters = -1;
    mutable std::atomic<int> m_refCount{0};
};

using FontLayoutPtr = boost::intrusive_ptr<FontLayout>;

} // namespace vek
