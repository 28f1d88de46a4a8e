/*
 * Drives the campaign's quests through the real simulators: starting on request or by themselves,
 * unlocking one another, completing, coming back from a save, and steering the crew, the map
 * console, the pointers and the tutorial hints while active. The fixture swaps the campaign's
 * quest state for one built from the rows below. The tests then emit session events, refresh or
 * run frames, and read the outcome from that state, the session, the world or the HUD. The
 * table-driven tests keep one world for all their cases, so each pass first resets the quests and
 * then applies its own set-up.
 */
#include "engine/foundation/archive/InputArchive.h"
#include "engine/foundation/archive/OutputArchive.h"
#include "engine/runtime/assets/AssetTypeRegistry.h"
#include "engine/runtime/input/InputDevice.h"
#include "engine/runtime/input/UserInput.h"
#include "engine/runtime/system/System.h"
#include "game/definitions/encounters/EncounterDefinition.h"
#include "game/mission/flow/QuestSimulator.h"
#include "game/mission/objects/InteractionSimulator.h"
#include "game/session/campaign/EncounterTrigger.h"
#include "game/session/campaign/QuestState.h"
#include "game/space/SpaceMapAsset.h"
#include "game/space/TerritoryDefinition.h"
#include "game/world/entities/GameObject.h"

#include "../../../support/ArchiveBytes.h"
#include "../../../support/BattleFixture.h"
#include "../../definitions/RowTable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace vek {
namespace {

// Over the sample encounters and objectives: a chain of three that start by themselves, one that keeps the
// crew aboard, one done by waiting, one done by a jump, one that asks for the console, one with a tutorial on
// the space map and one that names nothing.
const char kQuests[] = R"(
<Quest><Name>one</Name><Encounter>scout_wreck</Encounter><AutoStart>true</AutoStart></Quest>
<Quest><Name>two</Name><UnlockedBy>one</UnlockedBy><Encounter>pirate_raid</Encounter><AutoStart>true</AutoStart></Quest>
<Quest><Name>three</Name><UnlockedBy>two</UnlockedBy><Encounter>training_wreck</Encounter><AutoStart>true</AutoStart></Quest>
<Quest><Name>aboard</Name><Encounter>scout_wreck</Encounter><BlocksSpaceMap>true</BlocksSpaceMap>
  <MapConversation>intro</MapConversation><TutorialIndicator>tutorial_aiming</TutorialIndicator></Quest>
<Quest><Name>later_aboard</Name><Encounter>pirate_raid</Encounter><BlocksSpaceMap>true</BlocksSpaceMap></Quest>
<Quest><Name>waiting</Name><Objective>hold_the_line</Objective></Quest>
<Quest><Name>jump</Name><Territory>rim</Territory></Quest>
<Quest><Name>console</Name><HighlightMapConsole>true</HighlightMapConsole></Quest>
<Quest><Name>map_hint</Name><SpaceTutorialIndicator>first_move</SpaceTutorialIndicator></Quest>
<Quest><Name>broken</Name><Encounter>nowhere</Encounter><AutoStart>true</AutoStart></Quest>
)";

