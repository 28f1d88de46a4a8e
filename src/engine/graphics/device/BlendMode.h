#pragma once

#include <cstdint>
#include <string_view>

namespace vek {

// The batches' blend modes. Colours reaching them are premultiplied except under kNonPremultiplied.
enum BlendModeType : int32_t
{
    kBlendOpaque = 0,
    kBlendAlpha = 1,
    kBlendAdditive = 2,
    kBlendAdditivePremultiplied = 3,
    kBlendSubtractive = 4,
    kBlendNonPremultiplied = 5,
    kBlendPremultiplied = 6,
    kBlendMultiplicative = 7,
    kBlendMultiplicativeX2 = 8,
    kBlendMax = 9,
    kBlendMaxAlpha = 10,
};

inline constexpr int32_t kBlendModeCount = 11;

// "opaque" 0 ... "max_alpha" 10; any other name is kBlendAlpha.
BlendModeType ParseBlendMode(std::string_view name);

} // namespace vek
