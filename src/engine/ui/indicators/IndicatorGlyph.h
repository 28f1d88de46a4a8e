#pragma once

#include "engine/foundation/math/fpVector2.h"
#include "engine/graphics/text/FontLayout.h"
#include "engine/graphics/sprites/Sprite.h"

#include <memory>
#include <string>

namespace vek {

class Font;
class Frame;
class Polygon;
class QuadBatch;
class SpriteManager;
struct MenuComponents;

// One glyph of an indicator: the input's sprite from the device's button set, or a key cap (a nine-slice
// frame with the input's display name in it). Main thread only.
class IndicatorGlyph
{
public:
    static constexpr const char* kKeyFrameName = "Frames/Key/key";
    static constexpr const char* kPlusSprite = "plus";
    static constexpr float kPlusGrowth = 1.5f;

    // buttonSet null: no set exists, so a key cap. font: the key caps' font, null for none.
    IndicatorGlyph(const MenuComponents& context, const std::string& name, const SpriteManager* buttonSet,
                   const Font* font);
    // The separator between inputs held together; without a "plus" sprite it has no size and draws nothing.
    static IndicatorGlyph MakePlus(const SpriteManager& buttonSet);

    // Writes the anchor, offset and scale into the sprite; marks it dirty only on a change.
    void SyncTransform();
    // Transform and alpha into the sprite, then its animation advanced by dt.
    void Update(float dt);
    // The sprite's state recomputed without advancing it.
    void Refresh();
    void Draw(QuadBatch& batch) const;

    float alpha = 1.0f;
    float scale = 1.0f;
    fpVector2 anchor;
    // The centre relative to the anchor.
    fpVector2 offset;
    // Unscaled.
    fpVector2 size;

    const Sprite* GetSprite() const { return sprite.get(); }
    const FontLayout* GetText() const { return text.get(); }

private:
    IndicatorGlyph() = default;
    void ComputeSize();
    // The sprite's own "bounds" shape, else its first polygon, in world space; false with neither.
    bool FindBoundsShape();

    std::shared_ptr<Frame> keyFrame;
    fpVector2 frameBorder;
    SpritePtr sprite;
    FontLayoutPtr text;
    std::shared_ptr<Polygon> bounds;
};

} // namespace vek