class CampaignQuestTest : public test::BattleFixture
{
protected:
    void SetUp() override
    {
        BattleFixture::SetUp();
        // The campaign keeps the test set; the simulators read it from there.
        std::destroy_at(&persistent->Quests);
        // Builds the new state in the storage of the destroyed one, so the campaign's member keeps
        // its address. Between the two calls there is no live object there and nothing may touch
        // it. Only the quests are the test's own; objectives and encounters are the loaded tables,
        // which the names in the rows have to match.
        std::construct_at(&persistent->Quests, m_quests.Table(), MissionObjectiveDefinition::GetTable(),
                          EncounterDefinition::GetTable());
        // Last, so that the simulators are made over the test quests and not over the state
        // destroyed above.
        Build();
    }
    QuestSimulator& Quests() const { return simulator->GetQuestSimulator(); }
    QuestState& States() const { return persistent->Quests; }
    // The result of Find is dereferenced unchecked, so the name must be that of a row above.
    QuestState::StateType& State(const char* name) const { return *States().Find(name); }
    // The number alone is not enough: a quest can be completed while its presentation is still
    // above 0, and one completed without ever being started stays at 0.
    bool Active(const char* name) const { return State(name).Presentation > 0 && !State(name).Completed; }
    // The encounter's location is done, as a won mission leaves it.
    void Win(const char* encounter) const
    {
        // The entry is keyed by the encounter's shared location name, not by the name passed in.
        // Only the flag is set; the quests themselves are left for a refresh to update.
        persistent->Encounters[EncounterDefinition::GetTable().Find(encounter)->sharedLocationName.str()]
            .Completed = true;
    }
    // Starts the quest through the session's request event.
    void Request(const char* name) const { session->questRequestEvent.Emit(name); }

    // A member is constructed before SetUp runs, and this one ahead of the quest table, so lines
    // logged while the rows are read and the states are built are captured too. The test of the
    // broken quest depends on that.
    test::LogCapture log;

private:
    test::RowTable<QuestDefinition> m_quests{"QuestDefinitions", "Quest", kQuests};
};

TEST_F(CampaignQuestTest, AQuestNamingNothingIsLoggedOnceAndNeverStarts)
{
    // Checked before any refresh or request, so the line must stem from the set-up itself.
    EXPECT_TRUE(log.Has({"broken", "nowhere"}));
    Quests().RefreshQuestStates();
    // The row also asks to start by itself, so the refresh above and this request try both ways of
    // starting; neither may move the presentation from 0.
    Request("broken");
    EXPECT_EQ(State("broken").Presentation, 0);
    EXPECT_FALSE(State("broken").Completed);
}

