/*
 * Each layout call cuts the text into lines in its own way and passes them to one shared builder.
 * The builder measures the lines with the font, makes a block as wide as the widest line and
 * aligns that block in the box.
 */
#include "engine/graphics/TextLayout.h"

#include "engine/foundation/StringUtils.h"
#include "engine/graphics/Font.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace vek {

namespace {

FontLayoutPtr Build(const Font& font, std::vector<std::string> lines, const fpRect& box, int alignment)
{
    float width = 0.0f;
    for (const std::string& line : lines)
        width = std::max(width, font.MeasureTextWidth(line));
    // Counted before the lines are moved into the layout below. Three lines of height 20 make a
    // block 60 high.
    const float height = static_cast<float>(lines.size()) * static_cast<float>(font.GetLineHeight());
    FontLayoutPtr layout(new FontLayout(std::move(lines), fpVector2(width, height), alignment));
    FontLayout::Align(*layout, box);
    return layout;
}

} // namespace

FontLayoutPtr LayoutText(AssetHandler&, const Font& font, const std::string& text, const fpRect& box,
                         int alignment)
{
    return Build(font, SplitLines(text), box, alignment);
}

FontLayoutPtr LayoutTextClipped(AssetHandler&, const Font& font, const std::string& text, const fpRect& box,
                                int alignment, int)
{
    std::vector<std::string> lines = SplitLines(text);
    const float lineHeight = static_cast<float>(font.GetLineHeight());
    if (lineHeight > 0.0f) {
        // Whole lines only: a box 50 high with lines of 20 keeps 2, and one 15 high still keeps 1.
        // The check above prevents a division by zero, and without a line height nothing is cut.
        const float fitting = std::max(1.0f, std::floor(box.height / lineHeight));
        if (static_cast<float>(lines.size()) > fitting)
            lines.resize(static_cast<size_t>(fitting));
    }
    return Build(font, std::move(lines), box, alignment);
}

FontLayoutPtr LayoutTextLine(AssetHandler&, const Font& font, const std::string& text, const fpRect& box,
                             int alignment)
{
    return Build(font, {text}, box, alignment);
}

} // namespace vek
