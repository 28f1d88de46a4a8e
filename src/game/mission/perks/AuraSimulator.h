#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <utility>

namespace vek {

class Simulator;
class World;
struct UpdateInfo;

// Auras around actors: each live actor with a leader perk gives the perk's modifier to its live allies
// within the perk's range and takes it from those who left it.
class AuraSimulator
{
public:
    AuraSimulator(Simulator& owner, World& world) : m_owner(owner), m_world(world) {}

    void Update(const UpdateInfo&) { UpdateLeaderRange(); }
    // The allies within "LeaderRange" px of a leader hold its "Modifier" ("leader" unless named) and are
    // its members; others lose the modifier the aura gave them.
    void UpdateLeaderRange();

private:
    Simulator& m_owner;
    World& m_world;
    // (actor id, modifier) the aura gave and has not taken back.
    std::set<std::pair<uint32_t, std::string>> m_given;
};

} // namespace vek
