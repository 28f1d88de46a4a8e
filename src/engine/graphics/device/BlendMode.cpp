/*
 * Turns a blend mode's name into its enum value by a case-sensitive linear search.
 */
#include "engine/graphics/device/BlendMode.h"

#include <array>

namespace vek {

BlendModeType ParseBlendMode(std::string_view name)
{
    // The position is cast to the enum, so the order must follow BlendModeType: "max" stands at 9.
    static constexpr std::array<std::string_view, kBlendModeCount> kNames = {
        "opaque",           "alpha",
        "additive",         "additive_premultiplied",
        "subtractive",      "non_premultiplied",
        "premultiplied",    "multiplicative",
        "multiplicativex2", "max",
        "max_alpha",
    };
    for (size_t i = 0; i < kNames.size(); ++i) {
        if (kNames[i] == name)
            return static_cast<BlendModeType>(i);
    }
    return kBlendAlpha;
}

} // namespace vek
