/*
 * Turns scored entries into a weighted random choice and shuffles id lists. The pick recomputes
 * the weights for its x before walking their running sum, so weights left from an earlier call do
 * not matter.
 */
#include "game/actions/ai/OrderSelection.h"

#include "engine/foundation/math/Random.h"

#include <cmath>
#include <utility>

namespace vek {

float ComputeSelectionWeights(std::vector<SelectionEntry>& list, float x)
{
    float sum = 0.0f;
    for (SelectionEntry& entry : list) {
        const float offset = x - entry.Distance;
        // Sigma must not be zero. With scale 1, sigma 1 and an offset of 1 the weight is
        // exp(-0.5), about 0.61.
        entry.Weight = entry.Scale * std::exp(-(offset * offset) / (2.0f * entry.Sigma * entry.Sigma));
        sum += entry.Weight;
    }
    return sum;
}

const SelectionEntry* PickWeightedRandom(std::vector<SelectionEntry>& list, Random& random, float x)
{
    const float sum = ComputeSelectionWeights(list, x);
    const float u = random.RangeFloat(0.0f, sum);
    float running = 0.0f;
    for (const SelectionEntry& entry : list) {
        // The result points into the caller's list, so it lasts only until that list reallocates.
        running += entry.Weight;
        if (running >= u)
            return &entry;
    }
    return nullptr;
}

void ShuffleIds(std::vector<uint32_t>& ids, Random& random)
{
    const int count = int(ids.size());
    for (int i = 0; i < count; ++i)
        std::swap(ids[size_t(i)], ids[size_t(random.RangeInt(i, count))]);
}

} // namespace vek
