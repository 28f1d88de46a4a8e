#pragma once

#include "engine/foundation/fpRect.h"
#include "engine/graphics/FontLayout.h"

#include <string>

namespace vek {

class AssetHandler;
class Font;

// Text layout with the font's metrics, placed in the box by the alignment code (0 centres, 8 top-left).
// Until the renderer exists lines break only at line breaks and no markup is read.

// Every line of the text.
FontLayoutPtr LayoutText(AssetHandler& assets, const Font& font, const std::string& text, const fpRect& box,
                         int alignment);
// The lines that fit in the box's height (at least the first one).
FontLayoutPtr LayoutTextClipped(AssetHandler& assets, const Font& font, const std::string& text,
                                const fpRect& box, int alignment, int option);
// The text as one line.
FontLayoutPtr LayoutTextLine(AssetHandler& assets, const Font& font, const std::string& text,
                             const fpRect& box, int alignment);

} // namespace vek
