/*
 * Drives a real space game over a campaign session and checks where the ship stands, what a saved
 * record restores, how far the screen fades during a jump and when drawing and input are active.
 * The fixture builds the game from shared components and the session, then enters the territory
 * named in the campaign, so a test starts with a loaded map. The campaign, session and world are
 * shared state: tests change them directly and then query the game. Save tests write the game to
 * bytes, destroy it, and load the bytes into a second game over a new session whose map is already
 * loaded.
 */
#include "game/space/SpaceGame.h"

#include "engine/foundation/math/Random.h"
#include "engine/runtime/assets/AssetTypeRegistry.h"
#include "engine/runtime/input/UserInput.h"
#include "engine/runtime/system/UpdateInfo.h"
#include "game/session/campaign/Persistent.h"
#include "game/session/game/GameSession.h"
#include "game/space/SpaceActor.h"
#include "game/space/SpaceMapAsset.h"
#include "game/space/SpaceMenu.h"
#include "game/space/SpaceSimulator.h"
#include "game/space/SpaceWorld.h"
#include "game/space/status/SpaceStatusUI.h"

#include "../../support/ArchiveBytes.h"
#include "../../support/RecordingDraw.h"
#include "../menus/crew/CrewFixture.h"

#include <cmath>
#include <memory>
#include <stdexcept>
#include <string>

namespace vek::test {
namespace {

// A space game over a fresh campaign in the sample territory, entered at its start node.
class SpaceGameTest : public CrewFixture
{
protected:
    void SetUp() override
    {
        CrewFixture::SetUp();
        // The map's effects draw from it.
        Random::InitGlobal(7);
        RegisterAssetType<SpaceMapAsset>("SpaceMap");
        // EnterTerritory takes the territory from the campaign, so the name has to be set before
        // that call.
        m_persistent->Territory = "outer_rim";
        m_space = std::make_unique<SpaceGame>(m_components, *m_session);
        m_space->EnterTerritory();
    }
    void TearDown() override
    {
        // The game refers to the session and components of the base fixture, so it goes before
        // they are torn down.
        m_space.reset();
        Random::ShutdownGlobal();
        CrewFixture::TearDown();
    }

    // The name must exist in the loaded map, since the result of the search is dereferenced
    // unchecked.
    const SpaceMapNode& Named(const char* name) const { return *m_session->spaceMap.FindNodeByName(name); }
    size_t DrawCount()
    {
        RecordingDraw draw;
        m_space->Draw(draw.context);
        // Closes the quad batch first, so that the device's list holds its draws when they are
        // counted.
        draw.quads.End();
        return draw.device.GetDraws().size();
    }

