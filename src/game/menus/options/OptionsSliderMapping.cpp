/*
 * Converts between stored setting values and slider positions with a pair of functions per key,
 * found in a small constant table. Keys not listed fall back to the identity. The conversion to a
 * position also accepts values a slider cannot show and brings them into 0 to 1.
 */
#include "game/menus/options/OptionsSliderMapping.h"

#include "engine/foundation/archive/Variant.h"

#include <algorithm>
#include <cmath>

namespace vek {
namespace {

constexpr float kMusicScale = 1.25f;
constexpr float kWidestSafeArea = 0.2f;

float Same(float value)
{
    return value;
}

float MusicToPosition(float value)
{
    return value * kMusicScale;
}

float PositionToMusic(float position)
{
    return position / kMusicScale;
}

float SafeAreaToPosition(float value)
{
    // A margin of 0.05 gives position 0.75, and PositionToSafeArea turns that back into 0.05.
    // Anything above 0.2 counts as 0.2, position 0.
    return 1.0f - std::min(value, kWidestSafeArea) / kWidestSafeArea;
}

float PositionToSafeArea(float position)
{
    return (1.0f - position) * kWidestSafeArea;
}

struct KeyedMapping
{
    std::string_view key;
    OptionsSliderMapping mapping;
};

constexpr KeyedMapping kMappings[] = {
    {"MusicVolume", {&MusicToPosition, &PositionToMusic}},
    {"Screen.SafeAreaScale", {&SafeAreaToPosition, &PositionToSafeArea}},
};

constexpr OptionsSliderMapping kIdentity{&Same, &Same};

} // namespace

const OptionsSliderMapping& GetSliderMapping(std::string_view key)
{
    for (const KeyedMapping& keyed : kMappings)
        if (keyed.key == key)
            return keyed.mapping;
    return kIdentity;
}

float SliderPositionOf(std::string_view key, float value)
{
    // Has to come before the clamp, which would let NaN through.
    if (!std::isfinite(value))
        return 0.0f;
    return std::clamp(GetSliderMapping(key).toPosition(value), 0.0f, 1.0f);
}

float SliderPositionOf(std::string_view key, const Variant* value)
{
    return value != nullptr && value->IsFloat() ? SliderPositionOf(key, value->AsFloat()) : 0.0f;
}

} // namespace vek
