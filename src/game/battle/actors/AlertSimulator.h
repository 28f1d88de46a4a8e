#pragma once

#include "engine/foundation/math/fpVector2.h"

#include <cstdint>
#include <vector>

namespace vek {

class Actor;
class Simulator;
class World;
struct UserInput;

// Wakes the idle actors the crew can see, in combat only, and shows each group of newly woken actors with
// one camera visit ("enemyIntro"), the group nearest to the current actor last. An actor wakes and joins
// an intro at most once. Main thread only.
class AlertSimulator
{
public:
    // Reads the separate-intro distances once.
    AlertSimulator(Simulator& owner, World& world);
    AlertSimulator(const AlertSimulator&) = delete;
    AlertSimulator& operator=(const AlertSimulator&) = delete;

    // The alert pass: wakes, aims, runs the alert triggers and queues the intros.
    void AlertActors();
    // Ends the intro at the head of the queue once it has lingered, was skipped or shows nobody.
    void Update();
    // Never consumes.
    bool HandleInput(UserInput&) { return false; }
    // Skips the intro at the head of the queue.
    void SkipEnemyIntro();

private:
    // Newly woken actors shown together; the centre is the mean of their focus points.
    struct IntroGroup
    {
        std::vector<uint32_t> actorIds;
        fpVector2 centre;
    };

    void JoinIntroGroup(const Actor& actor, std::vector<IntroGroup>& groups) const;
    void RecomputeCentre(IntroGroup& group) const;
    // The group nearest to the current actor goes last, the one reached last from it first.
    void OrderForVisit(std::vector<IntroGroup>& groups) const;
    void RunAlertTriggers(const std::vector<uint32_t>& alertedIds);

    Simulator& m_owner;
    World& m_world;
    // World units.
    float m_separateIntroDistanceX;
    float m_separateIntroDistanceY;
};

} // namespace vek
