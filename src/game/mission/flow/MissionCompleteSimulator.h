#pragma once

#include "game/script/Sequence.h"

#include <functional>
#include <memory>

namespace vek {

class Simulator;
class World;
struct UpdateInfo;
struct UserInput;

// Ends a won mission as the player sees it: the victory plays out, the loot the crew picked up is handed
// out (when there is any), the location's result is stored and the
// summary counts it, the experience menu shows the crew's gain (stored as it opens), and only then is the
// mission complete and its exit confirmed. Main thread only.
class MissionCompleteSimulator
{
public:
    enum class Phase
    {
        kIdle,
        kVictory,
        kLoot,
        kSummary,
        kExperience,
        kDone,
    };

    MissionCompleteSimulator(Simulator& owner, World& world);

    // The mission is won; a second call changes nothing.
    void OnMissionWon();
    void Update(const UpdateInfo& info);
    bool HandleInput(UserInput&) { return false; }

    Phase GetPhase() const { return m_phase; }

private:
    // Hands out the loot taken this mission, then opens the summary; the summary at once without loot.
    void HandOutLoot();
    // Stores a better result and opens the summary.
    void OpenSummary();
    // Opens the experience menu and stores the crew's gain in the same frame.
    void OpenExperience();
    void Finish();
    // A fresh callback that marks the open menu closed.
    std::function<void()> OnMenuClosed();

    Simulator& m_owner;
    World& m_world;
    Phase m_phase = Phase::kIdle;
    SequencePtr m_victory;
    // Set by the open menu's closed callback and acted on in the next update, outside the HUD's own update;
    // shared so that a menu outliving this simulator writes into no freed memory.
    std::shared_ptr<bool> m_menuClosed = std::make_shared<bool>(false);
};

} // namespace vek
