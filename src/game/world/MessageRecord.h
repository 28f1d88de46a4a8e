#pragma once

#include <cstdint>
#include <string>

namespace vek {

// The message box of the battle: the tip or encounter message being typed out, its state and timers. Kept
// by the tip simulator; the HUD reads it. Not saved.
struct MessageRecord
{
    std::string Title;
    std::string Text;
    // 0 waiting, 1 typing the prefix, 2 pausing then typing, 3 holding, 4 displayed.
    int32_t State = 0;
    int32_t ShownCharacters = 0;
    int32_t TargetCharacters = 0;
    int32_t FullCharacters = 0;
    float CharacterTimer = 0.0f;
    float StateTimer = 0.0f;
    float DisplayTime = 0.0f;
    float DisplayDuration = 0.0f;

    // Back to empty.
    void Clear() { *this = MessageRecord(); }
};

} // namespace vek
