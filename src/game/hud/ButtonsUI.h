#pragma once

#include "engine/foundation/math/fpVector2.h"
#include "engine/ui/menus/Menu.h"
#include "game/hud/GameUIComponents.h"

#include <cstdint>
#include <string>
#include <vector>

namespace vek {

// One input hint: the glyphs of an action expression with a label.
struct ButtonHint
{
    // Drawn as it is, not localised.
    std::string label;
    std::string action;
    int32_t alignment = 0;
    // The hint's centre on the screen, in layout mode 3.
    fpVector2 position;
    float scale = 1.0f;

    bool operator==(const ButtonHint&) const = default;
};

// The panel of input hints ("ui_buttons" of "UI/ui"). Until it is built it shows its layout and records the
// hints it was handed.
class ButtonsUI final : public Menu
{
public:
    explicit ButtonsUI(GameUIComponents* context) : Menu(context, "UI/ui", "ui_buttons") {}

    // Layout modes: 0 a column, 1 a row, 2 a column at the right edge, 3 each at its position, 4 a column on
    // the anchor.
    void SetHints(const std::vector<ButtonHint>& list, int32_t layoutMode)
    {
        hints = list;
        mode = layoutMode;
    }
    // Style 0 switches at once and never times out; any other fades.
    void SetHintsWithStyle(const std::vector<ButtonHint>& list, int32_t layoutMode, int32_t hintStyle)
    {
        SetHints(list, layoutMode);
        style = hintStyle;
    }
    void SetHintsWithStyleAndDuration(const std::vector<ButtonHint>& list, int32_t layoutMode,
                                      int32_t hintStyle, float seconds)
    {
        SetHintsWithStyle(list, layoutMode, hintStyle);
        duration = seconds;
    }
    void SetAnchor(const fpVector2& point) { anchor = point; }
    void ClearShownHints() { ++clears; }

    // What the HUD handed on, for tests.
    std::vector<ButtonHint> hints;
    int32_t mode = 0;
    int32_t style = 1;
    float duration = 0.0f;
    fpVector2 anchor;
    int clears = 0;
};

} // namespace vek
