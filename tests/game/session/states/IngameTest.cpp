#include "game/session/states/Ingame.h"

#include "engine/foundation/archive/InputArchive.h"
#include "engine/foundation/settings/IUserDefaults.h"
#include "engine/graphics/batches/DrawContext.h"
#include "engine/graphics/batches/PrimitiveBatch.h"
#include "engine/graphics/batches/QuadBatch.h"
#include "engine/graphics/device/RecordingDevice.h"
#include "engine/graphics/view/MatrixMath.h"
#include "engine/runtime/input/UserInput.h"
#include "game/actions/ActionTypes.h"
#include "game/battle/Simulator.h"
#include "game/definitions/encounters/EncounterDefinition.h"
#include "game/definitions/objects/GameObjectDefinition.h"
#include "game/definitions/objects/ObjectFunction.h"
#include "game/hud/ModalSlots.h"
#include "game/hud/UserInterface.h"
#include "game/menus/frontend/LoadingMenu.h"
#include "game/menus/mission/ExperienceMenu.h"
#include "game/menus/mission/MissionSummaryMenu.h"
#include "game/mission/entities/EntitySimulator.h"
#include "game/mission/flow/EncounterSimulator.h"
#include "game/mission/flow/MissionCompleteSimulator.h"
#include "game/mission/flow/QuestSimulator.h"
#include "game/mission/objects/InteractionSimulator.h"
#include "game/session/campaign/Persistent.h"
#include "game/session/game/GameSession.h"
#include "game/session/saves/SaveFile.h"
#include "game/space/SpaceActor.h"
#include "game/space/SpaceGame.h"
#include "game/space/SpaceWorld.h"
#include "game/world/World.h"
#include "game/world/entities/Actor.h"
#include "game/world/tilemap/TileMap.h"

#include "../GameFixture.h"

#include <filesystem>
#include <future>
#include <map>
#include <optional>
#include <thread>

namespace vek {
namespace {

struct Request
{
    int32_t kind;
    int64_t id;
    bool onMainThread;

    bool operator==(const Request&) const = default;
};

// Holds the worker until opened, so that what the state does before its build runs can be seen.
class WorkerGate
{
public:
    WorkerGate()
    {
        GetThreadedWorkQueue()->Post([open = m_open.get_future().share()] { open.wait(); });
    }
    ~WorkerGate() { Open(); }
    void Open()
    {
        if (!std::exchange(m_opened, true))
            m_open.set_value();
    }

private:
    std::promise<void> m_open;
    bool m_opened = false;
};

// Keeps the texts in memory and notes whether any call came from another thread than the one it was made
// on.
class ThreadNotingDefaults : public IUserDefaults
{
public:
    std::optional<std::string> GetString(const std::string& key) const override
    {
        Note();
        const auto found = m_values.find(key);
        return found == m_values.end() ? std::nullopt : std::optional<std::string>(found->second);
    }
    void SetString(const std::string& key, const std::string& value) override
    {
        Note();
        m_values[key] = value;
    }
    bool Synchronize() override
    {
        Note();
        ++synchronized;
        return true;
    }

    int synchronized = 0;
    mutable bool otherThread = false;

private:
    void Note() const { otherThread = otherThread || std::this_thread::get_id() != m_owner; }

    std::thread::id m_owner = std::this_thread::get_id();
    std::map<std::string, std::string> m_values;
};

class IngameTest : public test::GameFixture
{
protected:
    // The crew's actions exist only once their kinds are registered, as the game's start-up does.
    static void SetUpTestSuite()
    {
        GameFixture::SetUpTestSuite();
        RegisterActionTypes();
    }
    std::unique_ptr<Ingame> MakeState()
    {
        const std::thread::id main = std::this_thread::get_id();
        return std::make_unique<Ingame>(
            [this, main](const System::SystemMessage& message) {
                requests.push_back({message.kind, message.id, std::this_thread::get_id() == main});
                return 0;
            },
            m_components);
    }
    // One engine tick: the worker's results reach the main thread, then the state updates.
    void Tick(Ingame& state)
    {
        while (GetThreadedWorkQueue()->IsBusy())
            std::this_thread::yield();
        GetPumpedWorkQueue()->Pump();
        m_time += test::kFrameTime;
        state.Update(UpdateInfo{test::kFrameTime, m_time, false});
    }
    // Ticks until the Game runs and is shown, at most a second.
    void TickUntilShown(Ingame& state)
    {
        for (int i = 0; i < 60 && !(state.IsRunning() && state.GetLoadingPhase() == 0); ++i)
            Tick(state);
        ASSERT_TRUE(state.IsRunning());
        ASSERT_EQ(state.GetLoadingPhase(), 0);
    }
    // Ticks until the Game is shown and its opening cutscene, if any, has been finished.
    Game* ShowPastCutscene(Ingame& state)
    {
        TickUntilShown(state);
        Game* game = state.GetGame();
        if (game != nullptr && game->IsCutscenePlaying()) {
            game->OnCutsceneFinished();
            Tick(state);
        }
        return game;
    }
    static EncounterSimulator& Encounters(Ingame& state)
    {
        return state.GetGame()->GetSimulator().GetEncounterSimulator();
    }
    static double SessionTime(const Ingame& state)
    {
        return state.GetGame() ? state.GetGame()->GetSession().sessionTime : -1.0;
    }

