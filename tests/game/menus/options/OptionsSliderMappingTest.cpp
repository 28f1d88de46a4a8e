/*
 * Checks how stored option values turn into slider positions and back, by setting key.
 * SliderPositionOf takes a value to a position, GetSliderMapping(key).toValue goes the other way,
 * and the two tables are separate expectations, not a round trip.
 */
#include "game/menus/options/OptionsSliderMapping.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace vek {
namespace {

TEST(OptionsSliderMappingTest, EachSettingShowsAndWritesThroughItsOwnMapping)
{
    const struct
    {
        const char* key;
        float value;
        float position;
    } shown[] = {
        {"MusicVolume", 0.64f, 0.8f},         {"MusicVolume", 0.8f, 1.0f},
        {"MusicVolume", 1.0f, 1.0f},          {"Screen.SafeAreaScale", 0.25f, 0.0f},
        {"Screen.SafeAreaScale", 0.1f, 0.5f}, {"Screen.SafeAreaScale", 0.0f, 1.0f},
        {"SoundVolume", 0.3f, 0.3f},          {"Game.AimSensitivity", 0.7f, 0.7f},
        {"SoundVolume", -1.0f, 0.0f},
    };
    // MusicVolume is full at 0.8, so 0.64 / 0.8 gives 0.8 and 1.0 is held at 1.
    // Screen.SafeAreaScale runs backwards over 0 to 0.2, so 0.25 lands at 0.
    for (const auto& c : shown)
        EXPECT_FLOAT_EQ(SliderPositionOf(c.key, c.value), c.position) << c.key << " " << c.value;

    const struct
    {
        const char* key;
        float position;
        float value;
    } written[] = {
        {"MusicVolume", 1.0f, 0.8f},          {"MusicVolume", 0.8f, 0.64f},
        {"Screen.SafeAreaScale", 1.0f, 0.0f}, {"Screen.SafeAreaScale", 0.0f, 0.2f},
        {"Screen.SafeAreaScale", 0.5f, 0.1f}, {"SoundVolume", 0.4f, 0.4f},
        {"Game.AimSensitivity", 0.9f, 0.9f},
    };
    for (const auto& c : written)
        EXPECT_FLOAT_EQ(GetSliderMapping(c.key).toValue(c.position), c.value) << c.key << " " << c.position;
}

TEST(OptionsSliderMappingTest, AValueThatIsNoFiniteNumberShowsTheSliderAtZero)
{
    // Clamping alone would not do: positive infinity would put MusicVolume at 1, and negative
    // infinity the reversed Screen.SafeAreaScale.
    for (const float bad : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                            -std::numeric_limits<float>::infinity()})
        for (const char* key : {"MusicVolume", "Screen.SafeAreaScale", "SoundVolume"})
            EXPECT_EQ(SliderPositionOf(key, bad), 0.0f) << key << " " << bad;
}

} // namespace
} // namespace vek
