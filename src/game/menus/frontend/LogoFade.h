#pragma once

#include "engine/foundation/math/fpRect.h"

namespace vek {

// The front end's logo fade, owned by the front-end state: menus ask for the logo to hide while they show,
// and the same rules place the logo and the menu column apart on wide screens. Main thread only.
struct LogoFade
{
    // Seconds of a full fade either way: 0.5.
    static constexpr float kFadeRate = 2.0f;

    // Set by a menu during its update for every frame the logo should be hidden; cleared by BeginFrame.
    bool hideRequested = false;
    // 0 fully visible, 1 fully hidden.
    float amount = 0.0f;

    // Before the menus update.
    void BeginFrame() { hideRequested = false; }
    // After they have: amount rises when a menu asked this frame, else falls.
    void EndFrame(float dt);

    // Relative to the rectangle's left edge; apart only under the "default" menu definition's
    // "MenuDynamicWidth" (the middle before the definitions have loaded).
    static float GetLogoCentreX(const fpRect& rect);
    static float GetMenuCentreX(const fpRect& rect);
    static float GetLogoCentreX(const fpRect& rect, bool dynamicWidth);
    static float GetMenuCentreX(const fpRect& rect, bool dynamicWidth);
};

} // namespace vek
