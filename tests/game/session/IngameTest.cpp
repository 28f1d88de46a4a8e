#include "game/session/Ingame.h"

#include "engine/graphics/DrawContext.h"
#include "engine/graphics/PrimitiveBatch.h"
#include "engine/graphics/QuadBatch.h"
#include "engine/graphics/RecordingDevice.h"
#include "engine/runtime/UserInput.h"
#include "game/battle/Simulator.h"
#include "game/menus/LoadingMenu.h"
#include "game/mission/EncounterSimulator.h"

#include "GameFixture.h"

#include <filesystem>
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

class IngameTest : public test::GameFixture
{
protected:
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
         {{1, true, 1, false, 15}, {2, true, 1, false, 24}, {2, false, 1, false, 1}, {0, false, 0, true, 25}}},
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

} // namespace
} // namespace vek