    std::vector<Request> requests;
    double m_time = 0.0;
};

// One run of frames alike: the loading phase, whether the overlay is up, the fade's direction, whether
// the Game was updated, and how many frames.
struct FrameRun
{
    int32_t phase;
    bool overlay;
    int32_t fadeDirection;
    bool gameUpdated;
    int frames;

    bool operator==(const FrameRun&) const = default;
};

std::ostream& operator<<(std::ostream& out, const FrameRun& run)
{
    return out << "{phase " << run.phase << ", overlay " << run.overlay << ", fade " << run.fadeDirection
               << ", updated " << run.gameUpdated << ", " << run.frames << " frames}";
}

// An encounter loads for 30 frames, starting once the game is shown: first a 0.25 s fade to black (none
// for a bar visit), then the overlay until the load is over and it has faded out over 0.15 s (the overlay
// counts as up while it fades); the frame after, the game fades in and runs again.
TEST_F(IngameTest, TheLoadingPhasesFrameByFrame)
{
    const struct
    {
        bool barVisit;
        std::vector<FrameRun> runs;
    } cases[] = {
        {false,
         {{1, true, 1, false, 15},
          {2, true, 1, false, 24},
          {2, false, 1, false, 1},
          {0, false, 0, true, 25}}},
        {true, {{2, true, 0, false, 39}, {2, false, 0, false, 1}, {0, false, 0, true, 25}}},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.barVisit ? "bar visit" : "other encounter");
        const std::unique_ptr<Ingame> state = MakeState();
        TickUntilShown(*state);
        Encounters(*state).loading = true;
        Encounters(*state).loadingBar = test.barVisit;
        std::vector<FrameRun> runs;
        for (int frame = 0; frame < 65; ++frame) {
            if (frame == 30)
                Encounters(*state).loading = false;
            const double before = SessionTime(*state);
            Tick(*state);
            const FrameRun run{state->GetLoadingPhase(), !state->GetLoadingMenu().IsHidden(),
                               state->GetFade().direction, SessionTime(*state) != before, 1};
            if (!runs.empty() && FrameRun{runs.back().phase, runs.back().overlay, runs.back().fadeDirection,
                                          runs.back().gameUpdated, 1} == run)
                ++runs.back().frames;
            else
                runs.push_back(run);
        }
        EXPECT_EQ(runs, test.runs);
        EXPECT_NEAR(state->GetFade().elapsed, 24 * test::kFrameTime, 1e-5f) << "the fade-in restarted";
    }
}

// A real load: the trigger's job waits on the worker, held here, while the state fades to black (not for a
// bar visit) and shows the overlay; a trigger that comes meanwhile waits too. Once the worker runs, the
// ship joins, the overlay goes and the game shows again.
TEST_F(IngameTest, ATriggersLoadRunsOnTheWorkerBehindTheFadeAndTheOverlay)
{
    const struct
    {
        const char* encounter;
        bool barVisit;
        std::vector<int32_t> phases;
    } cases[] = {{"scout_wreck", false, {0, 1, 2, 0}}, {"rusty_bar", true, {0, 2, 0}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.encounter);
        const std::unique_ptr<Ingame> state = MakeState();
        Game* game = ShowPastCutscene(*state);
        GameSession& session = game->GetSession();
        session.EnterSpaceMap();
        session.pendingTrigger = std::make_shared<EncounterTrigger>(c.encounter, "wreck_drift");
        session.pendingTrigger->transitionStarted = true;
        std::vector<int32_t> phases{state->GetLoadingPhase()};
        const auto frame = [&] {
            GetPumpedWorkQueue()->Pump();
            m_time += test::kFrameTime;
            state->Update(UpdateInfo{test::kFrameTime, m_time, false});
            if (phases.back() != state->GetLoadingPhase())
                phases.push_back(state->GetLoadingPhase());
        };
        std::shared_ptr<EncounterTrigger> waiting;
        {
            WorkerGate gate;
            for (int i = 0; i < 60; ++i)
                frame();
            ASSERT_TRUE(game->IsLoading()) << "the job waits for the worker";
            EXPECT_EQ(game->IsLoadingBarVisit(), c.barVisit);
            EXPECT_FALSE(state->GetLoadingMenu().IsHidden());
            waiting = std::make_shared<EncounterTrigger>("no_such_encounter", "");
            session.pendingTrigger = waiting;
            frame();
            EXPECT_EQ(session.pendingTrigger, waiting) << "a trigger during a load waits";
        }
        for (int i = 0; i < 300 && (game->IsLoading() || state->GetLoadingPhase() != 0); ++i) {
            while (GetThreadedWorkQueue()->IsBusy())
                std::this_thread::yield();
            frame();
        }
        EXPECT_EQ(phases, c.phases);
        EXPECT_FALSE(game->IsLoading());
        ASSERT_NE(game->GetWorld().CurrentEncounter, nullptr);
        EXPECT_EQ(game->GetWorld().CurrentEncounter->GetName().view(), c.encounter);
        EXPECT_GE(game->GetWorld().EncounterState, EncounterSimulator::kStateDocking);
        EXPECT_EQ(session.pendingTrigger, nullptr) << "taken up once the load was over";
    }
}

TEST_F(IngameTest, ARestartDuringALoadWaitsForTheOverlayAndKeepsTheCampaignRecord)
{
    const std::unique_ptr<Ingame> state = MakeState();
    TickUntilShown(*state);
    const Persistent* record = &state->GetGame()->GetSession().GetPersistent();
    const Game* first = state->GetGame();
    Encounters(*state).loading = true;
    Tick(*state);
    RestartGameEvent.Emit();
    for (int i = 0; i < 30; ++i)
        Tick(*state);
    EXPECT_EQ(state->GetGame(), first) << "no restart while loading";
    Encounters(*state).loading = false;
    for (int i = 0; i < 30 && state->GetGame() == first; ++i)
        Tick(*state);
    EXPECT_EQ(state->GetGame(), nullptr) << "the old game is gone before the next is built";
    EXPECT_FALSE(state->IsRunning());
    TickUntilShown(*state);
    EXPECT_EQ(&state->GetGame()->GetSession().GetPersistent(), record);
}

TEST_F(IngameTest, QuitAndFinaleStopInputButNotTheGame)
{
    const struct
    {
        Event<>& event;
        int64_t state;
    } cases[] = {{QuitGameEvent, 4}, {FinaleEvent, 3}};
    for (const auto& test : cases) {
        SCOPED_TRACE(test.state);
        requests.clear();
        const std::unique_ptr<Ingame> state = MakeState();
        TickUntilShown(*state);
        test.event.Emit();
        EXPECT_EQ(requests, (std::vector<Request>{{1, test.state, true}}));
        UserInput input;
        input.GetAction("menu_cancel").flags = kActionPressed;
        EXPECT_FALSE(state->HandleInput(input));
        const double before = SessionTime(*state);
        Tick(*state);
        EXPECT_GT(SessionTime(*state), before);
    }
}

// The load fails on the worker: the request still comes on the main thread, and nothing of the state runs
// even once the Game has arrived. Later worker jobs run as usual.
TEST_F(IngameTest, AFailedLoadSilencesTheStateAndAsksForTheMenusOnTheMainThread)
{
    SettingsHandler::Instance()->Set("Game.LoadSaveGame", Variant(true));
    const std::unique_ptr<Ingame> state = MakeState();
    for (int i = 0; i < 10; ++i)
        Tick(*state);
    ASSERT_NE(state->GetGame(), nullptr);
    EXPECT_TRUE(state->GetGame()->HasLoadFailed());
    EXPECT_EQ(requests, (std::vector<Request>{{1, 4, true}}));
    EXPECT_DOUBLE_EQ(SessionTime(*state), 0.0);

    RecordingDevice device;
    ScopedGraphicsDevice scope(device);
    QuadBatch quads(64);
    PrimitiveBatch primitives;
    DrawContext context;
    context.quadBatch = &quads;
    context.primitiveBatch = &primitives;
    state->PreDraw(context);
    state->Draw(context);
    EXPECT_TRUE(device.GetDraws().empty());
    UserInput input;
    EXPECT_FALSE(state->HandleInput(input));

    bool ran = false;
    GetThreadedWorkQueue()->Post([&ran] { ran = true; });
    while (GetThreadedWorkQueue()->IsBusy())
        std::this_thread::yield();
    EXPECT_TRUE(ran);
}

TEST_F(IngameTest, AGameThatThrowsWhileBuiltOpensAPopupAndAsksForTheMenus)
{
    // A bundle without the tile sets: the Game's construction throws.
    test::TempFolder bundle;
    std::filesystem::create_directories(bundle / "Tilesets");
    FileHandler::Init(bundle.Path().string(), m_user / "user");
    FileHandler::ScanBundle();
    const std::unique_ptr<Ingame> state = MakeState();
    for (int i = 0; i < 10; ++i)
        Tick(*state);
    EXPECT_EQ(state->GetGame(), nullptr);
    EXPECT_FALSE(state->IsRunning());
    EXPECT_EQ(requests, (std::vector<Request>{{1, 4, true}}));
    EXPECT_TRUE(HasPopup());
    EXPECT_TRUE(m_log.Contains("Ingame: the game could not be started"));

    bool ran = false;
    GetThreadedWorkQueue()->Post([&ran] { ran = true; });
    while (GetThreadedWorkQueue()->IsBusy())
        std::this_thread::yield();
    EXPECT_TRUE(ran) << "the worker goes on";
}

// The settings store and the user defaults have no lock: what the build takes from the store is taken, and
// the store saved, on the main thread before the build's job runs.
TEST_F(IngameTest, TheBuildsSettingsAreTakenAndSavedBeforeItsJobRuns)
{
    SettingsHandler& settings = *SettingsHandler::Instance();
    auto defaults = std::make_shared<ThreadNotingDefaults>();
    settings.SetUserDefaults(defaults);
    settings.Set("Game.SkipIntroCutscene", Variant(true));
    settings.Set("Debug.SetEncounter", Variant("ambush_bay"));
    WorkerGate gate;
    const std::unique_ptr<Ingame> state = MakeState();
    EXPECT_EQ(settings.GetString("Debug.SetEncounter"), "") << "taken before the worker ran";
    EXPECT_EQ(defaults->synchronized, 1);
    EXPECT_FALSE(settings.IsDirty());
    gate.Open();
    TickUntilShown(*state);
    // The encounter flow may have taken the request up already.
    const Game& game = *state->GetGame();
    const std::shared_ptr<EncounterTrigger> trigger = game.GetSession().pendingTrigger;
    const World& world = game.GetWorld();
    const std::string taken = trigger                  ? trigger->encounter
                              : world.CurrentEncounter ? world.CurrentEncounter->GetName().str()
                                                       : std::string();
    EXPECT_TRUE(taken == "ambush_bay" || m_log.Contains("unknown encounter 'ambush_bay'"))
        << "the request was taken, and the sample knows no such encounter";
    EXPECT_FALSE(defaults->otherThread);
    settings.SetUserDefaults(nullptr);
}

// A key the build takes but nobody declared stays undeclared: declaring it on the worker would grow the
// store under the main thread's lookups.
TEST_F(IngameTest, BuildingTheGameDeclaresNoSetting)
{
    SettingsHandler::Destroy();
    SettingsHandler::Create().Register("Game.SaveGame", "", Variant(test::kSaveName),
                                       SettingsHandler::kTemporary, SettingsHandler::kInternal);
    const std::unique_ptr<Ingame> state = MakeState();
    TickUntilShown(*state);
    for (const char* key : {"Debug.SetEncounter", "Game.LoadSaveGame"})
        EXPECT_FALSE(SettingsHandler::Instance()->Has(key)) << key;
}

// A build that finds the profile broken asks for the broken-profile screen through the store on the main
// thread.
TEST_F(IngameTest, ABrokenProfileIsReportedToTheMenusOnTheMainThread)
{
    const struct
    {
        const char* name;
        std::function<void(ProfileList&)> arrange;
    } cases[] = {
        {"a slot that could not be read",
         [](ProfileList& list) { ProfileList::MarkBroken(list.GetCurrentSlot()); }},
        {"a save that does not load",
         [](ProfileList&) {
             test::PutUserFile(test::kSaveName, {1, 0xde, 0xad, 0xbe, 0xef});
             SettingsHandler::Instance()->Set("Game.LoadSaveGame", Variant(true));
         }},
    };
    SettingsHandler& settings = *SettingsHandler::Instance();
    settings.Register("Menus.TriggerMenu", "", "", SettingsHandler::kTemporary, SettingsHandler::kInternal);
    const std::thread::id main = std::this_thread::get_id();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        settings.Set("Menus.TriggerMenu", Variant(""));
        profiles.GetCurrentSlot() = ProfileSlot();
        c.arrange(profiles);
        std::vector<bool> onMainThread;
        const auto connection = settings.GetChangedEvent("Menus.TriggerMenu").Connect([&](const Variant&) {
            onMainThread.push_back(std::this_thread::get_id() == main);
        });
        const std::unique_ptr<Ingame> state = MakeState();
        for (int i = 0; i < 10; ++i)
            Tick(*state);
        EXPECT_EQ(settings.GetString("Menus.TriggerMenu"), "profiles_menu_profile_broken");
        EXPECT_EQ(onMainThread, std::vector<bool>{true});
    }
}

