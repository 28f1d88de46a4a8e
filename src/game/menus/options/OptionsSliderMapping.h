#pragma once

#include <string_view>

namespace vek {

class Variant;

// What a slider's position (0 to 1) means for the setting it moves: the music slider's full travel covers
// the volumes 0 to 0.8, the safe-area slider runs from the widest margin (0.2) on the left to none on the
// right; the other sliders show the value itself.
struct OptionsSliderMapping
{
    float (*toPosition)(float value);
    float (*toValue)(float position);
};

// The mapping of the setting; the identity for a key without a mapping of its own.
const OptionsSliderMapping& GetSliderMapping(std::string_view key);

// The position shown for the setting's value: 0 for a value that is no finite number (a hand-edited
// settings file), clamped to the slider's travel otherwise.
float SliderPositionOf(std::string_view key, float value);
// The same for the setting's stored value, which a hand-edited settings file may have made any text: one
// that reads as no number, or a missing value, shows at 0 too.
float SliderPositionOf(std::string_view key, const Variant* value);

} // namespace vek
