#pragma once

#include <cstdint>
#include <vector>

namespace vek {

class Simulator;
class World;

// What each faction knows of its enemies. A stand-in until targeting exists: it keeps the actors it was
// told the enemies now see, in order.
class KnownTargetsSimulator
{
public:
    KnownTargetsSimulator(Simulator&, World&) {}

    void RevealToEnemies(uint32_t actorId) { revealedIds.push_back(actorId); }

    std::vector<uint32_t> revealedIds;
};

} // namespace vek
