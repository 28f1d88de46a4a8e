#pragma once

#include <memory>

namespace vek {

class SpaceMapRules;
class SpaceNodeInteraction;
class SpacePathFinder;
class SpaceMapMarks;
class SpaceWorld;
struct SpaceMapNode;
struct UserInput;

// Turns taps, clicks, "activate" and the move stick into a destination for the player ship, starts the
// move, and paces the camera tour: 0.75 s before each move, 0.75 s at each stop, and no move while a
// conversation shows. Main thread.
class ShipController
{
public:
    // A tap selects the nearest revealed node closer than this, in map units.
    static constexpr float kTapRadius = 100.0f;
    // The stick picks no neighbour whose direction has a smaller dot product with it.
    static constexpr float kMinStickDot = 0.3f;
    // A resting ship closer than this to its target levels out.
    static constexpr float kLevelOutDistance = 30.0f;
    // Seconds before each move of the tour, and at each of its stops.
    static constexpr float kTourWait = 0.75f;
    // "skip" during a camera move shortens what is left of it by this factor.
    static constexpr float kTourHurry = 5.0f;
    static constexpr float kTourSpeed = 1500.0f;
    static constexpr int kTourEasing = 4;
    // How far the ship drifts along its exit during a jump, map units.
    static constexpr float kJumpDistance = 750.0f;

    ShipController(SpaceWorld& world, SpaceMapRules& rules, SpaceNodeInteraction& interaction,
                   SpaceMapMarks& marks);
    ShipController(const ShipController&) = delete;
    ShipController& operator=(const ShipController&) = delete;

    // Whether the input was taken. Ignored while the ship moves or jumps.
    bool HandleInput(UserInput& input);
    // The current node interacts at once; another node is travelled to when a route leads there.
    // Whether anything started.
    bool TravelTo(const SpaceMapNode* node);
    // Sets the ship going along its path, or interacts with the destination at once when there is nothing
    // to travel.
    void StartMove(const SpaceMapNode& destination);
    // Drops the ship's path; only while it is not moving.
    void Stop();
    // The camera comes back to the ship, ending a tour in progress.
    void CancelTour();
    void Update(float dt);
    void ResetTour();

    const std::shared_ptr<SpacePathFinder>& GetPathFinder() const { return m_pathFinder; }

private:
    void HurryTour();
    // The revealed neighbour of the current node the stick points at best, or null.
    const SpaceMapNode* NeighbourTowards(float x, float y) const;
    void StartTweenToLastStop();

    SpaceWorld& m_world;
    SpaceMapRules& m_rules;
    SpaceNodeInteraction& m_interaction;
    SpaceMapMarks& m_marks;
    std::shared_ptr<SpacePathFinder> m_pathFinder;
    float m_tourTimer = 0.0f;
    bool m_wasTalking = false;
};

} // namespace vek
