#pragma once

#include "engine/foundation/fpRect.h"
#include "engine/foundation/fpVector2.h"

#include <boost/intrusive_ptr.hpp>

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

namespace vek {

class QuadBatch;

// Laid-out text, intrusively counted. Until fonts have glyphs it keeps the lines it was cut into and
// their size; drawing adds one untextured quad per line, as wide as the text, at its pen position.
class FontLayout
{
public:
    // Pixels. The alignment code places the text in a box (0 centres it, 8 puts it top-left).
    FontLayout(std::vector<std::string> lines, const fpVector2& size, int alignment);
    FontLayout(const FontLayout&) = delete;
    FontLayout& operator=(const FontLayout&) = delete;

    const std::vector<std::string>& GetLines() const { return m_lines; }
    // The top-left corner of the text.
    const fpVector2& GetOrigin() const { return m_origin; }
    float GetWidth() const { return m_size.x; }
    float GetHeight() const { return m_size.y; }

    // Draws with the text's origin moved by the translation; the colour is packed and premultiplied.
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
    std::vector<std::string> m_lines;
    fpVector2 m_size;
    fpVector2 m_origin;
    int m_alignment;
    mutable std::atomic<int> m_refCount{0};
};

using FontLayoutPtr = boost::intrusive_ptr<FontLayout>;

} // namespace vek
