/*
 * Builds whole games and drives them by engine time through Make, Frame and HandleInput, then
 * judges them by what they leave behind: the log of their parts, the simulator's trace, the
 * campaign record and the bytes of the save file. Settings such as Game.LoadSaveGame, the user's
 * files and the folders of FileHandler act during construction, so a test arranges them before
 * Make. A test that loads back its own save resets the first game and swaps in an empty record, so
 * that the values must come from the file. The time given to Frame moves the autosave's clock,
 * while played time grows by kFrameTime times the session's timeScale.
 */
#include "engine/foundation/math/Random.h"
#include "engine/foundation/settings/CheckReleaseError.h"
#include "engine/runtime/assets/AssetLoadError.h"
#include "engine/runtime/input/UserInput.h"
#include "game/battle/Simulator.h"
#include "game/battle/physics/PhysicsSimulator.h"
#include "game/definitions/actors/ActorDefinition.h"
#include "game/definitions/encounters/EncounterDefinition.h"
#include "game/hud/UserInterface.h"
#include "game/mission/entities/EntitySimulator.h"
#include "game/mission/flow/EncounterSimulator.h"
#include "game/script/Sequence.h"
#include "game/space/SpaceGame.h"
#include "game/visual/Visualizer.h"
#include "game/world/EntityList.h"
#include "game/world/World.h"
#include "game/world/entities/Actor.h"
#include "game/world/entities/Ladder.h"
#include "game/world/levels/Tileset.h"

#include "../../../support/ArchiveBytes.h"
#include "../../../support/GridTileMap.h"
#include "../GameFixture.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>

