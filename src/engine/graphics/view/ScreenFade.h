#pragma once

#include "engine/foundation/color/Color4.h"

#include <cstdint>

namespace vek {

class CommonPrimitiveBatch;

// A full-screen fade towards a colour (direction 1) or away from it (direction 0).
struct ScreenFade
{
    Color4 color = Color4Black();
    // Seconds.
    float duration = 0.0f;
    float elapsed = 0.0f;
    int32_t direction = 1;
    // -1: every screen.
    int32_t screen = -1;

    void Start(const Color4& fadeColor, int32_t fadeDirection, float fadeDuration);
    // Adds the frame time.
    void Update(float dt) { elapsed += dt; }
    bool IsDone() const { return elapsed >= duration; }
    void Restart(int32_t fadeDirection);
    void SetScreen(int32_t index) { screen = index; }
    // 0 to 1; done fades are 1.
    float GetProgress() const;
    // A filled rectangle over the visible rectangle of the screen drawn (when the fade targets it), with
    // alpha = progress, or 1 - progress for direction 0, in blend mode 5 (not premultiplied).
    void Draw(CommonPrimitiveBatch& batch, int32_t screenIndex) const;
};

} // namespace vek
