#pragma once

#include "game/hud/ButtonsUI.h"

#include <cstdint>
#include <string>

namespace vek {

// One button hint an action hands the HUD: its text, the input action it names (empty for a plain label),
// its alignment and its scale.
struct ActionPrompt
{
    static void Set(ButtonHint& entry, std::string text, std::string inputAction, int32_t number, float value)
    {
        entry.label = std::move(text);
        entry.action = std::move(inputAction);
        entry.alignment = number;
        entry.scale = value;
    }
};

} // namespace vek
