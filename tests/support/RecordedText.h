#pragma once

#include "RecordedShapes.h"

#include "engine/graphics/text/FontLayout.h"

#include <cmath>
#include <vector>

namespace vek::test {

// A place where recorded quads spell a layout's glyphs.
struct DrawnText
{
    // Where the layout's origin was when drawn.
    fpVector2 origin;
    uint32_t color = 0;
};

// Every run of consecutive recorded quads that has the sizes and relative places of the layout's glyph
// quads, in one colour. Tells texts apart by their glyph shapes, so it needs a font whose glyphs differ
// or texts of different lengths.
inline bool Touches(const RecordedQuad& left, const RecordedQuad& right)
{
    return left.color == right.color && std::fabs(left.position.y - right.position.y) < 0.01f &&
           std::fabs(left.position.x + left.size.x - right.position.x) < 0.01f;
}

// Runs of touching quads on one row in one colour, each as one quad: with the fake font a line of text
// becomes one quad as wide as the font measures it.
inline std::vector<RecordedQuad> GroupTextRuns(const std::vector<RecordedQuad>& quads)
{
    std::vector<RecordedQuad> runs;
    for (const RecordedQuad& quad : quads) {
        if (!runs.empty() && Touches(runs.back(), quad))
            runs.back().size.x += quad.size.x;
        else
            runs.push_back(quad);
    }
    return runs;
}

inline std::vector<DrawnText> FindDrawnText(const std::vector<RecordedQuad>& quads, const FontLayout& layout)
{
    std::vector<fpRect> expected;
    for (const FontLayoutGlyph& glyph : layout.GetGlyphs()) {
        if (glyph.kind == FontLayoutGlyph::kCharacter)
            expected.push_back(fpRect(glyph.rect.x * layout.GetScale(), glyph.rect.y * layout.GetScale(),
                                      glyph.rect.width * layout.GetScale(),
                                      glyph.rect.height * layout.GetScale()));
    }
    std::vector<DrawnText> found;
    if (expected.empty())
        return found;
    auto near = [](float a, float b) { return std::fabs(a - b) < 0.01f; };
    for (size_t start = 0; start + expected.size() <= quads.size(); ++start) {
        const fpVector2 origin = quads[start].position - fpVector2(expected[0].x, expected[0].y);
        bool match = true;
        for (size_t i = 0; i < expected.size() && match; ++i) {
            const RecordedQuad& quad = quads[start + i];
            match = quad.color == quads[start].color && near(quad.position.x, origin.x + expected[i].x) &&
                    near(quad.position.y, origin.y + expected[i].y) && near(quad.size.x, expected[i].width) &&
                    near(quad.size.y, expected[i].height);
        }
        // Part of a longer text is no match.
        const size_t end = start + expected.size();
        match = match && (start == 0 || !Touches(quads[start - 1], quads[start])) &&
                (end == quads.size() || !Touches(quads[end - 1], quads[end]));
        if (match) {
            found.push_back({origin, quads[start].color});
            start += expected.size() - 1;
        }
    }
    return found;
}

} // namespace vek::test
