#pragma once

#include "engine/foundation/math/fpRect.h"
#include "engine/foundation/math/fpVector2.h"

#include <cstdint>

namespace vek {

class QuadBatch;

// An input glyph placed inline by text markup (the "indicator" tag followed by an input action name) or
// held by a widget. Main thread only.
class IIndicator
{
public:
    virtual ~IIndicator() = default;
    // The glyphs only, without a label.
    virtual void DrawGlyphs(QuadBatch& batch) = 0;
    // Pixels: the box of the glyphs only, at the current position.
    virtual fpRect GetGlyphBounds() const = 0;
    // Moves the anchor point.
    virtual void SetPosition(const fpVector2& position) = 0;
    // Packed, red in the low byte.
    virtual void SetColor(uint32_t color) = 0;
};

} // namespace vek
