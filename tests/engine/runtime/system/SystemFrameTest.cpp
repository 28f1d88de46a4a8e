/*
 * Runs the engine frame by frame through the harness and checks what one frame does: time scaling,
 * debug switches, the two work queues, error handling, input and the game's hooks. A test usually
 * starts the engine, runs it until start-up is over, changes a switch or installs a callback, and
 * then runs frames. It judges them by the returned frame record, the log of state calls and the
 * texts drawn. Tests that loop over cases stop the engine at the end of each one, so every case
 * begins with a fresh start.
 */
#include "../EngineHarness.h"

#include "engine/foundation/color/PackedColor.h"
#include "engine/foundation/math/Random.h"
#include "engine/foundation/settings/CheckReleaseError.h"
#include "engine/foundation/settings/LogHandler.h"
#include "engine/foundation/settings/SettingsHandler.h"
#include "engine/runtime/debug/DebugDraw.h"
#include "engine/runtime/debug/PerformanceOverlay.h"
#include "engine/runtime/input/UserInput.h"
#include "engine/runtime/progress/AchievementProgress.h"
#include "engine/runtime/system/SystemComponents.h"
#include "engine/runtime/work/WorkQueues.h"

#include "../../../support/LogCapture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace vek::testing {
namespace {

using SystemFrame = EngineHarness;

TEST_F(SystemFrame, LongFrameAdvancesTheGameByAtMostATenth)
{
    Start({0});
    RunUntilIdle();
    // An ordinary frame gives the starting time; the long frame after it may add only 0.1 to it,
    // not 0.5.
    const double before = Frame(0.02f).info.time;
    const FrameRecord frame = Frame(0.5f);
    EXPECT_FLOAT_EQ(frame.info.dt, 0.1f);
    EXPECT_NEAR(frame.info.time - before, 0.1, 1e-6);
    EXPECT_FLOAT_EQ(frame.drawFrameTime, 0.5f) << "the draw's frame time is not clamped";
}

TEST_F(SystemFrame, TimeSwitchesScaleTheTickAndTheDraw)
{
    struct Case
    {
        const char* name;
        DebugSwitches switches;
        float dt;
        float updateDt;
        float drawFrameTime;
    };
    auto switches = [](bool slowMo, bool speedUp, bool strong, bool still) {
        DebugSwitches result;
        result.slowMo = slowMo;
        result.speedUp = speedUp;
        result.strongModifier = strong;
        result.still = still;
        return result;
    };
    // Slow motion multiplies by 0.25 and speed-up by 4, so both together cancel out. The strong
    // modifier affects tick and draw differently: 0.04 becomes 0.002 for the tick and 0.001 for
    // the draw, and 0.004 becomes 0.08 and 0.16. The clamp comes after the scaling and only for
    // the tick: 0.05 times 4 is 0.2, which the tick cuts to 0.1 and the draw keeps. Still wins
    // over the other switches.
    const Case cases[] = {
        {"none", switches(false, false, false, false), 0.04f, 0.04f, 0.04f},
        {"slow motion", switches(true, false, false, false), 0.04f, 0.01f, 0.01f},
        {"strong slow motion", switches(true, false, true, false), 0.04f, 0.002f, 0.001f},
        {"speed-up", switches(false, true, false, false), 0.01f, 0.04f, 0.04f},
        {"strong speed-up", switches(false, true, true, false), 0.004f, 0.08f, 0.16f},
        {"speed-up past the clamp", switches(false, true, false, false), 0.05f, 0.1f, 0.2f},
        {"slow motion and speed-up", switches(true, true, false, false), 0.04f, 0.04f, 0.04f},
        {"still", switches(true, true, false, true), 0.04f, 0.0f, 0.0f},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        Start({0});
        RunUntilIdle();
        // Set after start-up, so that only the measured frame is scaled. Replacing the whole
        // struct leaves no switch over from the case before.
        System::GetDebugSwitches() = test.switches;
        const FrameRecord frame = Frame(test.dt);
        EXPECT_FLOAT_EQ(frame.info.dt, test.updateDt);
        EXPECT_FLOAT_EQ(frame.drawFrameTime, test.drawFrameTime);
        Stop();
    }
}

TEST_F(SystemFrame, StepRunsOneTickAtTheRawFrameTimeThenStandsStill)
{
    Start({0});
    RunUntilIdle();
    // The reference stays bound to the engine's own switches, so the test sees the engine lower
    // step once it is served. Still is left on, and the next frame therefore has a time step of 0.
    DebugSwitches& switches = System::GetDebugSwitches();
    switches.still = true;
    switches.step = true;
    EXPECT_FLOAT_EQ(Frame(0.03f).info.dt, 0.03f);
    EXPECT_FALSE(switches.step);
    EXPECT_TRUE(switches.still);
    EXPECT_FLOAT_EQ(Frame(0.03f).info.dt, 0.0f);
}

TEST_F(SystemFrame, DebugButtonsAreServedOnceByTheNextTick)
{
    Start({0});
    RunUntilIdle();
    DebugSwitches& switches = System::GetDebugSwitches();
    GetDebugDraw()->AddMessage("probe", fpRect(0.0f, 0.0f, 400.0f, 50.0f), 0, ColorWhite(), 100.0f);
    Frame(0.02f);
    // Proves that the message was being drawn, without which its absence after the clearing would
    // mean nothing.
    ASSERT_EQ(DrawnTextColours("probe").size(), 1u);
    switches.clearDebugDraw = true;
    Frame(0.02f);
    EXPECT_TRUE(DrawnTextColours("probe").empty());
    EXPECT_FALSE(switches.clearDebugDraw);

    int resets = 0;
    const ConnectionHandle connection =
        AchievementProgress::Instance().GetResetEvent().Connect([&resets] { ++resets; });
    // The first of the two frames serves the request and lowers the switch, so the second finds
    // nothing to do and the count stays at 1.
    switches.resetAchievements = true;
    Frame(0.02f);
    Frame(0.02f);
    EXPECT_EQ(resets, 1);
    EXPECT_FALSE(switches.resetAchievements);
}

// The game's hooks hear of the profile list at start-up and of the reset before the flush.
TEST_F(SystemFrame, ResetProgressRestoresTheSettingsOnceAProfileListExists)
{
    struct Case
    {
        const char* name;
        bool profileList;
        float volume;
        bool stillPending;
    };
    // The test sets the volume to 0.3, and a completed reset brings it back to 0.64. Without a
    // profile list the volume keeps 0.3 and the switch stays raised, so the request is not lost.
    const Case cases[] = {
        {"with a profile list", true, 0.64f, false},
        {"without one it waits", false, 0.3f, true},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        GameHooks hooks;
        if (test.profileList) {
            // The engine only hands the profile list on, so any non-null handle stands in for one.
            hooks.createProfileList = [] {
                // The returned pointer shares ownership of the int and only carries the other
                // type. The int is what gets deleted in the end, and no ProfileList is ever
                // constructed or destroyed. It must not be dereferenced.
                auto anchor = std::make_shared<int>(0);
                return std::shared_ptr<ProfileList>(anchor, reinterpret_cast<ProfileList*>(anchor.get()));
            };
        }
        int asked = 0;
        std::vector<float> volumesAtReset;
        hooks.profilesAvailable = [&asked](ProfileList&) { return ++asked; };
        // Records the volume at the moment of the call. The expected 0.3 shows that the hook runs
        // while the old settings are still in place.
        hooks.onResetProgress = [&volumesAtReset](ProfileList&) {
            volumesAtReset.push_back(SettingsHandler::Instance()->GetFloat("MusicVolume"));
        };
        Start({0}, false, hooks);
        RunUntilIdle();
        SettingsHandler::Instance()->Set("MusicVolume", 0.3f);
        System::GetDebugSwitches().resetProgress = true;
        Frame(0.02f);
        EXPECT_FLOAT_EQ(SettingsHandler::Instance()->GetFloat("MusicVolume"), test.volume);
        EXPECT_EQ(System::GetDebugSwitches().resetProgress, test.stillPending);
        // The profile list is offered once in the whole run; the reset does not offer it again.
        EXPECT_EQ(asked, test.profileList ? 1 : 0);
        EXPECT_EQ(volumesAtReset, test.profileList ? std::vector<float>{0.3f} : std::vector<float>{});
        Stop();
    }
}

TEST_F(SystemFrame, TurningShowLogOffClearsTheOnScreenLog)
{
    Start({0});
    RunUntilIdle();
    DebugSwitches& switches = System::GetDebugSwitches();
    // The log is switched on and given a frame before the warning is written, and the yellow text
    // then proves that it was on screen.
    switches.showLog = true;
    Frame(0.02f);
    LogHandler::Log(LogChannel::kScreen, LogHandler::kWarning, "a passing warning");
    Frame(0.02f);
    ASSERT_EQ(DrawnTextColours("a passing warning"), std::vector<uint32_t>{PackedColorYellow()});
    switches.showLog = false;
    Frame(0.02f);
    Frame(0.02f);
    EXPECT_TRUE(DrawnTextColours("a passing warning").empty()) << "a warning would otherwise stay 60 s";
}

TEST_F(SystemFrame, ShowFpsShowsTheOverlayAndCaptureHidesTheDebugDraw)
{
    Start({0});
    RunUntilIdle();
    DebugSwitches& switches = System::GetDebugSwitches();
    switches.showFps = true;
    // Thirty frames of 0.05 make 1.5 seconds of frame time, enough for the overlay to have
    // refreshed its text.
    for (int frame = 0; frame < 30; ++frame)
        Frame(0.05f);
    EXPECT_FALSE(GetPerformanceOverlay().GetFrameRateText().empty()) << "refreshed while shown";
    EXPECT_EQ(DrawnTextColours(GetPerformanceOverlay().GetFrameRateText()),
              std::vector<uint32_t>{ColorWhite()});
    // Its own markup colours it, so only that it is drawn once.
    EXPECT_EQ(DrawnTextColours(GetPerformanceOverlay().GetDrawCallText()).size(), 1u);

    GetDebugDraw()->AddMessage("probe", fpRect(0.0f, 0.0f, 400.0f, 50.0f), 0, ColorWhite(), 100.0f);
    // Capture only hides: the probe message is drawn again as soon as the switch is off, unlike
    // with clearDebugDraw, which removes it.
    switches.capture = true;
    Frame(0.02f);
    EXPECT_TRUE(DrawnTextColours("probe").empty());
    EXPECT_TRUE(DrawnTextColours(GetPerformanceOverlay().GetFrameRateText()).empty());
    switches.capture = false;
    Frame(0.02f);
    EXPECT_EQ(DrawnTextColours("probe").size(), 1u);
    switches.showFps = false;
    Frame(0.02f);
    EXPECT_TRUE(DrawnTextColours(GetPerformanceOverlay().GetFrameRateText()).empty());
}

TEST_F(SystemFrame, MainThreadQueueIsPumpedFirstInEveryTick)
{
    Start({0});
    RunUntilIdle();
    // Drops the events of start-up, so that the comparison below begins with the first tick run
    // here.
    TakeEvents();
    int tick = 0;
    // Each of the first two updates posts a job, and that job posts a follow-up while the queue is
    // being pumped. A job posted during the pump waits for the next tick. So job 1 runs at the
    // start of tick 2, and follow-up 1 in tick 3 ahead of job 2, which was queued after it. The
    // fourth frame runs the last follow-up.
    m_log.onUpdate = [&](int) {
        const int posted = ++tick;
        if (posted > 2)
            return;
        GetPumpedWorkQueue()->Post([this, posted] {
            m_log.events.push_back("job " + std::to_string(posted));
            GetPumpedWorkQueue()->Post(
                [this, posted] { m_log.events.push_back("follow-up " + std::to_string(posted)); });
        });
    };
    for (int frame = 0; frame < 4; ++frame)
        Frame(0.02f);
    EXPECT_EQ(TakeEvents(), (std::vector<std::string>{"update 0", "job 1", "update 0", "follow-up 1", "job 2",
                                                      "update 0", "follow-up 2", "update 0"}));
}

TEST_F(SystemFrame, ThrowingWorkerJobIsReportedByTheNextTickAndStopsTheWorker)
{
    struct Case
    {
        const char* name;
        std::function<void()> job;
        std::string report;
    };
    // An exception's text is kept behind the prefix, and something thrown that is no exception
    // gets a fixed text instead.
    const Case cases[] = {
        {"standard exception", [] { throw std::runtime_error("atlas unreadable"); },
         "Worker thread: atlas unreadable"},
        {"anything else", [] { throw 7; }, "Worker thread: unknown exception"},
        // A fatal message on the worker throws there.
        {"fatal log", [] { LogHandler::Log(LogChannel::kSystem, LogHandler::kFatal, "pool exhausted"); },
         "Worker thread: pool exhausted"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        Start({0});
        RunUntilIdle();
        bool laterJobRan = false;
        ThreadedWorkQueue* worker = GetThreadedWorkQueue();
        worker->Post(test.job);
        // Waits behind the throwing job and must never run, because the first exception ends the
        // worker.
        worker->Post([&laterJobRan] { laterJobRan = true; });
        // The report comes with the first tick after the worker published it.
        FrameRecord frame;
        // The worker runs on its own thread, so the tick that sees the failure cannot be known
        // beforehand. The loop runs frames with a pause of a millisecond and gives up after 10000.
        // It leaves the failing tick's record in frame for the check below.
        for (int attempt = 0; attempt < 10000 && !System::IsFailed(); ++attempt) {
            frame = Frame(0.02f);
            if (!System::IsFailed())
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_TRUE(System::IsFailed());
        EXPECT_EQ(System::GetFailureMessage(), test.report);
        EXPECT_EQ(frame.updated, -1) << "the reporting tick calls no state";
        // Posting to the stopped worker is still allowed, but the job stays in the queue, which is
        // why the worker goes on reporting itself as busy.
        worker->Post([&laterJobRan] { laterJobRan = true; });
        const FrameRecord after = Frame(0.02f);
        EXPECT_EQ(after.updated, -1);
        EXPECT_EQ(after.drawFrameTime, -1.0f);
        EXPECT_TRUE(worker->IsBusy());
        // The queued jobs refer to laterJobRan, a local of this loop pass, so the engine is
        // stopped before the flag is read and goes out of scope.
        Stop();
        EXPECT_FALSE(laterJobRan);
    }
}

TEST_F(SystemFrame, CheckErrorFromAnyStateCallFailsTheEngineAndTheFrameGoesOn)
{
    struct Case
    {
        const char* name;
        std::function<void(ProbeLog&, std::function<void(int)>)> install;
    };
    // Each case puts the same failing callback into a different state call, and the results must
    // not depend on which one it was.
    const Case cases[] = {
        {"update", [](ProbeLog& log, std::function<void(int)> fail) { log.onUpdate = fail; }},
        {"pre-draw", [](ProbeLog& log, std::function<void(int)> fail) { log.onPreDraw = fail; }},
        {"draw", [](ProbeLog& log, std::function<void(int)> fail) { log.onDraw = fail; }},
        {"input", [](ProbeLog& log, std::function<void(int)> fail) { log.onInput = fail; }},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        Start({0});
        RunUntilIdle();
        test::LogCapture log(LogChannel::kSystem);
        test.install(m_log, [](int) { VEK_CHECK(false, "sprite set missing"); });
        UserInput input;
        // Emit calls the state at once, outside any frame. The input case therefore fails here and
        // the other three inside the following frame, and in neither place may the error reach the
        // test.
        m_input->GetInputEvent().Emit(input);
        Frame(0.02f);
        ASSERT_TRUE(System::IsFailed());
        EXPECT_EQ(System::GetFailureMessage(), "sprite set missing");
        EXPECT_TRUE(log.Contains("sprite set missing")) << "the reported error is logged";

        // Discards what was logged up to the failure, so that the input and the frame that follow
        // must add nothing.
        TakeEvents();
        m_input->GetInputEvent().Emit(input);
        const FrameRecord after = Frame(0.02f);
        EXPECT_EQ(after.updated, -1);
        EXPECT_EQ(after.drawFrameTime, -1.0f);
        EXPECT_TRUE(TakeEvents().empty()) << "a failed engine calls no state";
        EXPECT_EQ(m_host->GetError(), "sprite set missing");
        Stop();
    }
}

TEST_F(SystemFrame, CheckErrorWhileCreatingAStateFailsTheEngineAndTheFrameGoesOn)
{
    GameHooks hooks;
    // The failing factory is registered for state 0 by the game's hook, and Start gets an empty
    // list so that the harness supplies none. The return after the check is never reached.
    hooks.registerGameTypes = [] {
        System::RegisterState(0,
                              [](System::MessageHandler, SystemComponents&) -> std::unique_ptr<StateSurface> {
                                  VEK_CHECK(false, "logo sprites missing");
                                  return nullptr;
                              });
    };
    Start({}, false, hooks);
    RunUntilIdle();
    EXPECT_TRUE(System::IsFailed());
    EXPECT_EQ(System::GetFailureMessage(), "logo sprites missing");
    EXPECT_EQ(m_host->GetError(), "logo sprites missing");
}

TEST_F(SystemFrame, OtherExceptionsLeaveTheFrameToTheHost)
{
    Start({0});
    RunUntilIdle();
    // An exception that is not a failed check is not turned into an engine failure. RunFrame
    // returns false and the host keeps the text behind "frame: ", while IsFailed stays false. The
    // host is called directly here to get at that return value.
    m_log.onUpdate = [](int) { throw std::runtime_error("out of memory"); };
    EXPECT_FALSE(m_host->RunFrame(0.02f));
    EXPECT_EQ(m_host->GetError(), "frame: out of memory");
    EXPECT_FALSE(System::IsFailed());
}

TEST_F(SystemFrame, InputReachesTheStateAndRecordsTheDevice)
{
    Start({0});
    // The device reads 9 until the first input arrives. Afterwards it follows the latest input: 1
    // counts as mouse and keyboard, 2 does not.
    EXPECT_EQ(System::GetInputDevice(), 9);
    UserInput input;
    input.device = 1;
    m_input->GetInputEvent().Emit(input);
    EXPECT_TRUE(System::IsMouseAndKeyboard()) << "recorded even before a state exists";
    RunUntilIdle();
    TakeEvents();
    input.device = 2;
    m_input->GetInputEvent().Emit(input);
    // Read without running a frame, so the input must reach the state during Emit itself.
    EXPECT_EQ(TakeEvents(), std::vector<std::string>{"input 0"});
    EXPECT_EQ(System::GetInputDevice(), 2);
    EXPECT_FALSE(System::IsMouseAndKeyboard());
}

TEST_F(SystemFrame, FailedStartUpKeepsTheFrameGoingWithoutStates)
{
    GameHooks hooks;
    // Fails during start-up, before there is a state. Start itself still returns, and the error is
    // found through IsFailed.
    hooks.initGameGraphics = [](SystemComponents&, System::MessageHandler) {
        VEK_CHECK(false, "render targets unavailable");
    };
    Start({0}, false, hooks);
    EXPECT_TRUE(System::IsFailed());
    EXPECT_EQ(System::GetFailureMessage(), "render targets unavailable");
    // The three frames add up to 0.3 seconds, over which a running fade would have moved away from
    // 255.
    for (int frame = 0; frame < 3; ++frame)
        EXPECT_EQ(Frame(0.1f).fadeAlpha, 255) << "the machine stays armed and black";
    EXPECT_TRUE(TakeEvents().empty());
}

TEST_F(SystemFrame, GameHooksRunInTheirPlaces)
{
    std::vector<std::string> calls;
    GameHooks hooks;
    hooks.registerGameTypes = [&calls] { calls.push_back("register"); };
    // The input handler must already exist when this hook runs. The message handler must be usable
    // too: a message sent from inside the hook is answered with 0.
    hooks.initGameGraphics = [&calls](SystemComponents& components, System::MessageHandler sendMessage) {
        calls.push_back(components.inputHandler ? "graphics with input" : "graphics");
        EXPECT_EQ(sendMessage({7, 0}), 0);
    };
    hooks.processAppStateCommands = [&calls] { calls.push_back("commands"); };
    Start({0}, false, hooks);
    // One frame gives exactly one "commands" entry, after the two entries made during start-up.
    Frame(0.02f);
    EXPECT_EQ(calls, (std::vector<std::string>{"register", "graphics with input", "commands"}));
}

TEST_F(SystemFrame, SceneWordsNameTheStateThenTheGamesWords)
{
    GameHooks hooks;
    // The hook is also called while no state exists and then gets null, so a game's version has to
    // handle that.
    hooks.describeScene = [](const StateSurface* state) {
        return state ? std::string("menu=probe") : std::string("menu=none");
    };
    Start({0}, false, hooks);
    EXPECT_EQ(System::DescribeScene(), "state=none menu=none");
    RunUntilIdle();
    EXPECT_EQ(System::DescribeScene(), "state=logos menu=probe");
    System::ReportError("no sprites");
    // A failed engine calls no state, nor the game about one.
    EXPECT_EQ(System::DescribeScene(), "state=error");
}

TEST_F(SystemFrame, AGivenSeedRepeatsTheGlobalGeneratorsNumbers)
{
    // Must be set before Start, which seeds the global generator.
    randomSeed = 5;
    std::vector<uint32_t> runs;
    for (int run = 0; run < 2; ++run) {
        Start({0});
        runs.push_back(Random::GetGlobal().NextUInt32());
        Stop();
    }
    EXPECT_EQ(runs[0], runs[1]);
    Start({0});
    // Equal runs alone would also come from a seed that was altered in the same way each time.
    // Seeding directly with 5 and getting the same number rules that out.
    Random::InitGlobal(5);
    EXPECT_EQ(Random::GetGlobal().NextUInt32(), runs[0]) << "the seed is the one given";
}

} // namespace
} // namespace vek::testing
