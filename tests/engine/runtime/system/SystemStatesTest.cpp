/*
 * Drives the engine's state machine frame by frame and checks which state runs, how dark the
 * screen is and when states are created and destroyed. A test starts the engine with a list of
 * probe states, usually lets the first switch settle, sends a message or logs something, and then
 * compares the frames that follow. A faded switch passes through fade-out, destruction, creation
 * and fade-in, and several tests count 0.1 s frames against that sequence. The later tests follow
 * log messages, which can switch to the error state, appear as screen text or fail the engine.
 */
#include "../EngineHarness.h"

#include "engine/foundation/settings/LogHandler.h"
#include "engine/foundation/color/PackedColor.h"
#include "engine/runtime/assets/AssetHandler.h"
#include "engine/runtime/assets/AssetTypeRegistry.h"
#include "engine/runtime/system/SystemComponents.h"
#include "engine/runtime/work/WorkQueues.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace vek::testing {
namespace {

using StateSwitch = EngineHarness;

// One tick of a switch: which state was updated, whether it reported a switch, the fade quad's alpha
// (-1: none drawn) and the creations and destructions of that tick.
struct TickRow
{
    // -1 when no probe state was updated, as between two states or in the error state.
    int updated;
    bool switching;
    int fadeAlpha;
    std::vector<std::string> events;
};

// Runs one frame of dt seconds per row. Events left over from earlier frames would land in the
// first row, so callers that have already run frames take them beforehand.
void ExpectTimeline(StateSwitch& test, float dt, const std::vector<TickRow>& rows)
{
    for (size_t tick = 0; tick < rows.size(); ++tick) {
        SCOPED_TRACE("tick " + std::to_string(tick + 1));
        const FrameRecord frame = test.Frame(dt);
        const TickRow& row = rows[tick];
        EXPECT_EQ(frame.updated, row.updated);
        // Without an updated state there is no update info to compare, so the switching value of a
        // -1 row has no effect.
        if (frame.updated >= 0) {
            EXPECT_EQ(frame.info.switching, row.switching);
        }
        EXPECT_EQ(frame.fadeAlpha, row.fadeAlpha);
        std::vector<std::string> lifecycle;
        for (const std::string& event : test.TakeEvents()) {
            // rfind with position 0 can match only at the start of the string, so this drops the
            // events beginning with "update"; the updated field covers those already.
            if (event.rfind("update", 0) != 0)
                lifecycle.push_back(event);
        }
        EXPECT_EQ(lifecycle, row.events);
    }
}

TEST_F(StateSwitch, FirstTwoTicksCreateTheFirstStateAndFadeItIn)
{
    struct Case
    {
        bool startInMenus;
        int firstState;
    };
    // Both rounds register the same two states, and only the flag picks the first. The creating
    // tick does not advance the fade: one frame later it has run 0.0625 / 0.2 = 0.3125 of its way,
    // and 255 * 0.6875 = 175.3 is cut to 175.
    for (const Case& test : {Case{false, System::kStateLogos}, Case{true, System::kStateMenus}}) {
        SCOPED_TRACE(test.startInMenus ? "menus" : "logos");
        Start({System::kStateLogos, System::kStateMenus}, test.startInMenus);
        const std::string created = "create " + std::to_string(test.firstState);
        // 1/16 s frames add up exactly: the fade falls over 0.2 s and the switch ends at 0.25 s.
        ExpectTimeline(*this, 0.0625f,
                       {
                           {-1, true, 255, {}},
                           {test.firstState, true, 255, {created}},
                           {test.firstState, true, 175, {}},
                           {test.firstState, true, 95, {}},
                           {test.firstState, true, 15, {}},
                           {test.firstState, false, -1, {}},
                       });
        Stop();
    }
}

// The alpha is the darkness times 255, cut to an integer. At 0.09 s per frame the fade-out gives
// 0.45 * 255 = 114.75, so 114, then 0.9 * 255 = 229.5, so 229; the fade-in starts with 0.55 * 255
// = 140.25, so 140. In the 0.1 s case the quad is gone after 0.2 s of fade-in, yet that tick still
// reports the switch, which lasts until 0.25 s.
TEST_F(StateSwitch, FadedSwitchTimelineTickByTick)
{
    struct Case
    {
        float dt;
        std::vector<TickRow> rows;
    };
    const Case cases[] = {
        // The timer reads 0.27 while the fade is only 0.9: that tick just completes the fade, the old
        // state goes on the next tick and the new one comes on the tick after.
        {0.09f,
         {
             {0, true, 114, {}},
             {0, true, 229, {}},
             {0, true, 255, {}},
             {-1, true, 255, {"destroy 0"}},
             {2, true, 255, {"create 2"}},
             {2, true, 140, {}},
             {2, true, 25, {}},
             {2, false, -1, {}},
         }},
        // The fade reaches 1 at 0.2, so the old state goes at 0.3.
        {0.1f,
         {
             {0, true, 127, {}},
             {0, true, 255, {}},
             {-1, true, 255, {"destroy 0"}},
             {2, true, 255, {"create 2"}},
             {2, true, 127, {}},
             {2, true, -1, {}},
             {2, false, -1, {}},
         }},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE("frame time " + std::to_string(test.dt));
        Start({0, 2});
        RunUntilIdle();
        // Drops the events of the start, such as the creation of state 0, which the first row does
        // not expect.
        TakeEvents();
        System::HandleMessage({1, 2});
        ExpectTimeline(*this, test.dt, test.rows);
        Stop();
    }
}

// Where a message leads, from a settled current state.
TEST_F(StateSwitch, MessagesChooseTheirTarget)
{
    struct Case
    {
        const char* name;
        int from;
        System::SystemMessage message;
        // The probe states alive once the switch has settled.
        std::set<int> alive;
    };
    // Kind 0 goes to the next state, 1 switches with a fade, 2 switches at once and 3 restarts the
    // current state; the unknown kind 7 changes nothing. The error state is not a probe, so
    // entering it leaves the alive set empty. An id past the error state leads to state 0, while
    // -1 leaves no probe alive. In the 32-bit case the set bit 32 is dropped and 3 remains.
    const Case cases[] = {
        {"next", 1, {0, 0}, {2}},
        {"next after the game state is the error state", 5, {0, 0}, {}},
        {"next from the error state", System::kStateError, {0, 0}, {0}},
        {"switch", 1, {1, 3}, {3}},
        {"switch past the error state", 1, {1, 9}, {0}},
        {"switch to a negative id", 1, {1, -1}, {}},
        {"switch reads only the low 32 bits", 1, {1, (int64_t{1} << 32) | 3}, {3}},
        {"switch at once", 1, {2, 4}, {4}},
        {"restart", 2, {3, 0}, {2}},
        {"unknown kind", 2, {7, 4}, {2}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        Start({0, 1, 2, 3, 4, 5});
        RunUntilIdle();
        // Kind 2 reaches the case's starting state without a fade-out, and settling again ends
        // that switch before the tested message is sent.
        System::HandleMessage({2, test.from});
        RunUntilIdle();
        TakeEvents();
        System::HandleMessage(test.message);
        RunUntilIdle();
        EXPECT_EQ(m_log.alive, test.alive);
        // State 2 is alive before and after a restart, so the set alone cannot show it. The
        // creation is searched for from the destruction onwards; if there was no destruction, that
        // range is empty and the check fails too.
        if (test.message.kind == 3) {
            const std::vector<std::string> events = TakeEvents();
            const auto destroyed = std::find(events.begin(), events.end(), "destroy 2");
            EXPECT_NE(std::find(destroyed, events.end(), "create 2"), events.end())
                << "a restart makes a new state";
        }
        Stop();
    }
}

// The quit message goes to the platform whatever the state machine is doing, and switches nothing.
TEST_F(StateSwitch, QuitMessageCallsThePlatformsQuitHook)
{
    int quits = 0;
    // The hook refers to a local variable, so it is cleared further down, before the test body
    // returns.
    m_quit = [&quits] { ++quits; };
    Start({0, 1, 2});
    RunUntilIdle();
    System::HandleMessage({4, 0});
    EXPECT_EQ(quits, 1);
    // This switch is pending when the second quit arrives and must still be carried out, which the
    // alive set shows after settling.
    System::HandleMessage({1, 2});
    System::HandleMessage({4, 0});
    EXPECT_EQ(quits, 2) << "a running fade-out does not hold the quit back";
    RunUntilIdle();
    EXPECT_EQ(m_log.alive, std::set<int>{2});
    Stop();

    m_quit = nullptr;
    Start({0});
    System::HandleMessage({4, 0});
    RunUntilIdle();
    EXPECT_EQ(m_log.alive, std::set<int>{0}) << "without a hook the message does nothing";
    Stop();
}

// The first half sends a faded switch and a "next" during the fade-out to state 1, and state 1
// still wins. The second half interrupts the fade-out to state 2 with an immediate switch to state
// 3.
TEST_F(StateSwitch, FadeOutIgnoresFadedRequestsButNotImmediateOnes)
{
    Start({0, 1, 2, 3});
    RunUntilIdle();
    System::HandleMessage({1, 1});
    Frame(0.1f);
    System::HandleMessage({1, 2});
    System::HandleMessage({0, 0});
    RunUntilIdle();
    EXPECT_EQ(m_log.alive, std::set<int>{1});

    System::HandleMessage({1, 2});
    Frame(0.1f);
    System::HandleMessage({2, 3});
    TakeEvents();
    // After one 0.1 s frame the fade is only half done, and a faded switch would update state 1
    // once more. The immediate one destroys it on the very next tick, with the screen fully black.
    ExpectTimeline(*this, 0.1f, {{-1, true, 255, {"destroy 1"}}, {3, true, 255, {"create 3"}}});
}

// Two 0.1 s frames fade out, the third destroys state 0, the fourth creates state 1 and the fifth
// is halfway through the fade-in. The new fade-out then gives 0.05 / 0.2 * 255 = 63.75, so 63;
// carrying on from the half-dark screen would give 191.
TEST_F(StateSwitch, RequestDuringFadeInFadesOutFromClear)
{
    Start({0, 1});
    RunUntilIdle();
    System::HandleMessage({1, 1});
    for (int tick = 0; tick < 4; ++tick)
        Frame(0.1f); // fade-out, destruction, creation of state 1
    EXPECT_EQ(Frame(0.1f).fadeAlpha, 127) << "halfway through the fade-in";
    System::HandleMessage({1, 0});
    const FrameRecord frame = Frame(0.05f);
    EXPECT_EQ(frame.fadeAlpha, 63) << "the fade-out restarts from clear";
    EXPECT_EQ(frame.updated, 1);
}

// Persistence "forever" when so named, else "state".
class PersistenceAsset final : public Asset
{
public:
    // Loading ends within the call, so the asset is ready without any further frame. The name
    // alone picks the persistence, which lets one type serve for both kinds.
    void Load(const char* name, AssetHandler&) override
    {
        SetLoadState(kLoading);
        SetPersistence(std::string(name) == "forever" ? kPersistenceForever : kPersistenceState);
        SetLoadState(kLoaded);
    }
};

// The frames follow the 0.1 s timeline: state 0 still runs during the first two and is destroyed
// in the third. Looking the assets up on both sides of that third frame ties the flush to the
// destruction.
TEST_F(StateSwitch, DestroyingTheOldStateFlushesStateLevelAssets)
{
    RegisterAssetType<PersistenceAsset>("PersistenceAsset");
    AssetHandler* assets = nullptr;
    GameHooks hooks;
    // Carries the handler's address out of the start-up; the pointer owns nothing. The assertion
    // after Start relies on the hook having run by then.
    hooks.initGameGraphics = [&assets](SystemComponents& components, System::MessageHandler) {
        assets = components.assetHandler;
    };
    Start({0, 1}, false, hooks);
    ASSERT_NE(assets, nullptr);
    RunUntilIdle();
    assets->Get<PersistenceAsset>("state");
    assets->Get<PersistenceAsset>("forever");
    System::HandleMessage({1, 1});
    Frame(0.1f);
    Frame(0.1f);
    EXPECT_NE(assets->Find<PersistenceAsset>("state", false), nullptr) << "kept while the old state runs";
    Frame(0.1f);
    EXPECT_EQ(assets->Find<PersistenceAsset>("state", false), nullptr);
    EXPECT_NE(assets->Find<PersistenceAsset>("forever", false), nullptr);
}

// No fade-out takes place: the next tick already destroys state 0 under a black screen. The error
// state then logs no creation and counts as no updated state, hence the empty second row.
TEST_F(StateSwitch, ErrorMessageOnTheMainThreadSwitchesToTheErrorStateAtOnce)
{
    Start({0});
    RunUntilIdle();
    TakeEvents();
    LogHandler::Log(LogChannel::kScreen, LogHandler::kError, "texture missing");
    ExpectTimeline(*this, 0.02f, {{-1, true, 255, {"destroy 0"}}, {-1, true, 255, {}}});
    EXPECT_FALSE(System::IsFailed()) << "an error is no failure";
}

TEST_F(StateSwitch, MessagesBelowErrorOrOnOtherChannelsSwitchNothing)
{
    struct Case
    {
        int channel;
        LogHandler::LevelType level;
    };
    for (const Case& test :
         {Case{LogChannel::kScreen, LogHandler::kWarning}, Case{LogChannel::kSystem, LogHandler::kError},
          Case{LogChannel::kFiles, LogHandler::kFatal}}) {
        // Packs channel and level into one number for the trace, the level being added to ten
        // times the channel.
        SCOPED_TRACE(test.channel * 10 + test.level);
        Start({0});
        RunUntilIdle();
        TakeEvents();
        LogHandler::Log(test.channel, test.level, "just a message");
        EXPECT_EQ(Frame(0.02f).updated, 0);
        // A single update and no destruction: the state simply carried on.
        EXPECT_EQ(TakeEvents(), std::vector<std::string>{"update 0"});
        Stop();
    }
}

// The logged error also starts the switch to the error state, so the shown warning is drawn while
// no probe state is alive any more.
TEST_F(StateSwitch, ErrorsShowOnScreenAndWarningsOnlyWithShowLog)
{
    Start({0});
    RunUntilIdle();
    LogHandler::Log(LogChannel::kScreen, LogHandler::kWarning, "a quiet warning");
    LogHandler::Log(LogChannel::kScreen, LogHandler::kError, "a loud error");
    Frame(0.02f);
    EXPECT_TRUE(DrawnTextColours("a quiet warning").empty());
    EXPECT_EQ(DrawnTextColours("a loud error"), std::vector<uint32_t>{ColorRed()});

    System::GetDebugSwitches().showLog = true;
    LogHandler::Log(LogChannel::kScreen, LogHandler::kWarning, "a shown warning");
    Frame(0.02f);
    EXPECT_EQ(DrawnTextColours("a shown warning"), std::vector<uint32_t>{PackedColorYellow()});
}

// The worker's messages see showLog as the last tick left it.
TEST_F(StateSwitch, WarningsFromTheWorkerShowOnlyWithShowLog)
{
    Start({0});
    RunUntilIdle();
    // Logs on the worker thread and returns only when the job is done, so the next frame can draw
    // the text. The job owns a copy of the message. A job that threw would leave the queue busy
    // and this loop spinning.
    const auto warnOnWorker = [](const std::string& message) {
        ThreadedWorkQueue* worker = GetThreadedWorkQueue();
        worker->Post([message] { LogHandler::Log(LogChannel::kScreen, LogHandler::kWarning, message); });
        while (worker->IsBusy())
            std::this_thread::yield();
    };
    warnOnWorker("a hidden worker warning");
    Frame(0.02f);
    EXPECT_TRUE(DrawnTextColours("a hidden worker warning").empty());

    System::GetDebugSwitches().showLog = true;
    // This frame passes the changed switch on to the worker's messages. On the main thread the
    // test above needs no such frame between setting showLog and logging.
    Frame(0.02f);
    warnOnWorker("a shown worker warning");
    Frame(0.02f);
    EXPECT_EQ(DrawnTextColours("a shown worker warning"), std::vector<uint32_t>{PackedColorYellow()});
}

// The fatal log call does not return to the state, yet the frame itself ends normally, so the
// unwinding stops inside the engine. The message is kept as the failure text.
TEST_F(StateSwitch, FatalMessageInsideAStateCallUnwindsItAndFailsTheEngine)
{
    Start({0});
    RunUntilIdle();
    bool reachedAfterLog = false;
    m_log.onUpdate = [&](int) {
        LogHandler::Log(LogChannel::kSystem, LogHandler::kFatal, "save data corrupt");
        reachedAfterLog = true;
    };
    const FrameRecord frame = Frame(0.02f);
    EXPECT_EQ(frame.updated, 0);
    EXPECT_FALSE(reachedAfterLog);
    EXPECT_TRUE(System::IsFailed());
    EXPECT_EQ(System::GetFailureMessage(), "save data corrupt");

    // The requested switch to the error state never happens: the frame stays black, no state is called.
    const FrameRecord after = Frame(0.02f);
    EXPECT_EQ(after.updated, -1);
    EXPECT_EQ(after.drawFrameTime, -1.0f);
    EXPECT_EQ(after.fadeAlpha, 255);
    // The failed engine leaves state 0 undestroyed.
    EXPECT_EQ(m_log.alive, std::set<int>{0});
}

} // namespace
} // namespace vek::testing
