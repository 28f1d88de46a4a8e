#pragma once

#include "engine/foundation/math/fpVector2.h"
#include "engine/graphics/sprites/Sprite.h"

#include <string>

namespace vek {

struct DrawContext;

// One icon of a briefing's row (a star, a crew place, a chest), lit or unlit through its sprite's segments
// "frozen" (unlit), "intro" (lighting up), "idle" (lit) and "outro" (going out). Each segment plays once
// and holds its last frame, except the "idle" that follows "intro", which loops. Main thread only.
class MissionInfoIcon
{
public:
    // Plays "frozen"; a null sprite makes an icon that shows nothing.
    explicit MissionInfoIcon(SpritePtr sprite);

    // Only from "frozen": "intro" when animated, else "idle".
    void Light(bool animate);
    // Only from "idle" or "frozen": "outro" when animated, else "frozen".
    void Unlight(bool animate);
    void SetAlpha(float alpha);
    // The sprite's screen position.
    void SetPosition(const fpVector2& position);
    void Update(float dt);
    void Draw(DrawContext& context) const;

    // The segment last started; empty without a sprite.
    const std::string& GetAnimation() const { return m_animation; }
    bool IsLit() const { return m_animation == "intro" || m_animation == "idle"; }
    const fpVector2& GetPosition() const;
    const Sprite* GetSprite() const { return m_sprite.get(); }

private:
    void Play(const std::string& name, bool loop);
    // Stops on the segment's last frame, or starts it again when it loops.
    void EndSegment();

    SpritePtr m_sprite;
    std::string m_animation;
    int32_t m_firstFrame = 0;
    int32_t m_lastFrame = 0;
    bool m_loop = false;
    bool m_playing = false;
};

} // namespace vek
