#pragma once

#include "engine/graphics/text/FontLayout.h"
#include "engine/runtime/popups/Notification.h"

namespace vek {

// A notification of laid-out text; it fades in over its first 0.1 s.
class FontLayoutNotification : public Notification
{
public:
    FontLayoutNotification(FontLayoutPtr layout, int32_t screen);

    void Update(float dt) override;
    fpVector2 GetSize() const override;
    void Draw(const fpVector2& position, DrawContext& context) override;

private:
    FontLayoutPtr m_layout;
    float m_fadeIn = 0.0f;
};

} // namespace vek
