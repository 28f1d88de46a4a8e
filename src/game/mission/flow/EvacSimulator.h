#pragma once

#include "engine/foundation/math/fpVector2.h"
#include "game/script/Sequence.h"

#include <cstdint>
#include <vector>

namespace vek {

class GameObject;
class Simulator;
class World;
struct UpdateInfo;

// The evacuation of the crew at a mission's end. An evacuate objective picks the point: the level's
// objects with an "EvacPrio" property, group by group in rising order, chosen within a group by the
// encounter's evac mode and amount; the point is activated and marked. Once the party stands aboard the
// point's ship (in combat, checked after the player's turn), the "evac" step runs for 2 s while the ships
// the party leaves behind undock, the game asks for a save and the mission is won, or the end game plays
// when it is pending. Without a point the party evacuates aboard its own ship.
class EvacSimulator
{
public:
    static constexpr float kEvacSeconds = 2.0f;

    EvacSimulator(Simulator& owner, World& world) : m_owner(owner), m_world(world) {}

    void Update(const UpdateInfo&);
    // An evacuate objective started.
    void StartEvacuation();
    // The chosen point's id; 0 for the party's own ship.
    uint32_t GetPointId() const { return m_pointId; }
    bool IsLeaving() const { return m_phase == Phase::kLeaving; }

    // The candidate the mode picks from one group: by summed distance to the crew (farthest), by depth in
    // the level (deepest, its distance from the ship's exit) or at random; scores are scaled to 0..1 and
    // the one closest to the amount wins. Null for an empty group.
    static const GameObject* PickPoint(const std::vector<const GameObject*>& group,
                                       const std::vector<const GameObject*>& crew, fpVector2 exit,
                                       int32_t mode, float amount);

private:
    enum class Phase
    {
        kIdle,
        kWaiting,
        kLeaving,
        // Saved; the mission is won in the next frame, after the save was written.
        kSaved,
        kDone,
    };

    void ChoosePoint();
    bool IsPartyInside() const;
    void Leave();
    void Finish();

    Simulator& m_owner;
    World& m_world;
    Phase m_phase = Phase::kIdle;
    uint32_t m_pointId = 0;
    SequencePtr m_evacStep;
};

} // namespace vek
