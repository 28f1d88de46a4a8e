#pragma once

#include <cstdint>
#include <vector>

namespace vek {

class Random;
struct AIOrder;

// One candidate in the draw: weighed by how far it falls below the best, on a Gaussian of width sigma.
struct SelectionEntry
{
    const AIOrder* Order = nullptr;
    int32_t Index = 0;
    float Scale = 1.0f;
    float Distance = 0.0f; // the best weight less this one's
    float Sigma = 1.0f;
    float Weight = 0.0f;
};

// Sets each weight to scale * exp(-(x - d)^2 / (2 sigma^2)); returns their sum.
float ComputeSelectionWeights(std::vector<SelectionEntry>& list, float x);
// The first entry whose running sum of weights reaches a draw in [0, sum); null when none does.
const SelectionEntry* PickWeightedRandom(std::vector<SelectionEntry>& list, Random& random, float x);
// Swaps entry i with a random one from i on, for i from 0.
void ShuffleIds(std::vector<uint32_t>& ids, Random& random);

} // namespace vek
