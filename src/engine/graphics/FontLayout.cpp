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
    batch.DrawText(layout.m_lines, layout.m_origin + translation, color);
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
