/*
 * Gives each test a simulator that is ready to take input and frames. SetUp builds on the mission
 * fixture's world and session, enters the territory and then shows the map; TearDown takes it down
 * in the opposite order. The helpers drive the simulator by frames and key presses and read back
 * sounds, ship and nodes.
 */
#pragma once

#include "engine/runtime/input/UserInput.h"
#include "engine/runtime/popups/PopupStack.h"
#include "game/session/campaign/Persistent.h"
#include "game/session/game/GameSession.h"
#include "game/space/SpaceActor.h"
#include "game/space/SpaceSimulator.h"
#include "game/space/SpaceWorld.h"
#include "game/space/status/SpaceStatusUI.h"

#include "../menus/mission/MissionFixture.h"

#include <algorithm>
#include <memory>

namespace vek::test {

// A simulator over the mission fixture's world, with the ship entered at the sample territory's home dock,
// the map shown and the available quests presented.
class SpaceSimulatorTest : public MissionFixture
{
protected:
    void SetUp() override
    {
        MissionFixture::SetUp();
        // Popups left by the base set-up are removed, so that the front of the stack is one the
        // test itself caused.
        while (HasPopup())
            RemovePopup(GetPopupStack().front());
        // Presented already, so that no camera tour shows them first.
        for (const auto& quest : m_persistent->Quests.GetAvailableQuests())
            quest->Presentation = 2;
        m_status = std::make_unique<SpaceStatusUI>(&m_menu, *m_world);
        // The simulator is handed the status UI by reference, so it is created after it and
        // destroyed before it.
        m_simulator = std::make_unique<SpaceSimulator>(m_assets, *m_world, *m_status, 0);
        m_simulator->EnterTerritory("outer_rim", kHomeDock);
        m_session->EnterSpaceMap();
    }
    void TearDown() override
    {
        while (HasPopup())
            RemovePopup(GetPopupStack().front());
        m_simulator.reset();
        m_status.reset();
        MissionFixture::TearDown();
    }

    void Frame(float dt = kFrame) { m_simulator->Update(dt); }
    bool Press(const char* action)
    {
        UserInput input = Pressed(action);
        return m_simulator->HandleInput(input);
    }
    long Cues(const char* cue) const
    {
        return std::ranges::count_if(m_session->soundRequests,
                                     [&](const SoundRequest& request) { return request.cue == cue; });
    }
    SpaceActor& Ship() const { return *m_world->GetPlayerShip(); }
    // The name has to be on the loaded map, since the result is dereferenced.
    SpaceMapNode& Named(const char* name) { return *m_session->spaceMap.FindNodeByName(name); }

    std::unique_ptr<SpaceStatusUI> m_status;
    std::unique_ptr<SpaceSimulator> m_simulator;
};

} // namespace vek::test