// The space map of the save's territory is content: when its file is missing the state says the game
// could not start and asks for the menus, but neither the broken-profile screen nor the slot's file hear of
// it.
TEST_F(IngameTest, ASaveWhoseMapFileIsMissingReturnsToTheMenusAndLeavesTheSlotAlone)
{
    Make();
    SaveRequestedEvent.Emit(kSaveNow);
    Frame(100.0);
    game.reset();
    const std::vector<uint8_t> saved = test::UserFile(test::kSaveName);
    ASSERT_FALSE(saved.empty());

    test::TempFolder content;
    std::filesystem::copy(VEK_BUNDLE_DIR, content / "Bundle", std::filesystem::copy_options::recursive);
    ASSERT_TRUE(std::filesystem::remove(content / "Bundle/SpaceMaps/outer_rim.ge"));
    FileHandler::Init(content / "Bundle", m_user / "user");
    SettingsHandler& settings = *SettingsHandler::Instance();
    settings.Register("Menus.TriggerMenu", "", "", SettingsHandler::kTemporary, SettingsHandler::kInternal);
    settings.Set("Game.LoadSaveGame", Variant(true));
    const std::unique_ptr<Ingame> state = MakeState();
    for (int i = 0; i < 10; ++i)
        Tick(*state);
    EXPECT_EQ(state->GetGame(), nullptr);
    EXPECT_EQ(requests, (std::vector<Request>{{1, 4, true}}));
    EXPECT_TRUE(HasPopup());
    EXPECT_TRUE(m_log.Contains("Could not read file SpaceMaps/outer_rim.ge"));
    EXPECT_EQ(settings.GetString("Menus.TriggerMenu"), "");
    EXPECT_TRUE(profiles.GetCurrentSlot().IsReadable());
    EXPECT_EQ(test::UserFile(test::kSaveName), saved) << "byte for byte";
}