TEST_F(CampaignQuestTest, TheRefreshStartsTheAutoStartQuestsOnceAndCompletesTheDoneOnes)
{
    struct Case
    {
        const char* name;
        // Runs after the reset and before the first refresh of the pass.
        std::function<void()> setUp;
        bool oneDone;
        bool waitingDone;
    };
    const std::vector<Case> cases = {
        {"not yet", [] {}, false, false},
        {"by its encounter", [this] { Win("scout_wreck"); }, true, false},
        {"by its objective",
         [this] {
             Request("waiting");
             // Marked done by hand after the request, which spares the rounds it would take to
             // count it up.
             State("waiting").Objectives.front().State = ObjectiveState::kDone;
         },
         false, true},
        {"an objective not done keeps it", [this] { Request("waiting"); }, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this the win of the second case would carry over: "one" would still be completed
        // in the third, which expects it not to be.
        for (auto& [name, state] : States().States)
            States().ResetQuest(*state);
        persistent->Encounters.clear();
        c.setUp();
        Quests().RefreshQuestStates();
        EXPECT_EQ(State("one").Completed, c.oneDone);
        EXPECT_EQ(State("waiting").Completed, c.waitingDone);
        // "one" starts by itself; "two" only once "one" is done, and "aboard" never by itself.
        EXPECT_EQ(State("one").Presentation, 1);
        // When "one" is done, a single refresh both completes it and starts "two", so an unlock
        // takes effect in the same pass as the completion that caused it.
        EXPECT_EQ(Active("two"), c.oneDone);
        EXPECT_EQ(State("aboard").Presentation, 0);
        const size_t objectives = State("waiting").Objectives.size();
        // A second refresh with nothing new must change nothing: no objective is added again and
        // "one" stays at 1 instead of being started twice.
        Quests().RefreshQuestStates();
        EXPECT_EQ(State("waiting").Objectives.size(), objectives);
        EXPECT_EQ(State("one").Presentation, 1);
    }
}

TEST_F(CampaignQuestTest, AChainOfThreeUnlocksInOrderAcrossASaveAndLoad)
{
    Quests().RefreshQuestStates();
    EXPECT_TRUE(Active("one"));
    EXPECT_FALSE(Active("two"));
    Win("scout_wreck");
    Quests().RefreshQuestStates();
    EXPECT_TRUE(State("one").Completed);
    EXPECT_TRUE(Active("two"));
    // The refresh goes only as far as the wins allow: "two" is active but its raid is not won, so
    // "three" stays locked.
    EXPECT_FALSE(Active("three"));

    const std::vector<uint8_t> saved = test::WrittenBytes([&](OutputArchive& out) { States().Save(out); });
    // Wipes the states after writing them, so that the checks below can pass only on what the load
    // brings back.
    for (auto& [name, state] : States().States)
        States().ResetQuest(*state);
    ASSERT_EQ(test::LoadError(saved, States()), "(no error)");
    EXPECT_TRUE(State("one").Completed);
    // No refresh is asked for after the load, so the progress of "two" has to come out of the
    // saved bytes.
    EXPECT_TRUE(Active("two"));

    Win("pirate_raid");
    Quests().RefreshQuestStates();
    EXPECT_TRUE(State("two").Completed);
    EXPECT_TRUE(Active("three"));
    // Both at once: the chain still completes in order within one refresh.
    Win("training_wreck");
    Quests().RefreshQuestStates();
    EXPECT_TRUE(State("three").Completed);
}

TEST_F(CampaignQuestTest, TheRequestEvent)
{
    struct Case
    {
        const char* name;
        const char* quest;
        std::function<void()> setUp;
        // Expected after the request. -1 marks a quest that has no state, for which the loop must
        // stop before State() is called.
        int32_t presentation;
        bool completed;
        // Whether the request adds to the log. Only the unknown name does; a locked quest is
        // refused silently.
        bool logged;
    };
    // The values are chosen to show that nothing was restarted: the active quest is put at 2,
    // which a fresh start would turn into 1, and the finished one was never started, so it has to
    // stay at 0.
    const std::vector<Case> cases = {
        {"known", "aboard", [] {}, 1, false, false},
        {"unknown", "no_such_quest", [] {}, -1, false, true},
        {"already active", "aboard", [this] { State("aboard").Presentation = 2; }, 2, false, false},
        {"already done", "aboard", [this] { States().CompleteWithPrerequisites("aboard"); }, 0, true, false},
        {"locked", "two", [] {}, 0, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (auto& [name, state] : States().States)
            States().ResetQuest(*state);
        c.setUp();
        // The log keeps growing over the cases, so finding the name in it is not proof enough; the
        // number of lines must have risen as well.
        const size_t lines = log.Lines().size();
        Request(c.quest);
        EXPECT_EQ(log.Lines().size() > lines && log.Contains(c.quest), c.logged);
        if (c.presentation < 0)
            continue;
        EXPECT_EQ(State(c.quest).Presentation, c.presentation);
        EXPECT_EQ(State(c.quest).Completed, c.completed);
    }
    // A started quest's objective is under way; the refresh that follows the start ran too.
    for (auto& [name, state] : States().States)
        States().ResetQuest(*state);
    Request("waiting");
    ASSERT_EQ(State("waiting").Objectives.size(), 1u);
    EXPECT_EQ(State("waiting").Objectives.front().State, ObjectiveState::kActive);
    EXPECT_TRUE(Active("one"));
}

TEST_F(CampaignQuestTest, TheBlockingQuestSendsTheCrewToItsEncounter)
{
    struct Case
    {
        const char* name;
        std::function<void()> setUp;
        const char* trigger; // null: none
    };
    const std::vector<Case> cases = {
        {"none active", [] {}, nullptr},
        {"blocking and not done", [this] { Request("aboard"); }, "scout_wreck"},
        {"the first in table order wins",
         [this] {
             // Requested in the opposite order to the table's, where "aboard" stands before
             // "later_aboard", so the result cannot come from the order of the requests.
             Request("later_aboard");
             Request("aboard");
         },
         "scout_wreck"},
        {"done",
         [this] {
             // The test does not refresh after the win, so StartActiveQuestEncounter has to notice
             // by itself that the encounter is done.
             Request("aboard");
             Win("scout_wreck");
         },
         nullptr},
        {"an encounter under way",
         [this] {
             Request("aboard");
             // A different encounter from the quest's own: being in any mission is enough to hold
             // the quest's back.
             world->CurrentEncounter = EncounterDefinition::GetTable().Find("pirate_raid");
         },
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (auto& [name, state] : States().States)
            States().ResetQuest(*state);
        persistent->Encounters.clear();
        // The world and the session outlive a case. A trigger left by the one before would fail
        // the null check, and a current encounter would keep the next trigger from being made.
        world->CurrentEncounter.reset();
        session->pendingTrigger.reset();
        c.setUp();
        EXPECT_EQ(Quests().StartActiveQuestEncounter(), c.trigger != nullptr);
        if (!c.trigger) {
            EXPECT_EQ(session->pendingTrigger, nullptr);
            continue;
        }
        ASSERT_NE(session->pendingTrigger, nullptr);
        EXPECT_EQ(session->pendingTrigger->encounter, c.trigger);
        // The quest row gives no location, and the trigger carries the encounter's name in both
        // fields.
        EXPECT_EQ(session->pendingTrigger->location, c.trigger);
    }
}

TEST_F(CampaignQuestTest, TheBattleStartOfABlockingQuestGoesStraightToItsEncounter)
{
    Request("aboard");
    simulator->OnBattleStart();
    ASSERT_NE(session->pendingTrigger, nullptr);
    EXPECT_EQ(session->pendingTrigger->encounter, "scout_wreck");
    EXPECT_EQ(world->FindTileMapById(world->PlayerShipId), nullptr) << "no ship of the player's first";
    EXPECT_TRUE(Active("one")) << "the first quests start there";
}

TEST_F(CampaignQuestTest, TheMapConsoleRefusesWhileAQuestKeepsTheCrewAboard)
{
    simulator->GetOrCreatePlayerShip(0.0f);
    GameObject* console = Entities().SpawnGameObject("map_console", {}, true);
    ASSERT_NE(console, nullptr);
    Request("aboard");
    // Drops the sounds requested so far, so that the failure sound can only come from the
    // interaction below.
    session->soundRequests.clear();
    simulator->GetInteractionSimulator().Interact(0, console->Id, 0);
    EXPECT_FALSE(session->IsOnSpaceMap());
    EXPECT_TRUE(std::ranges::any_of(session->soundRequests, [](const SoundRequest& sound) {
        return sound.cue.view() == "interaction_fail";
    }));

    Win("scout_wreck");
    // The refresh turns the win into a completed quest, and with that the same interaction on the
    // same console opens the map.
    Quests().RefreshQuestStates();
    simulator->GetInteractionSimulator().Interact(0, console->Id, 0);
    EXPECT_TRUE(session->IsOnSpaceMap());
}

TEST_F(CampaignQuestTest, AQuestAskingForTheConsolePointsItOut)
{
    GameObject* console = Entities().SpawnGameObject("map_console", {}, true);
    ASSERT_NE(console, nullptr);
    // The simulator must use this very pair, so the test finds the pointer on this console and not
    // just any objective pointer.
    const World::PointerKey key{"objective", console->Id};
    Frame();
    EXPECT_FALSE(world->Pointers.contains(key));
    Request("console");
    EXPECT_TRUE(Quests().IsMapConsoleHighlighted());
    Frame();
    EXPECT_TRUE(world->Pointers.contains(key));
    States().CompleteWithPrerequisites("console");
    // Two frames are allowed for the pointer to go once the quest no longer asks for it.
    Frame();
    Frame();
    EXPECT_FALSE(world->Pointers.contains(key));
}

TEST_F(CampaignQuestTest, AJumpIntoItsTerritoryCompletesAnActiveQuestWithoutEncounter)
{
    RegisterAssetType<SpaceMapAsset>("SpaceMap");
    session->spaceMap.Load("outer_rim", m_assets);
    // The exit sits at the node "rim_gate" and leads into the territory "rim", which is the one
    // the "jump" quest names. The assertion below makes sure that the loaded map really has that
    // node.
    const ExitDestination toRim{const_string_ref("rim_gate"), const_string_ref("rim_arrival"),
                                const_string_ref("rim")};
    session->spaceMap.SetExits(std::span(&toRim, 1));
    ASSERT_NE(session->spaceMap.FindNodeByName("rim_gate"), nullptr);
    // Three visits, each of the first two lacking one condition: here the quest is not active, at
    // "home_dock" it is active but no exit leads to its territory, and only the last has both.
    session->locationVisitedEvent.Emit(const_string_ref("rim_gate"));
    EXPECT_FALSE(State("jump").Completed) << "not started";
    Request("jump");
    session->locationVisitedEvent.Emit(const_string_ref("home_dock"));
    EXPECT_FALSE(State("jump").Completed) << "no exit there";
    session->locationVisitedEvent.Emit(const_string_ref("rim_gate"));
    EXPECT_TRUE(State("jump").Completed);
}

TEST_F(CampaignQuestTest, TheWaitObjectivesOfTheActiveQuestsCountPlayerRounds)
{
    Request("waiting");
    const int32_t target = State("waiting").Objectives.front().Target;
    // With a target of 1, the step of target - 1 below would be 0 and would show no progress at
    // all.
    ASSERT_GT(target, 1);
    // A frame at the present round comes first, so that the rise below falls between two frames.
    // Progress follows the difference in rounds, not the number of frames: a leap of target - 1
    // within one frame counts in full.
    Frame();
    world->RoundNumber += target - 1;
    Frame();
    EXPECT_EQ(State("waiting").Objectives.front().Progress, target - 1);
    EXPECT_FALSE(State("waiting").Completed);
    world->RoundNumber += 1;
    Frame();
    EXPECT_TRUE(State("waiting").Completed);
    // A quest not started counts nothing.
    States().ResetQuest(State("waiting"));
    world->RoundNumber += target;
    Frame();
    EXPECT_EQ(State("waiting").Objectives.front().Progress, 0);
}

TEST_F(CampaignQuestTest, AnActiveQuestsMapTutorialShowsOnlyOnTheSpaceMap)
{
    const auto useDevice = [](int32_t device) {
        UserInput input;
        input.device = device;
        System::OnInput(input);
    };
    useDevice(kInputDeviceMouseAndKeyboard);
    session->SetGameState(GameState::Roaming);
    // The hint the frame leaves up: the tutorial's, or the marker put up before it.
    const auto shownAfterAFrame = [&] {
        // The marker goes up anew before each frame. If no tutorial shows, it is still in front
        // afterwards; if one does, its own action, "walk", is found there. An empty string would
        // mean that the frame left no hint, which no check accepts.
        hud->ShowHintTextWithButtons({"marker"}, "marker", 0, 0, 1.0f);
        Frame();
        return hud->GetHints().empty() ? std::string() : hud->GetHints().front().action;
    };
    session->EnterSpaceMap();
    EXPECT_EQ(shownAfterAFrame(), "marker") << "not started";
    Request("map_hint");
    ASSERT_TRUE(Active("map_hint"));
    EXPECT_EQ(shownAfterAFrame(), "walk");
    EXPECT_EQ(shownAfterAFrame(), "walk") << "kept up while the quest is active";
    session->LeaveSpaceMap();
    EXPECT_EQ(shownAfterAFrame(), "marker") << "not in the battle";
    session->EnterSpaceMap();
    // Only the flag is set and the presentation stays as it was, so it is the completion that
    // hides the tutorial.
    State("map_hint").Completed = true;
    EXPECT_EQ(shownAfterAFrame(), "marker") << "a completed quest shows nothing";
    useDevice(kInputDeviceTouchscreen);
}

} // namespace
} // namespace vek
