#include "engine/graphics/FontLayout.h"

#include "engine/graphics/QuadBatch.h"

namespace vek {

FontLayout::FontLayout(std::vector<std::string> lines, const fpVector2& size, int alignment)
    : m_lines(std::move(lines)), m_size(size), m_alignment(alignment)
{
}

void FontLayout::Draw(const FontLayout& layout, QuadBatch& batch, uint32_t color,
                      const fpVector2& translation)
{
    // Until fonts have glyphs each line is one untextured quad as wide as the text, which shows where the
    // text goes without drawing anything.
    if (layout.m_lines.empty())
        return;
    const float lineHeight = layout.m_size.y / static_cast<float>(layout.m_lines.size());
    fpVector2 pen = layout.m_origin + translation;
    for (size_t i = 0; i < layout.m_lines.size(); ++i) {
        batch.AddTexture(Texture(), fpRect(0.0f, 0.0f, layout.m_size.x, lineHeight), pen, color, fpVector2(),
                         fpVector2(1.0f, 1.0f), 0.0f, 0.0f);
        pen.y += lineHeight;
    }
}

void FontLayout::DrawAt(const FontLayout& layout, QuadBatch& batch, uint32_t color)
{
    Draw(layout, batch, color, fpVector2());
}

void FontLayout::Align(FontLayout& layout, const fpRect& box)
{
    layout.m_origin = box.Align(layout.m_size, layout.m_alignment);
}

} // namespace vek