// The build draws from a generator of its own, seeded by one draw of the global one when it is asked
// for: the main thread may draw from the global one meanwhile (for every sound it plays), and the same
// seed still gives the same campaign. Once shown, the battle's hulls draw their decals from the global one
// on the main thread: the first hull starts from the state the build left.
TEST_F(IngameTest, TheBuildDrawsOnlyItsSeedFromTheGlobalGenerator)
{
    std::optional<std::pair<uint32_t, uint32_t>> firstCampaign;
    for (const int drawsDuringTheBuild : {0, 100}) {
        SCOPED_TRACE(drawsDuringTheBuild);
        Random::InitGlobal(7);
        std::unique_ptr<Ingame> state;
        {
            WorkerGate gate;
            state = MakeState();
            for (int i = 0; i < drawsDuringTheBuild; ++i)
                Random::GetGlobal().NextUInt32();
        }
        Random expected(7);
        for (int i = 0; i <= drawsDuringTheBuild; ++i)
            expected.NextUInt32();
        TickUntilShown(*state);
        std::pair<uint32_t, uint32_t> wanted;
        expected.GetState(wanted.first, wanted.second);
        const std::string seed = std::to_string(wanted.first) + "," + std::to_string(wanted.second);
        const SettingsHandler& settings = *SettingsHandler::Instance();
        EXPECT_TRUE(settings.GetString("Game.PlayerHullSeed") == seed ||
                    settings.GetString("Game.EnemyHullSeed") == seed)
            << "one draw for the build, the rest the main thread's";
        std::pair<uint32_t, uint32_t> campaign;
        state->GetGame()->GetSession().GetPersistent().CampaignRandom.GetState(campaign.first,
                                                                               campaign.second);
        if (firstCampaign) {
            EXPECT_EQ(campaign, *firstCampaign);
        }
        firstCampaign = campaign;
    }
}

