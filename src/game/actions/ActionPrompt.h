#pragma once

#include <cstdint>
#include <string>

namespace vek {

// One button hint for the HUD: a text and the input action whose glyph goes with it (empty for a plain
// label), with a number and a value for the hint's layout.
struct ActionPrompt
{
    std::string Text;
    std::string InputAction;
    int32_t Number = 0;
    float Value = 0.0f;

    void Set(std::string text, std::string inputAction, int32_t number, float value)
    {
        Text = std::move(text);
        InputAction = std::move(inputAction);
        Number = number;
        Value = value;
    }
};

} // namespace vek
