/*
 * Bakes the environments' light into one RGBA byte image: a row per environment, with depth
 * running along the columns. Row 0 is a neutral row, so environment n is found in row n + 1.
 */
#include "game/session/game/EnvironmentGradient.h"

#include "game/definitions/encounters/EnvironmentDefinition.h"

#include <algorithm>

namespace vek {
namespace {

constexpr size_t kChannels = 4;

// NaN becomes 0 as well.
uint8_t ToByte(float value)
{
    // Comparisons with NaN are false, which sends it to the 0 branch.
    const float clamped = value > 0.0f ? std::min(value, 1.0f) : 0.0f;
    // Truncates rather than rounds: 0.5 gives 127.
    return static_cast<uint8_t>(clamped * 255.0f);
}

} // namespace

std::vector<uint8_t> EnvironmentGradient::Build(const DefinitionTable<EnvironmentDefinition>& environments)
{
    std::vector<uint8_t> pixels(size_t{kWidth} * kHeight * kChannels, 0);
    // White light with a light map factor of 0.
    for (size_t x = 0; x < size_t{kWidth}; ++x)
        std::fill_n(pixels.begin() + x * kChannels, 3, uint8_t{255});
    // Environments beyond kHeight - 1 get no row; unused rows stay zero.
    const size_t rows = std::min(size_t{kHeight}, environments.GetCount() + 1);
    for (size_t row = 1; row < rows; ++row) {
        const EnvironmentDefinition& environment = *environments.GetAt(row - 1);
        uint8_t* texel = pixels.data() + row * kWidth * kChannels;
        for (int32_t x = 0; x < kWidth; ++x, texel += kChannels) {
            // Dividing by kWidth - 1 makes the last column land on kMaxDepth itself.
            const EnvironmentDefinition::LightKey key =
                environment.SampleKeys(static_cast<float>(x) / (kWidth - 1) * kMaxDepth);
            texel[0] = ToByte(key.ambient.r);
            texel[1] = ToByte(key.ambient.g);
            texel[2] = ToByte(key.ambient.b);
            texel[3] = ToByte(key.lightMapFactor);
        }
    }
    return pixels;
}

} // namespace vek