// Until the crew's ship leads there, the setting shows the map once the campaign has started: a tap on the
// pirates' den sends the ship along the route, 0.25 s an edge; accepting there requests the den's
// encounter; a save keeps the ship and its node.
TEST_F(IngameTest, TheSettingShowsTheSpaceMapWhereTheShipGoesWhereTapped)
{
    SettingsHandler& settings = *SettingsHandler::Instance();
    settings.Set(Ingame::kStartOnSpaceMapSetting, Variant(true));
    std::unique_ptr<Ingame> state = MakeState();
    Game* game = ShowPastCutscene(*state);
    GameSession& session = game->GetSession();
    ASSERT_TRUE(session.IsOnSpaceMap());
    SpaceWorld& world = game->GetSpaceGame().GetWorld();
    const SpaceMapNode& den = *session.spaceMap.FindNodeByName("pirate_den");
    ASSERT_EQ(den.encounter, "pirate_raid");
    const uint32_t shipId = world.GetPlayerShip()->id;
    // Its quest, once the two before it are done, no longer keeps the den closed.
    session.GetPersistent().Quests.CompleteWithPrerequisites("salvage_run");
    session.LeaveSpaceMap();
    session.EnterSpaceMap();
    // The camera tour of the new quests, which the first frames start, runs first.
    for (int i = 0; i < 60; ++i)
        Tick(*state);
    for (int i = 0; i < 1200 && (!world.cameraTargets.empty() || world.tourPending); ++i)
        Tick(*state);
    ASSERT_TRUE(world.cameraTargets.empty());

    UserInput tap;
    tap.pointer.position = tap.pointer.pressPosition = world.WorldToScreen(den.position);
    tap.pointer.hover = tap.pointer.pressed = tap.pointer.released = tap.pointer.tap = true;
    state->HandleInput(tap);
    ASSERT_TRUE(world.GetPlayerShip()->moving);
    // Two edges from the home dock.
    int frames = 0;
    for (; frames < 120 && world.GetPlayerShip()->moving; ++frames)
        Tick(*state);
    EXPECT_NEAR(frames, 30, 1);
    EXPECT_EQ(world.GetPlayerShip()->node, &den);
    EXPECT_EQ(session.GetPersistent().SpaceMapNode, den.id);

    UserInput accept;
    accept.GetAction("menu_accept").flags = kActionPressed;
    state->HandleInput(accept);
    ASSERT_NE(session.pendingTrigger, nullptr);
    EXPECT_EQ(*session.pendingTrigger, EncounterTrigger("pirate_raid", "pirate_den"));

    session.pendingTrigger.reset();
    game->SaveGame();
    game->WritePendingSave();
    state.reset();
    settings.Set("Game.LoadSaveGame", Variant(true));
    state = MakeState();
    TickUntilShown(*state);
    ASSERT_TRUE(state->GetGame()->GetSession().IsOnSpaceMap());
    const SpaceActor* ship = state->GetGame()->GetSpaceGame().GetWorld().GetPlayerShip();
    ASSERT_NE(ship, nullptr);
    EXPECT_EQ(ship->id, shipId);
    ASSERT_NE(ship->node, nullptr);
    EXPECT_EQ(ship->node->name, "pirate_den");
    settings.Set(Ingame::kStartOnSpaceMapSetting, Variant(false));
}