    std::unique_ptr<SpaceGame> m_space;
};

TEST_F(SpaceGameTest, ANewCampaignsShipStandsOnTheStartNode)
{
    const SpaceMapNode& home = Named("home_dock");
    EXPECT_EQ(m_persistent->SpaceMapNode, home.id);
    EXPECT_EQ(m_space->GetPlayerShipPosition(), home.position);
    const fpRect view = m_space->GetViewRect();
    EXPECT_EQ(view, m_space->GetWorld().camera.visibleRect);
}

TEST_F(SpaceGameTest, WithoutAnAssetHandlerItRefusesToBuild)
{
    SystemComponents none;
    EXPECT_THROW(SpaceGame(none, *m_session), std::invalid_argument);
}

TEST_F(SpaceGameTest, AMapWithoutNodesHasNoShipAtTheOrigin)
{
    // Entering a territory that has no map must not throw. The world is left without a ship, and
    // its position falls back to the zero vector.
    m_persistent->Territory = "no_such_territory";
    m_space->EnterTerritory();
    EXPECT_EQ(m_space->GetWorld().GetPlayerShip(), nullptr);
    EXPECT_EQ(m_space->GetPlayerShipPosition(), fpVector2());
    EXPECT_FALSE(m_space->IsCurrentNodeQuestEncounter());
}

TEST_F(SpaceGameTest, SavingAndLoadingKeepsTheShipItsNodeAndAnOpenedGate)
{
    // Puts the ship on a node other than the start node, so a load that merely entered the
    // territory afresh would fail the checks below.
    m_space->GetSimulator().EnterTerritory("outer_rim", Named("pirate_den").id);
    m_session->EnterSpaceMap();
    SpaceMapNode& gate = *m_session->spaceMap.FindNodeByName("derelict");
    // Exactly the required value, which shows that the gate opens on equality.
    m_session->reputation[0] = gate.requiredReputation;
    m_space->GetSimulator().InteractWithNode(gate);
    ASSERT_FALSE(gate.gateLocked);
    // Copied out because the ship is destroyed with the game before the comparison.
    const uint32_t shipId = m_space->GetWorld().GetPlayerShip()->id;
    const Bytes saved = WrittenBytes([&](OutputArchive& out) { m_space->Save(out); });
    m_space.reset();

    // The session's own record comes first and loads the territory's map.
    GameSession session(m_persistent);
    session.ApplyTerritoryToSpaceState(m_assets);
    SpaceGame loaded(m_components, session);
    ASSERT_EQ(LoadError(saved, loaded), "(no error)");
    const SpaceActor* ship = loaded.GetWorld().GetPlayerShip();
    ASSERT_NE(ship, nullptr);
    EXPECT_EQ(ship->id, shipId);
    ASSERT_NE(ship->node, nullptr);
    EXPECT_EQ(ship->node->name, "pirate_den");
    EXPECT_EQ(loaded.GetPlayerShipPosition(), session.spaceMap.FindNodeByName("pirate_den")->position);
    EXPECT_FALSE(session.spaceMap.FindNodeByName("derelict")->gateLocked);
}

// A campaign saved as a mission began holds its encounter request in the session's record, which is read
// before this one: loading the map must leave it for the mission flow.
TEST_F(SpaceGameTest, LoadingKeepsTheEncounterRequestTheSessionRead)
{
    m_space->GetSimulator().EnterTerritory("outer_rim", Named("home_dock").id);
    const Bytes saved = WrittenBytes([&](OutputArchive& out) { m_space->Save(out); });
    m_space.reset();

    GameSession session(m_persistent);
    session.ApplyTerritoryToSpaceState(m_assets);
    session.pendingTrigger = std::make_shared<EncounterTrigger>("scout_wreck", "wreck_drift");
    session.pendingTrigger->transitionStarted = true;
    // A second owner keeps the request alive, so the final check compares identity: an equal but
    // newly made request would fail too.
    const std::shared_ptr<EncounterTrigger> request = session.pendingTrigger;
    SpaceGame loaded(m_components, session);
    ASSERT_EQ(LoadError(saved, loaded), "(no error)");
    EXPECT_EQ(session.pendingTrigger, request);
}

TEST_F(SpaceGameTest, ACorruptRecordFailsTheLoad)
{
    const Bytes saved = WrittenBytes([&](OutputArchive& out) { m_space->Save(out); });
    // Tries each proper prefix, from no bytes to all but the last. The full length is left out
    // because it is a valid record. All attempts load into the same game, so each follows a failed
    // one.
    for (size_t size = 0; size < saved.size(); ++size) {
        SCOPED_TRACE(size);
        EXPECT_NE(LoadError(Bytes(saved.begin(), saved.begin() + long(size)), *m_space), "(no error)");
    }
}

TEST_F(SpaceGameTest, TheCurrentNodeIsAQuestEncounterWhenAnAvailableQuestNamesIt)
{
    // Moves only the campaign's node, not the ship, because the query goes by the campaign.
    m_persistent->SpaceMapNode = Named("pirate_den").id;
    EXPECT_FALSE(m_space->IsCurrentNodeQuestEncounter()) << "its quest waits for two others";
    m_persistent->Quests.CompleteWithPrerequisites("salvage_run");
    EXPECT_TRUE(m_space->IsCurrentNodeQuestEncounter());
    m_persistent->SpaceMapNode = Named("home_dock").id;
    EXPECT_FALSE(m_space->IsCurrentNodeQuestEncounter());
}

TEST_F(SpaceGameTest, TheJumpsBlackIsFullBeforeTheShipHasLeftAndClearsOnArrival)
{
    SpaceWorld& world = m_space->GetWorld();
    struct Case
    {
        int32_t state;
        float progress;
        float fade;
    };
    // The fade is 1.1 times the progress, capped at 1: 0.5 gives 0.55, 1 / 1.1 just reaches 1, and
    // 0.95 would give 1.045 but stays at 1.
    for (const Case& c :
         {Case{1, 0.0f, 0.0f}, Case{1, 0.5f, 0.55f}, Case{1, 1.0f / 1.1f, 1.0f}, Case{1, 0.95f, 1.0f},
          Case{2, 1.0f, 1.0f}, Case{2, 0.5f, 0.55f}, Case{2, 0.0f, 0.0f}, Case{0, 0.0f, 0.0f}}) {
        SCOPED_TRACE(::testing::Message() << c.state << " at " << c.progress);
        // Leaving, progress = (1 - t)^3; arriving, t^3; t = timer / duration.
        const float t = c.state == 1 ? 1.0f - std::cbrt(c.progress) : std::cbrt(c.progress);
        // The timer runs down, so t is the share of time left. Leaving at progress 0.5 gives t = 1
        // - 0.794 = 0.206 and a timer of about 0.124; arriving at 0.5 gives t = 0.794 and about
        // 0.476.
        world.jumpState = c.state;
        world.jumpDuration = 0.6f;
        world.jumpTimer = 0.6f * t;
        EXPECT_NEAR(m_space->GetJumpFade(), c.fade, 1e-5f);
    }
    world.jumpState = 0;
}

TEST_F(SpaceGameTest, APendingRequestHidesTheStatusScreenButNotTheMap)
{
    m_session->EnterSpaceMap();
    for (int i = 0; i < 30; ++i)
        m_space->Update(kFrame);
    // Draws the status screen alone to prove that it adds draws; otherwise the smaller count
    // expected below would mean nothing.
    RecordingDraw status;
    m_space->GetStatusUI().Draw(status.context);
    status.quads.End();
    ASSERT_GT(status.device.GetDraws().size(), 0u) << "the briefing draws";

    const size_t shown = DrawCount();
    m_session->pendingTrigger = std::make_shared<EncounterTrigger>("pirate_raid", "pirate_den");
    const size_t hidden = DrawCount();
    EXPECT_GT(hidden, 0u) << "the map";
    EXPECT_LT(hidden, shown);
}

TEST_F(SpaceGameTest, TheSpaceMenuActsOnlyOnTheMapAndThenTakesEveryInput)
{
    SpaceMenu menu(&m_menu, *m_session, *m_space);
    UserInput tap = TapAt(fpRect(100.0f, 100.0f, 1.0f, 1.0f));
    EXPECT_FALSE(menu.HandleInput(tap));
    SpaceWorld& world = m_space->GetWorld();
    // Displaces the camera from the ship, so that any update of the map would show as movement.
    world.camera.position += fpVector2(400.0f, 0.0f);
    const fpVector2 away = world.camera.position;
    UpdateInfo info;
    info.dt = kFrame;
    menu.Update(info);
    EXPECT_EQ(world.camera.position, away) << "the map does not run";
    RecordingDraw off;
    menu.Draw(off.context);
    off.quads.End();
    off.primitives.End();
    EXPECT_TRUE(off.device.GetDraws().empty());

    m_session->EnterSpaceMap();
    // Displaced again, so the check starts from a known position whatever entering the map did to
    // the camera.
    world.camera.position = away;
    // Even an input with no touch in it counts as handled while the map is active.
    UserInput nothing;
    EXPECT_TRUE(menu.HandleInput(nothing));
    menu.Update(info);
    EXPECT_NE(world.camera.position, away) << "the camera follows the ship";
    RecordingDraw on;
    menu.Draw(on.context);
    on.quads.End();
    EXPECT_FALSE(on.device.GetDraws().empty());
}

} // namespace
} // namespace vek::test