namespace vek {
namespace {

using test::kFrameTime;
using test::kSaveName;

class GameTest : public test::GameFixture
{
};

// How often the battle owner took a step of its trace.
int Count(const std::vector<std::string>& steps, const char* step)
{
    // std::count gives a signed type wider than int on common platforms; the cast lets the result
    // be compared with the int columns of the case tables.
    return int(std::count(steps.begin(), steps.end(), step));
}

// The log of one complete construction, in order. It is compared as a whole and also serves as the
// start of the log after deletion, so a part added to the game changes both checks.
const std::vector<std::string> kMadeParts = {"made session",        "made world",      "made space game",
                                             "made tile sets",      "made visualizer", "made ambient loops",
                                             "made user interface", "made simulator",  "made characters"};

TEST_F(GameTest, PartsAreMadeInOrderAndDeletedInTheirOwnOrder)
{
    Make();
    EXPECT_EQ(PartLog(), kMadeParts);
    const std::vector<std::string> tilesets = {
        "Tilesets/drifter.xml",          "Tilesets/drifter_midground.xml",
        "Tilesets/voltan.xml",           "Tilesets/voltan_midground.xml",
        "Tilesets/bar_midground.xml",    "Tilesets/bar.xml",
        "Tilesets/junker_midground.xml", "Tilesets/junker.xml",
        "Tilesets/regent_midground.xml", "Tilesets/regent.xml"};
    // The equal size together with one hit per name below proves that the map holds exactly these
    // ten sets and no further one.
    EXPECT_EQ(game->GetWorld().Tilesets.size(), tilesets.size());
    for (const std::string& name : tilesets) {
        ASSERT_EQ(game->GetWorld().Tilesets.count(name), 1u) << name;
        EXPECT_EQ(game->GetWorld().Tilesets.at(name)->GetPath(), name);
    }
    EXPECT_NE(game->GetWorld().Characters, nullptr);

    game.reset();
    // The log runs on across the deletion, so the expectation starts with the nine construction
    // entries and appends the deletions to them.
    std::vector<std::string> expected = kMadeParts;
    // Eight deletions follow nine constructions, as the tile sets log none of their own. The order
    // is no plain reversal: the characters are made last but go fifth, and the world goes before
    // the space game although it was made first.
    for (const char* part : {"simulator", "ambient loops", "visualizer", "user interface", "characters",
                             "world", "space game", "session"})
        expected.push_back(std::string("deleting ") + part);
    EXPECT_EQ(PartLog(), expected);
    // The one reference left is the fixture's own, so nothing of the deleted game still holds the
    // record.
    EXPECT_EQ(persistent.use_count(), 1) << "the session let go of the campaign";
}

TEST_F(GameTest, AThrowHalfWayDeletesWhatWasMadeInReverse)
{
    // A bundle whose second tile set is missing: the construction throws at the tile sets.
    test::TempFolder bundle;
    std::filesystem::create_directories(bundle / "Tilesets");
    std::filesystem::copy_file(std::string(VEK_BUNDLE_DIR) + "/Tilesets/drifter.xml",
                               bundle / "Tilesets/drifter.xml");
    // FileHandler has to point at the reduced bundle before Make, since the tile sets are read
    // during construction.
    FileHandler::Init(bundle.Path().string(), m_user / "user");
    FileHandler::ScanBundle();

    EXPECT_THROW(Make(), CheckReleaseError);
    // There is no "made tile sets" entry, because the throw comes before that step completes. The
    // three finished parts go in exact reverse, here the space game before the world, unlike in
    // the deletion of a complete game.
    EXPECT_EQ(PartLog(),
              (std::vector<std::string>{"made session", "made world", "made space game",
                                        "deleting space game", "deleting world", "deleting session"}));
    // The unwinding has to release the session's share of the record as well, although no finished
    // game ever existed.
    EXPECT_EQ(persistent.use_count(), 1);
}

TEST_F(GameTest, ANewCampaignIsWrittenDuringConstruction)
{
    Make();
    const std::vector<uint8_t> bytes = test::UserFile(kSaveName);
    ASSERT_FALSE(bytes.empty()) << "written before any frame";
    // Read fills this in. Starting from zero shows that the format version below came from the
    // file's header.
    uint32_t version = 0;
    const std::shared_ptr<InputArchive> in = SaveFile::Read(kSaveName, version);
    EXPECT_EQ(version, SaveFile::kFormatVersion);
    // A separate record takes the file's contents, so the running game's own record is not touched
    // by the check.
    Persistent read;
    read.Load(*in);
    EXPECT_EQ(read.Difficulty, "Regular");
    EXPECT_FALSE(game->HasLoadFailed());
}

TEST_F(GameTest, TheDebugEncounterSettingIsTakenAsTheFirstEncounter)
{
    SettingsHandler& settings = *SettingsHandler::Instance();
    Make();
    // The baseline: with the setting left alone, a new game has no encounter waiting.
    EXPECT_EQ(game->GetSession().pendingTrigger, nullptr);
    game.reset();
    settings.Set("Debug.SetEncounter", Variant("ambush_bay"));
    Make();
    const std::shared_ptr<EncounterTrigger> trigger = game->GetSession().pendingTrigger;
    ASSERT_NE(trigger, nullptr);
    // Compared by value, as the game makes its own trigger object from the setting's text.
    EXPECT_EQ(*trigger, EncounterTrigger("ambush_bay", ""));
    EXPECT_FALSE(trigger->restart);
    EXPECT_FALSE(trigger->transitionStarted);
    // The game empties the setting when it takes it, so a game made later does not begin with the
    // same encounter again.
    EXPECT_EQ(settings.GetString("Debug.SetEncounter"), "") << "taken";
}

// What one frame runs, by what holds the battle.
TEST_F(GameTest, WhatAFrameRunsByWhatHoldsTheBattle)
{
    struct Case
    {
        const char* name;
        std::function<void(Game&)> arrange;
        // Counted by the "DebugTools" entries in the simulator's trace, one for each update.
        int simulatorUpdates;
        // The physics update of the frame, alone while a modal menu holds the battle.
        int physicsSteps;
        // Used as a yes or no: the checks ask whether it is above zero and then look for the
        // traces of an update, not for a number of calls.
        int visualizerUpdates;
        float visualizerFrameTime;
        // Of the play time and of the session time.
        float played;
        // Differs from the played time in two rows: under a modal menu and while an encounter
        // loads, the session's clock goes on though no play time is counted.
        float sessionTime;
        bool soundsPlayed;
        bool hudUpdated;
    };
    // What a frame is worth at a timeScale of 0.5. The slowed battle still takes one physics step,
    // but play time, session time and the visualizer's time all advance by this half.
    const float half = kFrameTime * 0.5f;
    // The rows separate what could be mistaken for one switch. The modal menu stops the simulator
    // but not the physics update or the visualizer, the loading encounter does the opposite, and
    // the cutscene stops them all along with the clocks.
    const std::vector<Case> cases = {
        {"battle", [](Game&) {}, 1, 1, 1, kFrameTime, kFrameTime, kFrameTime, true, true},
        {"slowed battle", [](Game& g) { g.GetSession().timeScale = 0.5f; }, 1, 1, 1, half, half, half, true,
         true},
        {"cutscene alone", [](Game& g) { g.PlayCutscene("Intro"); }, 0, 0, 0, 0.0f, 0.0f, 0.0f, false, false},
        {"modal menu", [](Game& g) { g.GetUserInterface().OpenPauseMenu(); }, 0, 1, 1, 0.0f, 0.0f, kFrameTime,
         false, true},
        {"encounter loading", [](Game& g) { g.GetSimulator().GetEncounterSimulator().loading = true; }, 1, 0,
         0, 0.0f, 0.0f, kFrameTime, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Declared before the game is given its address, and the game is reset at the end of the
        // loop body, so the simulator never holds a pointer to a trace that is gone.
        std::vector<std::string> steps;
        Make();
        game->GetSimulator().SetTrace(&steps);
        c.arrange(*game);
        // The HUD's first update shows the money.
        persistent->Money = 321;
        // Queues a request before the frame. Whether the queue is empty afterwards tells if the
        // frame played its sounds or held them back.
        game->GetWorld().PlaySound("hum", 1.0f, 1.0f);
        // The times are checked as differences, so whatever the record already carries from
        // construction or an earlier case does not matter.
        const double playTime = persistent->TotalPlayTime;
        const double campaignTime = persistent->CampaignPlayTime;
        const Camera2D& camera = game->GetWorld().Camera;
        // The first frame at engine time 50 still counts as a single kFrameTime: the step does not
        // come from the gap between time arguments.
        Frame(50.0);
        EXPECT_EQ(Count(steps, "DebugTools"), c.simulatorUpdates);
        EXPECT_EQ(game->GetSimulator().GetPhysicsSimulator().GetUpdateCount(), c.physicsSteps);
        const Visualizer& visualizer = game->GetVisualizer();
        // The view rectangle stays at width 0 until the first update fills it from the camera, so
        // 1920 stands for "updated" and 0 for "not updated".
        EXPECT_EQ(visualizer.GetViewRect().width, c.visualizerUpdates > 0 ? 1920.0f : 0.0f)
            << "an update takes the camera's view";
        EXPECT_FLOAT_EQ(float(visualizer.GetTime()), c.visualizerUpdates > 0 ? c.visualizerFrameTime : 0.0f);
        EXPECT_NEAR(persistent->TotalPlayTime - playTime, c.played, 1e-6);
        EXPECT_NEAR(persistent->CampaignPlayTime - campaignTime, c.played, 1e-6);
        EXPECT_NEAR(game->GetSession().sessionTime, c.sessionTime, 1e-6);
        EXPECT_EQ(game->GetSession().soundRequests.empty(), c.soundsPlayed);
        // The displayed amount follows the record only when the HUD updates, so 321 appears there
        // just in the cases where it did.
        EXPECT_EQ(game->GetWorld().Money.Displayed == 321, c.hudUpdated);
        // The screen's size is taken in every case but the cutscene, the one row whose session
        // time stands still.
        EXPECT_EQ(game->GetWorld().ScreenRect.width, c.sessionTime > 0.0f ? 1920.0f : 0.0f);
        // The battle camera draws into screen 0, so it sees as much of the world as the screen shows.
        EXPECT_EQ(camera.viewport, game->GetWorld().ScreenRect);
        EXPECT_EQ(camera.visibleRect.width, c.sessionTime > 0.0f ? 1920.0f : 0.0f);
        game.reset();
    }
}

// Who gets a frame's input, a press of "confirm" and of "cancel_or_pause", by what holds the game.
TEST_F(GameTest, WhoGetsTheInput)
{
    struct Case
    {
        const char* name;
        std::function<void(Game&)> arrange;
        // What HandleInput returns. It is not the same as consumed: in the battle row the press
        // opens the pause menu and counts as used, yet it is still set in the input afterwards.
        bool used;
        int simulatorInputs;
        bool consumed;
        // After the frame.
        bool paused;
    };
    // In the third row the HUD's menu clears the presses and the simulators are still called once,
    // while on the space map they are not called at all. The cutscene row leaves the input as it
    // was and reports it unused.
    const std::vector<Case> cases = {
        {"battle: the pause menu opens after the simulators", [](Game&) {}, true, 1, false, true},
        {"space map: its menu takes everything, no simulators, no pause",
         [](Game& g) { g.GetSession().EnterSpaceMap(); }, true, 0, true, false},
        {"the HUD's pause menu takes it", [](Game& g) { g.GetUserInterface().OpenPauseMenu(); }, true, 1,
         true, true},
        {"cutscene", [](Game& g) { g.PlayCutscene("Intro"); }, false, 0, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> steps;
        Make();
        game->GetSimulator().SetTrace(&steps);
        c.arrange(*game);
        // A new input for each case, because the game may clear the pressed flags of the one it is
        // given.
        UserInput input;
        input.GetAction("confirm").flags = kActionPressed;
        input.GetAction("cancel_or_pause").flags = kActionPressed;
        EXPECT_EQ(game->HandleInput(input), c.used);
        EXPECT_EQ(Count(steps, "TacticsCursor::HandleInput"), c.simulatorInputs);
        EXPECT_EQ(input.NothingPressed(), c.consumed);
        // The world's flag has to agree with the cleared input, so that code which reads the flag
        // and code which reads the presses come to the same answer.
        EXPECT_EQ(game->GetWorld().HudInputUsed, c.consumed);
        EXPECT_EQ(game->GetUserInterface().GetSlots().IsFilled(ModalSlot::Pause), c.paused);
        game.reset();
    }
}

// Save requests over engine time: each step asks for a level (0: none) before its frame at `time`.
TEST_F(GameTest, AutosaveWaitsForTheIntervalOfItsLevelAndForBlockingSequences)
{
    Make();
    // One sequence object serves all the blocking steps; it is put into the world's list or left
    // out of it.
    const SequencePtr spawn = std::make_shared<Sequence>("spawn");
    struct Step
    {
        double time;
        SaveGameFrequency level;
        bool blocking;
        bool written;
        int32_t levelAfter;
    };
    // The interval runs from the last write, or from the first frame if there was none. After the
    // write at 106.0 the request at 106.5 is 0.5 s away and dropped, while the one at 107.0 is
    // exactly 1 s away and written, so the limit itself counts as reached. A request that comes
    // too early is lost, but one held up by a blocking sequence keeps its level until a frame
    // without the sequence.
    const std::vector<Step> steps = {
        {100.0, kSaveNone, false, false, 0},            // the first frame starts the clock
        {101.0, kSaveAfter5s, false, false, 0},         // within 5 s: dropped
        {106.0, kSaveNone, false, false, 0},            // not deferred
        {106.0, kSaveAfter5s, false, true, 0},          // 6 s after the clock started
        {106.5, kSaveAfter1s, false, false, 0},         // within 1 s
        {107.0, kSaveAfter1s, false, true, 0},          // a second later
        {107.0, SaveGameFrequency(4), false, false, 0}, // above 3: never
        {107.5, kSaveNow, true, false, kSaveNow},       // kept behind the spawn
        {107.6, kSaveNone, true, false, kSaveNow},      //
        {107.7, kSaveNone, false, true, 0},             // the first frame after it
        {107.7, kSaveNow, false, true, 0},              // at once
    };
    // Construction has already written a file, so the first comparison needs its bytes and not an
    // empty start.
    std::vector<uint8_t> file = test::UserFile(kSaveName);
    for (const Step& step : steps) {
        SCOPED_TRACE(step.time);
        if (step.level != kSaveNone)
            SaveRequestedEvent.Emit(step.level);
        // Empties the list in every step, so a sequence blocks just the steps that ask for it and
        // the one after them runs free.
        game->GetWorld().Sequences.clear();
        if (step.blocking)
            game->GetWorld().Sequences.push_back(spawn);
        Frame(step.time);
        const std::vector<uint8_t> now = test::UserFile(kSaveName);
        // A write shows as changed bytes, so the record must differ between two writes. The play
        // time that a battle frame adds sees to that, even where two steps share the same engine
        // time.
        EXPECT_EQ(now != file, step.written);
        EXPECT_EQ(game->GetRequestedSaveLevel(), step.levelAfter);
        file = now;
    }
}

TEST_F(GameTest, EndGameNeverHoldsTheAutosave)
{
    Make();
    game->GetWorld().Sequences.push_back(std::make_shared<Sequence>("endGame"));
    EXPECT_TRUE(game->GetSimulator().HasNoBlockingSequence());
    game->GetWorld().Sequences.push_back(std::make_shared<Sequence>("triggerTrap"));
    EXPECT_FALSE(game->GetSimulator().HasNoBlockingSequence());
    // A finished sequence stops blocking at once, even while it is still in the world's list.
    game->GetWorld().Sequences.back()->Done = true;
    EXPECT_TRUE(game->GetSimulator().HasNoBlockingSequence());
}

TEST_F(GameTest, AFailedWriteIsTriedAgainASecondLater)
{
    Make();
    // The first frame starts the autosave's clock, so the times below count from a known point.
    Frame(100.0);
    // A folder where the file should be: the write cannot complete.
    const std::string path = FileHandler::GetFullPath(kSaveName, 1);
    // The file from construction has to go first, as a folder cannot be created under a name that
    // is taken.
    std::filesystem::remove(path);
    std::filesystem::create_directory(path);
    // The strongest level leaves the folder as the one reason why nothing is written.
    SaveRequestedEvent.Emit(kSaveNow);
    Frame(100.5);
    EXPECT_EQ(game->GetRequestedSaveLevel(), kSaveAfter1s) << "the failed write asks again";
    // The folder is still empty, which is what lets remove delete it, so the next attempt can
    // succeed.
    std::filesystem::remove(path);
    Frame(101.0);
    EXPECT_TRUE(test::UserFile(kSaveName).empty()) << "within the second";
    // The failure at 100.5 restarted the clock: 101.0 is half a second later and 101.5 a full one.
    // No new request is sent in between, so this write comes from the retry alone.
    Frame(101.5);
    EXPECT_FALSE(test::UserFile(kSaveName).empty());
    EXPECT_EQ(game->GetRequestedSaveLevel(), kSaveNone);
}

TEST_F(GameTest, AFinishedCutsceneIsRecordedSavedAndDeletedAtTheNextFrame)
{
    Make();
    int finished = 0;
    const auto connection = game->GetSession().cutsceneFinishedEvent.Connect([&] { ++finished; });
    game->PlayCutscene("Intro");
    ASSERT_TRUE(game->IsCutscenePlaying());
    // Asked for while the first cutscene still plays. The call is ignored, not queued, which the
    // record shows below.
    game->PlayCutscene("Junker");
    Frame(100.0);
    const std::vector<uint8_t> before = test::UserFile(kSaveName);

    // Called by hand in place of a cutscene that runs to its end. The record, the event and the
    // save request follow within the call; the write waits for the next frame.
    game->OnCutsceneFinished();
    EXPECT_EQ(persistent->PlayedCutscenes.count("Intro"), 1u);
    EXPECT_EQ(persistent->PlayedCutscenes.count("Junker"), 0u) << "no second cutscene while one plays";
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(game->GetRequestedSaveLevel(), kSaveNow);
    std::vector<std::string> steps;
    // Attached after the end of the cutscene, so the trace covers the one frame that follows.
    game->GetSimulator().SetTrace(&steps);
    Frame(100.1);
    // The trace is a local that dies before the fixture's game does, so the simulator must let go
    // of it here.
    game->GetSimulator().SetTrace(nullptr);
    EXPECT_FALSE(game->IsCutscenePlaying());
    EXPECT_EQ(Count(steps, "DebugTools"), 1) << "the battle runs again at once";
    EXPECT_NE(test::UserFile(kSaveName), before);
}

TEST_F(GameTest, ATerritoryPlaysItsStartCutsceneOnce)
{
    Make();
    // The handler looks up the territory in the record, so the name has to be there before the
    // event is sent.
    game->GetSession().GetPersistent().Territory = "rim";
    game->GetSession().territoryEnteredEvent.Emit();
    EXPECT_TRUE(game->IsCutscenePlaying());
    game->OnCutsceneFinished();
    // This frame removes the finished cutscene. Without it the second event could be turned down
    // because a cutscene is still there, and the check would say nothing about the record of
    // played ones.
    Frame(100.0);
    game->GetSession().territoryEnteredEvent.Emit();
    EXPECT_FALSE(game->IsCutscenePlaying()) << "played already";
    game->PlayCutscene("no_such_cutscene");
    EXPECT_FALSE(game->IsCutscenePlaying());
}

TEST_F(GameTest, AcceptingNewGamePlusQueuesItsSequenceAndHidesTheHud)
{
    Make();
    game->GetSession().newGamePlusAcceptedEvent.Emit();
    // Asserted, because the next line reads the first element.
    ASSERT_EQ(game->GetWorld().Sequences.size(), 1u);
    EXPECT_EQ(game->GetWorld().Sequences[0]->GetTypeName(), "newGamePlus");
    EXPECT_TRUE(game->GetWorld().HudHidden);
}

TEST_F(GameTest, TheFocusIsAboveTheShipOrTheCurrentActor)
{
    Make();
    SpaceGame& space = game->GetSpaceGame();
    game->GetSession().EnterSpaceMap();
    Frame(100.0);
    // The focus is taken before the map's own update of the frame.
    const fpVector2 shipPosition = space.GetPlayerShipPosition();
    const fpRect view = space.GetViewRect();
    Frame(100.05);
    EXPECT_EQ(game->GetSession().focusPoint, shipPosition - fpVector2(0.0f, 90.0f));
    EXPECT_EQ(game->GetSession().focusRect, view);
    EXPECT_FALSE(game->GetSession().hasFocus) << "the home dock has no encounter";

    // The pirates' den holds the encounter of the quest that two completed ones make available.
    game->GetSession().GetPersistent().Quests.CompleteWithPrerequisites("salvage_run");
    // Moves the ship by writing the node's id, which is what the record stores, and not its index
    // in the map's list.
    game->GetSession().GetPersistent().SpaceMapNode =
        game->GetSession().spaceMap.FindNodeByName("pirate_den")->id;
    Frame(100.1);
    EXPECT_TRUE(game->GetSession().hasFocus);

    game->GetSession().LeaveSpaceMap();
    World& world = game->GetWorld();
    auto ship = test::GridTileMap({".....", ".....", "....."});
    // The id is assigned while this pointer still owns the map; after the move on the next line it
    // is empty.
    world.AssignEntityId(*ship);
    world.AddEntity(std::move(ship));
    auto actor = std::make_unique<Actor>(std::make_shared<ActorDefinition>(), Random::GetGlobal());
    actor->Body.SetPosition(fpVector2(240.0f, 120.0f));
    world.AssignEntityId(*actor);
    // The local pointer is empty after the move, so the box and the id are reached through the
    // returned reference.
    Entity& added = world.AddEntity(std::move(actor));
    // The box after the bodies, which take their definition's.
    added.Body.BoxOrigin = fpVector2(-30.0f, -100.0f);
    added.Body.BoxSize = fpVector2(60.0f, 100.0f);
    const uint32_t actorId = added.Id;
    world.ViewRect = fpRect(0.0f, 0.0f, 1920.0f, 1080.0f);
    // Aboard a ship that is no bar, where roaming would select the leader again.
    world.CurrentEncounter = std::make_shared<EncounterDefinition>();
    // One entry makes 0 the single valid index. The cases try 1, just past the end, and -1, below
    // the start, to show that a bad selection is passed over without an access.
    world.TurnActorIds = {actorId};
    struct Case
    {
        const char* name;
        int32_t selected;
        bool focused;
    };
    for (const Case& c :
         {Case{"out of range", 1, false}, Case{"negative", -1, false}, Case{"current", 0, true}}) {
        SCOPED_TRACE(c.name);
        // A mark that no actor's focus matches here, so a point left over from the case before
        // cannot pass for a new one.
        game->GetSession().focusPoint = fpVector2(-1.0f, -1.0f);
        world.SelectedTurnActor = c.selected;
        Frame(100.0);
        // Stays false in battle even with a current actor, so here the focus point has to tell the
        // cases apart.
        EXPECT_FALSE(game->GetSession().hasFocus);
        // The body's place comes back from Box2D's metres.
        const fpVector2 focus = game->GetSession().focusPoint;
        // The body lies at y 120, its box begins 100 above that at 20, and the focus is 80 higher
        // still at -60. The comparison works both ways: in the two bad cases the point must not be
        // there.
        EXPECT_EQ(std::abs(focus.x - 240.0f) < 0.01f && std::abs(focus.y - (120.0f - 100.0f - 80.0f)) < 0.01f,
                  c.focused);
        if (c.focused) {
            EXPECT_EQ(game->GetSession().focusRect, world.ViewRect);
        }
    }
}

TEST_F(GameTest, TheLoadingTextSaysWhetherTheShipIsBuiltOrFixed)
{
    Make();
    auto generated = std::make_shared<EncounterDefinition>();
    auto fixed = std::make_shared<EncounterDefinition>();
    // The text depends on this one field: the other encounter leaves it as constructed and counts
    // as generated.
    fixed->generator.specificPatchset = "Patchsets/ships/sample_ship.le";
    LocalizationHandler& texts = *LocalizationHandler::Instance();
    struct Case
    {
        const char* name;
        bool loading;
        std::shared_ptr<EncounterDefinition> encounter;
        std::string text;
    };
    const std::vector<Case> cases = {
        {"not loading", false, fixed, ""},
        {"no encounter", true, nullptr, ""},
        {"generated ship", true, generated, texts.GetLine("loading_generation").str()},
        {"fixed ship", true, fixed, texts.GetLine("loading_static").str()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        game->GetSimulator().GetEncounterSimulator().loading = c.loading;
        game->GetWorld().CurrentEncounter = c.encounter;
        EXPECT_EQ(game->GetLoadingText(), c.text);
    }
    // Guards the table itself: if both keys gave the same line, the two ship rows could not tell a
    // mixed-up choice from a right one.
    EXPECT_NE(cases[2].text, cases[3].text);
    // The last row left loading switched on, so setting the bar flag is enough to make the visit
    // true.
    game->GetSimulator().GetEncounterSimulator().loadingBar = true;
    EXPECT_TRUE(game->IsLoadingBarVisit());
    // The bar flag stays set, so the answer turns false because of loading alone: both are needed.
    game->GetSimulator().GetEncounterSimulator().loading = false;
    EXPECT_FALSE(game->IsLoadingBarVisit());
}

// A file the game could not read, and what the player's requests then do to it.
class GameLoadFailureTest : public test::GameFixture
{
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        m_connection = LoadFailedEvent.Connect([this] { ++loadFailures; });
        // The file has to be in place before a test calls Make, which is when the game would read
        // it.
        test::PutUserFile(kSaveName, broken);
    }

    // Needs a game that has already been made. It tries both ways to a write: requests handled by
    // frames, then a direct save.
    void ExpectFileUntouchedBySaves()
    {
        // Sends the levels 0 to 3 at 100, 110, 120 and 130 s. Ten seconds lie between them, more
        // than the longest interval of 5 s, so no request is dropped merely for coming too early.
        for (int i = 0; i < 4; ++i) {
            SaveRequestedEvent.Emit(SaveGameFrequency(i));
            Frame(100.0 + 10.0 * i);
        }
        // Goes past the intervals and the requests, so the refusal must also hold when the save is
        // called for directly.
        game->SaveGame();
        game->WritePendingSave();
        EXPECT_EQ(test::UserFile(kSaveName), broken) << "byte for byte";
    }

    // Version 1, a checksum that does not match.
    const std::vector<uint8_t> broken = {1, 0xde, 0xad, 0xbe, 0xef, 7, 7, 7};
    int loadFailures = 0;
    Event<>::ConnectionHandle m_connection;
};

TEST_F(GameLoadFailureTest, AFailedLoadNeverWritesTheFileAndMarksTheSlotBroken)
{
    // Asks the next game to load the slot's file; without it Make would begin a new campaign.
    SettingsHandler::Instance()->Set("Game.LoadSaveGame", Variant(true));
    Make();
    EXPECT_EQ(loadFailures, 1);
    EXPECT_TRUE(game->HasLoadFailed());
    EXPECT_FALSE(profiles.GetCurrentSlot().IsReadable());
    EXPECT_FALSE(profiles.GetCurrentSlot().header.NewCampaignPending);
    EXPECT_TRUE(persistent->ReceivedGifts.empty()) << "no gift after a failed load";
    EXPECT_FALSE(SettingsHandler::Instance()->GetBool("Game.LoadSaveGame")) << "taken";
    ExpectFileUntouchedBySaves();
}

TEST_F(GameLoadFailureTest, ASlotThatCouldNotBeReadStartsNoCampaign)
{
    // No load is asked for here. The slot's mark alone has to keep the game from starting a
    // campaign and writing it over the file.
    ProfileList::MarkBroken(profiles.GetCurrentSlot());
    Make();
    EXPECT_EQ(loadFailures, 1);
    EXPECT_TRUE(game->HasLoadFailed());
    ExpectFileUntouchedBySaves();
}

// The ship's node is kept as a node id: an outset's map position is stored as the id of the node of that
// name on the territory's map, which differs from the node's place in the list.
TEST_F(GameTest, AnOutsetsMapPositionIsStoredAsItsNodesId)
{
    Make();
    ASSERT_EQ(game->GetWorld().CurrentEncounter, nullptr);
    const SpaceMapNode* home = game->GetSession().spaceMap.FindNodeByName("home_dock");
    ASSERT_NE(home, nullptr) << "the new campaign entered its territory";
    EXPECT_EQ(persistent->SpaceMapNode, home->id);
    EXPECT_EQ(game->GetSpaceGame().GetPlayerShipPosition(), home->position);
    // Clears the id that construction stored, so the value below can come only from ApplyOutset.
    persistent->SpaceMapNode = -1;
    game->ApplyOutset("start");
    EXPECT_EQ(persistent->SpaceMapNode, 10);
}

// The space map of the save's territory is content, not part of the save: when its file is missing the
// game is not built, and the slot and its file stay as they were.
TEST_F(GameTest, ASaveWhoseMapFileIsMissingFailsWithTheMapsMessageAndLeavesTheSlotAlone)
{
    Make();
    // The file removed below must be the map that this save needs, or the later throw would prove
    // nothing.
    ASSERT_EQ(persistent->Territory, "outer_rim");
    SaveRequestedEvent.Emit(kSaveNow);
    Frame(100.0);
    game.reset();
    const std::vector<uint8_t> saved = test::UserFile(kSaveName);
    ASSERT_FALSE(saved.empty());

    test::TempFolder content;
    // A full copy with one file taken out makes the missing map the sole difference from the
    // bundle that worked before.
    std::filesystem::copy(VEK_BUNDLE_DIR, content / "Bundle", std::filesystem::copy_options::recursive);
    ASSERT_TRUE(std::filesystem::remove(content / "Bundle/SpaceMaps/outer_rim.ge"));
    FileHandler::Init(content / "Bundle", m_user / "user");
    int loadFailures = 0;
    const Event<>::ConnectionHandle connection = LoadFailedEvent.Connect([&] { ++loadFailures; });
    persistent = std::make_shared<Persistent>();
    SettingsHandler::Instance()->Set("Game.LoadSaveGame", Variant(true));
    // The inner handler checks the message and throws again, so that the macro still sees the
    // exception and can check its type. If nothing were thrown the handler would be skipped, and
    // the macro itself would fail.
    EXPECT_THROW(
        {
            try {
                Make();
            } catch (const AssetLoadError& error) {
                EXPECT_STREQ(error.what(), "Could not read file SpaceMaps/outer_rim.ge");
                throw;
            }
        },
        AssetLoadError);
    // Missing content takes another path than an unreadable save: the exception leaves Make, and
    // neither the event nor the slot's mark is used.
    EXPECT_EQ(loadFailures, 0);
    EXPECT_TRUE(profiles.GetCurrentSlot().IsReadable());
    EXPECT_FALSE(m_log.Contains("cannot be loaded")) << "not reported as a broken save";
    EXPECT_EQ(test::UserFile(kSaveName), saved) << "byte for byte";
}

TEST_F(GameTest, ASavedBattleLoadsBackIntoANewGame)
{
    Make();
    World& world = game->GetWorld();
    auto ladder = std::make_unique<Ladder>(Random::GetGlobal());
    // The id is kept by value, since the pointer is given away on the next line and the first game
    // is gone by the time the id is looked up.
    const uint32_t ladderId = world.AssignEntityId(*ladder);
    world.AddEntity(std::move(ladder));
    // A value set by hand, to show that the battle's own state is in the file along with its
    // entities.
    world.RoundNumber = 4;
    SaveRequestedEvent.Emit(kSaveNow);
    Frame(100.0);
    game.reset();

    persistent = std::make_shared<Persistent>();
    SettingsHandler::Instance()->Set("Game.LoadSaveGame", Variant(true));
    Make();
    EXPECT_FALSE(game->HasLoadFailed());
    EXPECT_EQ(persistent->Difficulty, "Regular");
    EXPECT_EQ(game->GetWorld().RoundNumber, 4);
    const Entity* loaded = game->GetWorld().Registry.FindEntity(ladderId);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->Type, EntityType::Ladder);
    // New ids continue from LastEntityId, so loading has to bring it up to at least the highest id
    // read.
    EXPECT_GE(game->GetWorld().LastEntityId, ladderId) << "new ids never meet a loaded one";
}

TEST_F(GameTest, AnEntityListWithATakenIdIsRefusedWhole)
{
    Make();
    World& world = game->GetWorld();
    auto first = std::make_unique<Ladder>(Random::GetGlobal());
    auto second = std::make_unique<Ladder>(Random::GetGlobal());
    // Set by hand, as AssignEntityId would give the two ladders different ids.
    first->Id = 5;
    second->Id = 5;
    // The list borrows the ladders; the two local pointers own them until the end of the test, so
    // they outlive the writing.
    const std::vector<const Entity*> entities = {first.get(), second.get()};
    InputArchive in =
        test::ArchiveOver(test::WrittenBytes([&](OutputArchive& out) { SaveEntityList(out, entities); }));
    const size_t before = world.Registry.Size();
    EXPECT_THROW(game->GetSimulator().GetEntitySimulator().LoadEntities(in, Random::GetGlobal()),
                 InputArchive::CorruptData);
    // The first ladder is valid by itself. A loader that added entities as it read them would
    // leave it behind and the size would be one higher, so the whole list has to be checked before
    // anything joins.
    EXPECT_EQ(world.Registry.Size(), before) << "nothing joined";
}

} // namespace
} // namespace vek
