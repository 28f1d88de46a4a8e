#pragma once

#include "engine/foundation/math/fpRect.h"
#include "engine/graphics/text/FontLayout.h"

#include <string>

namespace vek {

class AssetHandler;
class Font;

// Text layout with inline markup (colour, image and indicator tags), placed in a box by an alignment code
// (0 centre, 1 n, 2 ne, 3 e, 4 se, 5 s, 6 sw, 7 w, 8 nw). Lines break at "\n" and, on overflow, at the last
// space or '}' of the line when the current language breaks at spaces, else at the overflowing character.
// Lines below the box are cut (the first line always stays). Any thread that may read the font and the
// asset cache; indicators are made on the calling thread.
//
// The line mode is the layout style of the caller; word wrapping is the only style, whatever its value.
//
// continuation: null, or a marker (such as "...") placed where the text is cut; it receives the text that
// did not fit, or is emptied when all fit. error: null, or receives the problems found, one per line:
// "Could not display full string" when the text was cut without a continuation, "Missing character
// <code> <font>", "Missing image <name>", "Unknown markup tag '<name>'", "Unterminated markup tag".
FontLayoutPtr LayoutText(AssetHandler& assets, const Font& font, const std::string& text, const fpRect& box,
                         int alignment, int lineMode = 0, std::string* continuation = nullptr,
                         std::string* error = nullptr);

// LayoutText with the option as the line mode, reporting nothing.
FontLayoutPtr LayoutTextClipped(AssetHandler& assets, const Font& font, const std::string& text,
                                const fpRect& box, int alignment, int option);

// The text on one line however wide (only "\n" breaks it), aligned in the box.
FontLayoutPtr LayoutTextLine(AssetHandler& assets, const Font& font, const std::string& text,
                             const fpRect& box, int alignment);

// Lays out at scales from baseScale towards minimumScale, attempt i at base + (minimum - base) * i /
// max(attempts, 1) in the box enlarged by 1 / scale, until the text is not cut or attempts + 1 tries are
// used; the layout records the scale it was made at.
FontLayoutPtr LayoutTextShrinkToFit(int attempts, AssetHandler& assets, const Font& font,
                                    const std::string& text, const fpRect& box, int alignment, int lineMode,
                                    std::string* continuation, float baseScale, float minimumScale,
                                    std::string* error);

} // namespace vek