// The whole loop of a mission: the trigger leaves the map and asks for a save, the next frame prepares the
// mission and generates the ship on the worker, and its result joins the world on the main thread; the
// won mission's menus, its exit and the restart lead back aboard the crew's ship and from there, as a
// player taps the console, onto the map.
TEST_F(IngameTest, ATriggerLoadsTheEncounterOnTheWorkerAndTheWonMissionLeadsBackAboardAndOntoTheMap)
{
    std::unique_ptr<Ingame> state = MakeState();
    Game* game = ShowPastCutscene(*state);
    GameSession& session = game->GetSession();
    World& world = game->GetWorld();
    session.EnterSpaceMap();
    session.pendingTrigger = std::make_shared<EncounterTrigger>("scout_wreck", "wreck_drift");

    Tick(*state);
    ASSERT_NE(session.pendingTrigger, nullptr);
    EXPECT_TRUE(session.pendingTrigger->transitionStarted);
    EXPECT_FALSE(session.IsOnSpaceMap());
    EXPECT_EQ(world.EncounterState, EncounterSimulator::kStateNone);
    {
        // A quit now reloads into the same request.
        uint32_t version = 0;
        const std::shared_ptr<InputArchive> in = SaveFile::Read(test::kSaveName, version);
        Persistent campaign;
        campaign.Load(*in);
        GameSession saved(std::make_shared<Persistent>());
        saved.Load(*in);
        ASSERT_NE(saved.pendingTrigger, nullptr);
        EXPECT_EQ(saved.pendingTrigger->encounter, "scout_wreck");
        EXPECT_TRUE(saved.pendingTrigger->transitionStarted);
    }

    Tick(*state);
    EXPECT_EQ(session.pendingTrigger, nullptr);
    ASSERT_NE(world.CurrentEncounter, nullptr);
    EXPECT_EQ(world.CurrentEncounter->GetName().view(), "scout_wreck");
    EXPECT_EQ(world.EncounterLocation, "wreck_drift");
    for (int i = 0; i < 300 && game->IsLoading(); ++i)
        Tick(*state);
    ASSERT_FALSE(game->IsLoading());
    EXPECT_GE(world.EncounterState, EncounterSimulator::kStateDocking);
    ASSERT_EQ(world.MissionObjectives.size(), 2u);
    EXPECT_EQ(world.MissionObjectives[0].State, ObjectiveState::kActive);
    EXPECT_EQ(world.MissionObjectives[1].State, ObjectiveState::kInactive);
    // The scout the wreck brought for the objective.
    uint32_t scout = 0;
    world.Registry.Actors.ForEach([&](Actor& actor) {
        if (actor.ObjectiveId == int32_t(world.MissionObjectives[0].Id))
            scout = actor.Id;
    });
    ASSERT_NE(scout, 0u);
    game->GetSimulator().GetQuestSimulator().OnEntityRemoved(scout);
    EXPECT_GE(world.MissionObjectives[0].State, ObjectiveState::kDone);
    // The completion's step, the next group, the party already aboard, then the 2 s of the evacuation.
    for (int i = 0; i < 240 && game->GetSimulator().GetMissionCompleteSimulator().GetPhase() ==
                                   MissionCompleteSimulator::Phase::kIdle;
         ++i)
        Tick(*state);
    EXPECT_GE(world.MissionObjectives[1].State, ObjectiveState::kDone);
    EXPECT_NE(game->GetSimulator().GetMissionCompleteSimulator().GetPhase(),
              MissionCompleteSimulator::Phase::kIdle);

    // The campaign's first quest is this encounter's: won once the summary stores the result, and the
    // quest it unlocks starts by itself.
    QuestState& quests = session.GetPersistent().Quests;
    EXPECT_GT(quests.Find("first_steps")->Presentation, 0);
    EXPECT_FALSE(quests.IsCompleted("first_steps"));
    for (int i = 0; i < 600 && game->GetSimulator().GetMissionCompleteSimulator().GetPhase() <
                                   MissionCompleteSimulator::Phase::kSummary;
         ++i)
        Tick(*state);
    EXPECT_TRUE(quests.IsCompleted("first_steps"));
    EXPECT_TRUE(quests.IsAvailableByName("second_steps"));
    EXPECT_GT(quests.Find("second_steps")->Presentation, 0);

    // The player answers the HUD's menus as they come, the real summary first, then the real experience
    // menu; only once that has closed is the mission complete and its exit confirmed.
    const MissionCompleteSimulator& complete = game->GetSimulator().GetMissionCompleteSimulator();
    const ModalSlots& slots = game->GetSimulator().GetUserInterface().GetSlots();
    std::vector<std::string> seen;
    for (int i = 0; i < 1200 && complete.GetPhase() != MissionCompleteSimulator::Phase::kDone; ++i) {
        const char* open = slots.GetAs<MissionSummaryMenu>(ModalSlot::Summary)  ? "summary"
                           : slots.GetAs<ExperienceMenu>(ModalSlot::Experience) ? "experience"
                                                                                : nullptr;
        if (open && (seen.empty() || seen.back() != open))
            seen.push_back(open);
        EXPECT_FALSE(world.MissionCompleteFlag) << "before the menus closed";
        if (i % 10 == 0) {
            UserInput answer;
            answer.GetAction("menu_cancel").flags = kActionPressed;
            state->HandleInput(answer);
        }
        Tick(*state);
    }
    ASSERT_EQ(complete.GetPhase(), MissionCompleteSimulator::Phase::kDone);
    EXPECT_EQ(seen, (std::vector<std::string>{"summary", "experience"}));
    EXPECT_TRUE(world.MissionCompleteFlag);

    // The exit fades out over 2 s, charges no mission-fail cost for the won mission, and the game restarts
    // over the same campaign record.
    const int32_t money = session.GetPersistent().Money;
    const auto failed = session.GetPersistent().MissionsFailed;
    const Persistent* campaign = &session.GetPersistent();
    int frames = 0;
    for (; frames < 300 && state->GetGame() == game; ++frames)
        Tick(*state);
    EXPECT_NEAR(frames * test::kFrameTime, EncounterSimulator::kExitFadeSeconds, 0.5f);
    EXPECT_EQ(campaign->Money, money);
    EXPECT_EQ(campaign->MissionsFailed, failed);
    TickUntilShown(*state);
    game = state->GetGame();
    ASSERT_EQ(&game->GetSession().GetPersistent(), campaign);

    // Home: the crew aboard its own ship, no encounter, the wreck gone; a save keeps the won campaign.
    World& home = game->GetWorld();
    EXPECT_EQ(home.CurrentEncounter, nullptr);
    EXPECT_EQ(home.EncounterState, EncounterSimulator::kStateNone);
    home.Registry.TileMaps.ForEach([&](const TileMap& map) { EXPECT_EQ(map.Id, home.PlayerShipId); });
    for (const uint32_t id : home.CrewIds) {
        const Actor* actor = home.Registry.FindActor(id);
        ASSERT_NE(actor, nullptr);
        EXPECT_EQ(home.GetTileMapIdAtEntity(*actor), home.PlayerShipId);
    }
    game->SaveGame();
    game->WritePendingSave();
    {
        uint32_t version = 0;
        const std::shared_ptr<InputArchive> in = SaveFile::Read(test::kSaveName, version);
        ASSERT_NE(in, nullptr);
        Persistent saved;
        saved.Load(*in);
        EXPECT_TRUE(saved.Quests.IsCompleted("first_steps"));
        EXPECT_TRUE(saved.Encounters["scout_wreck"].Completed);
    }

    // And as a player goes there, the compact minimap showing: a tap on the ship's console walks the leader
    // over and uses it, which opens the map again, the ship where it was. Each frame hands the game its
    // input, as the engine does.
    const GameObject* console = nullptr;
    home.Registry.GameObjects.ForEach([&](GameObject& object) {
        if (object.Definition && object.Definition->GetName().view() == "map_console")
            console = &object;
    });
    ASSERT_NE(console, nullptr);
    for (int i = 0; i < 60; ++i)
        Tick(*state);
    UserInput tap;
    tap.pointer.position = tap.pointer.pressPosition =
        TransformPoint(home.Camera.view, console->Body.GetPosition());
    tap.pointer.hover = tap.pointer.pressed = tap.pointer.released = tap.pointer.tap = true;
    state->HandleInput(tap);
    for (int i = 0; i < 600 && !game->GetSession().IsOnSpaceMap(); ++i) {
        UserInput none;
        state->HandleInput(none);
        Tick(*state);
    }
    ASSERT_TRUE(game->GetSession().IsOnSpaceMap());
    const SpaceActor* ship = game->GetSpaceGame().GetWorld().GetPlayerShip();
    ASSERT_NE(ship, nullptr);
    ASSERT_NE(ship->node, nullptr);
    EXPECT_EQ(ship->node->id, campaign->SpaceMapNode);
}

