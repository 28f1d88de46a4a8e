#pragma once

#include "engine/graphics/textures/Texture.h"
#include "engine/runtime/popups/Notification.h"

namespace vek {

// A notification of a spinning texture region, such as the save indicator; it fades in over its first
// 0.1 s. One without a texture is logged when made and never drawn.
class TextureNotification : public Notification
{
public:
    // Radians per second.
    TextureNotification(const Texture& texture, float spinSpeed, float scale, int32_t screen);

    void Update(float dt) override;
    // The region's size times the scale.
    fpVector2 GetSize() const override;
    void Draw(const fpVector2& position, DrawContext& context) override;

    // Radians.
    float GetAngle() const { return m_angle; }

private:
    Texture m_texture;
    float m_fadeIn = 0.0f;
    float m_spinSpeed;
    float m_scale;
    float m_angle = 0.0f;
};

} // namespace vek
