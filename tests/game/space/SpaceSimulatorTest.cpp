/*
 * Drives SpaceSimulator through the fixture and checks the effects on world, session and saved
 * state: entering territories, leaving the map, gates, encounters, exits, camera and jumps. An
 * interaction takes effect at once or leaves a pending exit that the next frames carry out. One
 * interaction is accepted per frame, so tests call Frame between two that should both count. Tests
 * that alter shared definitions put the old value back themselves.
 */
#include "SpaceSimulatorFixture.h"

#include "engine/foundation/settings/CheckReleaseError.h"
#include "engine/runtime/popups/BasicPopup.h"
#include "game/definitions/campaign/Constants.h"
#include "game/session/camera/CameraPanController.h"
#include "game/space/SpaceActorDefinition.h"
#include "game/space/TerritoryDefinition.h"
#include "game/space/rules/SpaceMapRules.h"

#include <cmath>
#include <string>
#include <vector>

namespace vek::test {
namespace {

// The answer to the newest popup.
void Answer(int32_t result)
{
    // The newest popup is at the front of the stack. A failed assertion returns from this helper
    // but not from the test that called it.
    const auto popup = std::dynamic_pointer_cast<BasicPopup>(GetPopupStack().front());
    ASSERT_NE(popup, nullptr);
    popup->SetResult(result);
    popup->Close();
}

TEST_F(SpaceSimulatorTest, EnteringPlacesTheShipOnTheNodeFacingItsWayOut)
{
    EXPECT_EQ(m_persistent->Territory, "outer_rim");
    EXPECT_EQ(m_persistent->SpaceMapNode, kHomeDock);
    ASSERT_NE(m_world->GetPlayerShip(), nullptr);
    EXPECT_EQ(Ship().definition->GetName(), Constants::GetDefault().spaceShip);
    EXPECT_EQ(Ship().node, &Node(kHomeDock));
    // The facing is compared with the rules' own answer, so the test holds wherever the map places
    // its nodes.
    EXPECT_EQ(Ship().facing, m_simulator->GetRules().GetExitDirection(Node(kHomeDock)));
    EXPECT_EQ(m_world->camera.position, Node(kHomeDock).position);
    EXPECT_TRUE(Node(kRustyBar).revealed) << "flooded from the start node";

    m_simulator->EnterTerritory("outer_rim", 9999);
    EXPECT_EQ(m_persistent->SpaceMapNode, kHomeDock) << "an id not on the map: the start node";
}

TEST_F(SpaceSimulatorTest, EnteringRaisesTheTerritoryEventAndKeepsTheHighestTerritory)
{
    int entered = 0;
    const ConnectionHandle connection = m_session->territoryEnteredEvent.Connect([&] { ++entered; });
    // This entry goes by node name, the other one by node id; both end in a saved id.
    m_simulator->EnterTerritoryAtNode("rim", "gold_vein");
    EXPECT_EQ(entered, 1);
    EXPECT_EQ(m_persistent->Territory, "rim");
    EXPECT_EQ(m_persistent->SpaceMapNode, Named("gold_vein").id);
    const uint32_t rim = m_persistent->TerritoryIndex;
    EXPECT_EQ(rim, *TerritoryDefinition::GetTable().FindIndex("rim"));
    // Outer_rim has a lower index than rim, so going back must leave the saved index alone. It
    // records the furthest territory reached, while Territory names the current one.
    m_simulator->EnterTerritory("outer_rim", kHomeDock);
    EXPECT_EQ(m_persistent->TerritoryIndex, rim) << "only grows";
}

// The fallbacks are tried in order: the named node, then the territory's start node, then the
// first node of the map. With an unknown territory there is no node at all, and therefore no ship.
TEST_F(SpaceSimulatorTest, ContentFaultsFallBackToAStartNodeOrPlaceNoShip)
{
    m_simulator->EnterTerritoryAtNode("rim", "no_such_node");
    EXPECT_EQ(m_persistent->SpaceMapNode, Named("rim_arrival").id) << "the start node";
    EXPECT_TRUE(m_log.Contains("no_such_node"));

    // The table hands out constant records shared by all tests, so the start node is changed
    // through a cast and restored right after the one call that needs it.
    auto& rim = const_cast<TerritoryDefinition&>(*TerritoryDefinition::GetTable().FindRecord("rim"));
    const const_string_ref start = rim.StartNode;
    rim.StartNode = const_string_ref("nowhere");
    m_simulator->EnterTerritoryAtNode("rim", "no_such_node");
    rim.StartNode = start;
    EXPECT_EQ(m_persistent->SpaceMapNode, m_session->spaceMap.GetNodes().front().id) << "the first node";
    EXPECT_TRUE(m_log.Contains("nowhere"));

    m_simulator->EnterTerritory("no_such_territory", 1);
    EXPECT_TRUE(m_session->spaceMap.GetNodes().empty());
    EXPECT_EQ(m_world->GetPlayerShip(), nullptr);
    // A frame and a key press must both cope with a world that has no ship.
    Frame();
    Press("menu_cancel");
    EXPECT_FALSE(m_session->IsOnSpaceMap()) << "nothing keeps the player on an empty map";
}

TEST_F(SpaceSimulatorTest, AShipWithoutADefinitionIsAReleaseErrorNamingIt)
{
    auto& constants = const_cast<Constants&>(Constants::GetDefault());
    const const_string_ref ship = constants.spaceShip;
    constants.spaceShip = const_string_ref("no_such_ship");
    try {
        m_simulator->EnterTerritory("outer_rim", kHomeDock);
        // ADD_FAILURE records the failure without returning, and the handler below runs on to the
        // end, so the ship's name is restored on both paths.
        ADD_FAILURE() << "no error";
    } catch (const CheckReleaseError& error) {
        EXPECT_NE(std::string(error.what()).find("no_such_ship"), std::string::npos) << error.what();
    }
    constants.spaceShip = ship;
}

TEST_F(SpaceSimulatorTest, CancelLeavesWhileTheCameraFollowsTheShipAndStopsItOtherwise)
{
    Frame();
    Press("menu_cancel");
    EXPECT_FALSE(m_session->IsOnSpaceMap());

    m_session->EnterSpaceMap();
    Frame();
    m_world->freeCamera = true;
    // At 150 units the camera counts as panned away, so cancel brings it to a stop there and does
    // not leave the map.
    m_world->camera.position = Ship().position + fpVector2(150.0f, 0.0f);
    m_world->camera.UpdateTransform();
    Ship().path = {&Node(kRustyBar)};
    Press("menu_cancel");
    EXPECT_TRUE(m_session->IsOnSpaceMap()) << "panned away";
    EXPECT_TRUE(Ship().path.empty()) << "an idle ship's path is dropped";

    // The free camera was switched on above, so this press shows that distance decides too: 60
    // units are near enough to count as following the ship.
    m_world->camera.position = Ship().position + fpVector2(60.0f, 0.0f);
    m_world->camera.UpdateTransform();
    Press("menu_pause");
    EXPECT_FALSE(m_session->IsOnSpaceMap()) << "within 100 units";
}

TEST_F(SpaceSimulatorTest, AGateOpensOnlyWithEnoughReputationAndStaysOpen)
{
    SpaceMapNode& gate = Node(kDerelict);
    ASSERT_TRUE(gate.gateLocked);
    // With 5 required, 4 fails and 5 opens the gate: the reputation has to reach the figure, not
    // exceed it.
    gate.requiredReputation = 5;
    m_session->reputation[0] = 4;
    m_simulator->InteractWithNode(gate);
    EXPECT_EQ(Cues("interaction_fail"), 1);
    EXPECT_TRUE(gate.gateLocked);

    // Without this frame the second interaction would be ignored, as one has already run.
    Frame();
    m_session->reputation[0] = 5;
    m_simulator->InteractWithNode(gate);
    EXPECT_FALSE(gate.gateLocked);
    EXPECT_EQ(Cues("show_pointer"), 1);
    // The opened gate is saved by node id under its territory. That record outlasts the map, whose
    // nodes are made anew on each load.
    EXPECT_EQ(m_persistent->UnlockedNodes["outer_rim"], std::vector<uint32_t>{uint32_t(kDerelict)});
    EXPECT_TRUE(gate.revealed);

    // The map loads again, with the gate's own figure.
    m_simulator->EnterTerritory("outer_rim", kHomeDock);
    EXPECT_FALSE(Node(kDerelict).gateLocked);
}

TEST_F(SpaceSimulatorTest, ALockedGateThatLeadsOutIsTakenAsItsExit)
{
    SpaceMapNode& gate = Node(kDerelict);
    // The reputation of 0 would fail at the gate, so no fail sound means that the exit is looked
    // at before the lock.
    MakeExit("derelict");
    m_session->reputation[0] = 0;
    m_simulator->InteractWithNode(gate);
    EXPECT_EQ(Cues("interaction_fail"), 0);
    EXPECT_EQ(m_simulator->GetPendingExitNode(), kDerelict);
    EXPECT_TRUE(gate.gateLocked);
}

TEST_F(SpaceSimulatorTest, TwoInteractionsInOneFrameRunOnce)
{
    m_session->reputation[0] = 0;
    m_simulator->InteractWithNode(Node(kDerelict));
    m_simulator->InteractWithNode(Node(kDerelict));
    EXPECT_EQ(Cues("interaction_fail"), 1);
    // The frame makes the simulator accept interactions again.
    Frame();
    m_simulator->InteractWithNode(Node(kDerelict));
    EXPECT_EQ(Cues("interaction_fail"), 2);
}

TEST_F(SpaceSimulatorTest, NoInteractionDuringATour)
{
    // A tour blocks in two states: while targets remain, and while it is pending. The targets are
    // cleared before the second try so that the pending flag alone has to block it. The pirate den
    // has an encounter, so an accepted interaction would leave a trigger.
    m_world->cameraTargets = {fpVector2(10.0f, 10.0f)};
    m_simulator->InteractWithNode(Node(kPirateDen));
    m_world->cameraTargets.clear();
    m_world->tourPending = true;
    m_simulator->InteractWithNode(Node(kPirateDen));
    EXPECT_EQ(m_session->pendingTrigger, nullptr);
}

TEST_F(SpaceSimulatorTest, AnEncounterIsRequestedWithItsNodeUnlessItHasNoDefinition)
{
    m_simulator->InteractWithNode(Node(kPirateDen));
    ASSERT_NE(m_session->pendingTrigger, nullptr);
    EXPECT_EQ(*m_session->pendingTrigger, EncounterTrigger("pirate_raid", "pirate_den"));

    // Both the old trigger and the one-per-frame block have to go first, or the null below would
    // prove nothing about the unknown encounter.
    m_session->pendingTrigger.reset();
    Frame();
    // The name is set on the loaded node because a load would already have emptied an encounter
    // without a definition.
    Node(kPirateDen).encounter = "no_such_encounter";
    m_simulator->InteractWithNode(Node(kPirateDen));
    EXPECT_EQ(m_session->pendingTrigger, nullptr);
    EXPECT_TRUE(m_log.Contains("no_such_encounter"));
}

TEST_F(SpaceSimulatorTest, AnExitThatResetsProgressLeavesTheMapAndAsksForANewGamePlus)
{
    // The final true marks the exit as one that resets progress.
    const ExitDestination exit{const_string_ref("cold_moon"), const_string_ref("home_dock"),
                               const_string_ref("outer_rim"), true};
    m_session->spaceMap.SetExits(std::span(&exit, 1));
    int visited = 0, accepted = 0;
    const ConnectionHandle a = m_session->locationVisitedEvent.Connect([&](const_string_ref) { ++visited; });
    const ConnectionHandle b = m_session->newGamePlusAcceptedEvent.Connect([&] { ++accepted; });
    m_simulator->InteractWithNode(Named("cold_moon"));
    EXPECT_EQ(visited, 0) << "no visit for the end of the campaign";
    // The interaction just leaves the exit pending; this frame carries it out by leaving the map
    // and opening the popup.
    Frame();
    EXPECT_EQ(m_world->jumpState, 0) << "no jump";
    EXPECT_FALSE(m_session->IsOnSpaceMap());
    EXPECT_EQ(m_simulator->GetPendingExitNode(), -1);
    ASSERT_TRUE(HasPopup());
    const auto popup = std::dynamic_pointer_cast<BasicPopup>(GetPopupStack().front());
    EXPECT_EQ(popup->GetTitle(), "The edge of space");
    // Result 0 declines and 1 accepts. Declining does not bring the map back, so it is entered
    // again below before the second try.
    Answer(0);
    EXPECT_EQ(accepted, 0);

    m_session->EnterSpaceMap();
    m_simulator->InteractWithNode(Named("cold_moon"));
    Frame();
    Answer(1);
    EXPECT_EQ(accepted, 1);
}

TEST_F(SpaceSimulatorTest, TheZoomResetTogglesBetweenTheNearestZoomAndOne)
{
    ASSERT_FLOAT_EQ(m_simulator->GetZoomMin(), 0.5f);
    Camera2D& camera = m_world->camera;
    ASSERT_FLOAT_EQ(camera.requestedZoom, 1.0f);
    Press("camera_zoom_reset");
    // The first press goes to the lower end of the range, 0.5, and the second back to 1.
    EXPECT_FLOAT_EQ(camera.requestedZoom, 0.5f);
    Press("camera_zoom_reset");
    EXPECT_FLOAT_EQ(camera.requestedZoom, 1.0f);

    // The view eases towards it: 1 - 0.0001^dt of the way each frame.
    Press("camera_zoom_reset");
    Frame(0.25f);
    // After a quarter second 0.0001^0.25 = 0.1 of the way is left, so the zoom has covered 0.9 of
    // the 0.5 between 1 and 0.5 and stands at 0.55.
    EXPECT_NEAR(camera.zoom, 1.0f - 0.5f * (1.0f - std::pow(0.0001f, 0.25f)), 1e-5f);
}

TEST_F(SpaceSimulatorTest, TheWheelAndTheHeldActionsZoomWithinTheRange)
{
    Camera2D& camera = m_world->camera;
    UserInput wheel;
    wheel.pointer.wheel = 2.0f;
    m_simulator->HandleInput(wheel);
    // From zoom 1 the wheel adds 2 x 1^1.5 x 0.1 = 0.2.
    EXPECT_FLOAT_EQ(camera.requestedZoom, 1.2f) << "wheel x zoom^1.5 x 0.1";
    // The action is held for far more inputs than the range needs, so the zoom has to stop at its
    // upper end.
    for (int i = 0; i < 1000; ++i) {
        UserInput held;
        held.GetAction("camera_zoom_in").flags = kActionDown;
        m_simulator->HandleInput(held);
    }
    EXPECT_FLOAT_EQ(camera.requestedZoom, m_simulator->GetZoomMax());
    UserInput out;
    out.GetAction("camera_zoom_out").flags = kActionDown;
    m_simulator->HandleInput(out);
    // A held action moves by a fixed step, unlike the wheel, whose step grows with the zoom.
    EXPECT_FLOAT_EQ(camera.requestedZoom, m_simulator->GetZoomMax() - SpaceSimulator::kZoomStep);
}

TEST_F(SpaceSimulatorTest, TheCameraFollowsTheShipUnlessFreed)
{
    m_world->camera.position = Ship().position + fpVector2(0.0f, 200.0f);
    m_world->camera.UpdateTransform();
    Frame(0.5f);
    // The share of the distance left after dt is 0.002^dt. For half a second that is about 0.0447,
    // so some 8.9 of the 200 units remain.
    const float left = 200.0f * std::pow(0.002f, 0.5f);
    EXPECT_NEAR(m_world->camera.position.y - Ship().position.y, left, 0.5f);
    m_world->freeCamera = true;
    const fpVector2 freed = m_world->camera.position;
    Frame(0.5f);
    EXPECT_EQ(m_world->camera.position, freed);
}

TEST_F(SpaceSimulatorTest, NothingRunsWhileTheMapIsNotShown)
{
    m_session->LeaveSpaceMap();
    m_session->reputation[0] = 0;
    m_simulator->InteractWithNode(Node(kDerelict));
    // The camera is moved away from the ship and the new position noted. A frame that ran would
    // pull it back.
    const fpVector2 camera = m_world->camera.position += fpVector2(300.0f, 0.0f);
    Frame();
    EXPECT_EQ(m_world->camera.position, camera);
    // The first interaction played its sound even with the map hidden. The second stays silent
    // because no frame has run to accept it, so the count remains 1.
    m_simulator->InteractWithNode(Node(kDerelict));
    EXPECT_EQ(Cues("interaction_fail"), 1) << "the frame did not run";
}

// One frame of a jump at dt 1/60.
struct JumpFrame
{
    // 0 means no jump, 1 leaving and 2 arriving.
    int32_t state;
    // Rises while leaving, falls while arriving and is 0 without a jump.
    float progress;
    std::string territory;
};

TEST_F(SpaceSimulatorTest, AnExitJumpsToItsTerritoryInTwoHalves)
{
    m_simulator->EnterTerritory("outer_rim", Named("rim_gate").id);
    int entered = 0;
    std::vector<std::string> visited;
    const ConnectionHandle a = m_session->territoryEnteredEvent.Connect([&] { ++entered; });
    const ConnectionHandle b = m_session->locationVisitedEvent.Connect(
        [&](const_string_ref name) { visited.push_back(name.str()); });
    // Entering may have requested sounds of its own; clearing them leaves the count below to the
    // jump.
    m_session->soundRequests.clear();
    m_simulator->InteractWithNode(Named("rim_gate"));
    // The visit is reported by the interaction itself, before any frame of the jump.
    EXPECT_EQ(visited, std::vector<std::string>{"rim_gate"});

    std::vector<JumpFrame> frames;
    // The two halves take about 72 frames, so 120 leave time to see the jump end.
    for (int i = 0; i < 120; ++i) {
        Frame();
        frames.push_back({m_world->jumpState, m_world->GetJumpProgress(), m_persistent->Territory});
    }
    EXPECT_EQ(Cues("ship_move"), 1);
    EXPECT_EQ(entered, 1);
    // Leaving for 36 frames, arriving for 36.
    const auto leaving = std::ranges::count_if(frames, [](const JumpFrame& f) { return f.state == 1; });
    const auto arriving = std::ranges::count_if(frames, [](const JumpFrame& f) { return f.state == 2; });
    // 36 frames at 1/60 are 0.6 seconds. One frame either way is allowed for rounding in the
    // summed time.
    EXPECT_NEAR(leaving, 36, 1);
    EXPECT_NEAR(arriving, 36, 1);
    const auto firstArriving = std::ranges::find_if(frames, [](const JumpFrame& f) { return f.state == 2; });
    ASSERT_NE(firstArriving, frames.end());
    for (auto frame = frames.begin(); frame != frames.end(); ++frame) {
        SCOPED_TRACE(frame - frames.begin());
        // The territory changes in the very frame that first shows the arriving state, so no frame
        // pairs the new state with the old territory.
        EXPECT_EQ(frame->territory, frame < firstArriving ? "outer_rim" : "rim");
        // The first frame has no predecessor to compare with.
        if (frame == frames.begin())
            continue;
        // Progress is compared within one half, because its direction turns where the halves meet.
        if (frame->state == 1 && frame[-1].state == 1)
            EXPECT_GE(frame->progress, frame[-1].progress);
        if (frame->state == 2 && frame[-1].state == 2)
            EXPECT_LE(frame->progress, frame[-1].progress);
    }
    EXPECT_EQ(frames.back().state, 0);
    EXPECT_EQ(frames.back().progress, 0.0f);
    // The pending exit is cleared by the end, so the jump does not start again.
    EXPECT_EQ(m_simulator->GetPendingExitNode(), -1);
    EXPECT_EQ(m_persistent->SpaceMapNode, Named("rim_arrival").id);
    EXPECT_EQ(Ship().facing, m_simulator->GetRules().GetExitDirection(Named("rim_arrival")));
    EXPECT_EQ(Ship().jumpOffset, fpVector2()) << "arrived";
}

TEST_F(SpaceSimulatorTest, TheBriefingsButtonsLeaveAndInteract)
{
    // Accept acts on the saved node, so changing it is enough and the ship need not move.
    m_persistent->SpaceMapNode = kPirateDen;
    m_status->onAccept();
    ASSERT_NE(m_session->pendingTrigger, nullptr);
    // One target is enough to count as a tour, even at the origin.
    m_world->cameraTargets = {fpVector2()};
    m_status->onCancel();
    EXPECT_TRUE(m_session->IsOnSpaceMap()) << "not during a tour";
    m_world->cameraTargets.clear();
    m_status->onCancel();
    EXPECT_FALSE(m_session->IsOnSpaceMap());
}

TEST_F(SpaceSimulatorTest, EnteringTheMapPutsTheShipBackOnItsNodeAndDropsTheMapsRequest)
{
    m_session->LeaveSpaceMap();
    // Position, path, tween and trigger are all left in a disturbed state while the map is hidden,
    // and entering it has to reset each of them.
    Ship().position = fpVector2(900.0f, 900.0f);
    Ship().path = {&Node(kRustyBar)};
    m_world->tween.active = true;
    m_session->pendingTrigger = std::make_shared<EncounterTrigger>("pirate_raid", "pirate_den");
    m_session->EnterSpaceMap();
    EXPECT_EQ(Ship().position, Node(kHomeDock).position);
    EXPECT_TRUE(Ship().path.empty());
    EXPECT_FALSE(m_world->tween.active);
    EXPECT_EQ(m_session->pendingTrigger, nullptr);
    EXPECT_EQ(m_world->camera.position, Ship().position);
    EXPECT_FALSE(m_world->tourPending);

    m_session->LeaveSpaceMap();
    // Entering reads the saved node again. A bar there makes a tour pending, while the home dock
    // above did not.
    m_persistent->SpaceMapNode = kRustyBar;
    m_session->EnterSpaceMap();
    EXPECT_TRUE(m_world->tourPending) << "a bar";
}

} // namespace
} // namespace vek::test