TEST_F(IngameTest, AGameDestroyedMidLoadDropsTheJobAndLeavesTheSlotFileAlone)
{
    std::unique_ptr<Ingame> state = MakeState();
    Game* game = ShowPastCutscene(*state);
    game->SaveGame();
    game->WritePendingSave();
    const std::vector<uint8_t> before = test::UserFile(test::kSaveName);
    auto trigger = std::make_shared<EncounterTrigger>("scout_wreck", "11");
    trigger->transitionStarted = true;
    game->GetSession().pendingTrigger = trigger;
    {
        WorkerGate gate;
        m_time += test::kFrameTime;
        state->Update(UpdateInfo{test::kFrameTime, m_time, false});
        ASSERT_TRUE(game->IsLoading());
        state.reset();
        gate.Open();
    }
    while (GetThreadedWorkQueue()->IsBusy())
        std::this_thread::yield();
    GetPumpedWorkQueue()->Pump();
    EXPECT_EQ(test::UserFile(test::kSaveName), before);
}

TEST_F(IngameTest, TheConsoleAboardOpensTheMapOutsideCombat)
{
    std::unique_ptr<Ingame> state = MakeState();
    Game* game = ShowPastCutscene(*state);
    World& world = game->GetWorld();
    GameSession& session = game->GetSession();
    uint32_t console = 0;
    world.Registry.GameObjects.ForEach([&](GameObject& object) {
        if (object.Definition && object.Definition->GetName().view() == "map_console")
            console = object.Id;
    });
    ASSERT_NE(console, 0u);
    InteractionSimulator& interaction = game->GetSimulator().GetInteractionSimulator();
    session.SetGameState(GameState::Combat);
    interaction.Interact(world.LeaderActorId, console, kObjectFunctionConsoleMap);
    EXPECT_FALSE(session.IsOnSpaceMap());
    session.SetGameState(GameState::Roaming);
    interaction.Interact(world.LeaderActorId, console, kObjectFunctionConsoleMap);
    EXPECT_TRUE(session.IsOnSpaceMap());
}

TEST_F(IngameTest, UnknownAndCurrentEncountersAreDroppedWithoutALoad)
{
    std::unique_ptr<Ingame> state = MakeState();
    Game* game = ShowPastCutscene(*state);
    GameSession& session = game->GetSession();
    World& world = game->GetWorld();
    session.EnterSpaceMap();
    session.pendingTrigger = std::make_shared<EncounterTrigger>("no_such_encounter", "");
    Tick(*state);
    EXPECT_EQ(session.pendingTrigger, nullptr);
    EXPECT_TRUE(session.IsOnSpaceMap());
    EXPECT_FALSE(game->IsLoading());

    world.CurrentEncounter = EncounterDefinition::GetTable().Find("scout_wreck");
    session.pendingTrigger = std::make_shared<EncounterTrigger>("scout_wreck", "");
    Tick(*state);
    EXPECT_EQ(session.pendingTrigger, nullptr);
    EXPECT_FALSE(session.IsOnSpaceMap());
    EXPECT_FALSE(game->IsLoading());
}

} // namespace
} // namespace vek
