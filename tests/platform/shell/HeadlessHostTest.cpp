/*
 * Runs a headless host from start to stop and checks its exit code, its error text and how it
 * keeps step with the worker. HookState puts a test's own code inside the frame: WithFirstState
 * registers it as the first state, and its update and draw then call the given functions. Errors
 * thrown there travel out through the frame to Run, which turns them into exit code 1 and a line
 * in the stream. Both tests also remove the log handler if their runs created it.
 */
#include "platform/shell/HeadlessHost.h"

#include "engine/foundation/settings/CheckReleaseError.h"
#include "engine/foundation/settings/LogHandler.h"
#include "engine/runtime/system/StateSurface.h"
#include "engine/runtime/system/SystemStates.h"
#include "engine/runtime/work/WorkQueues.h"

#include "../../support/TestContent.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>

namespace vek {
namespace {

// The first state: runs the given hooks from its update and draw.
class HookState final : public StateSurface
{
public:
    // Either function may be empty. Update and Draw test for that, since calling an empty
    // std::function throws.
    HookState(std::function<void()> onUpdate, std::function<void()> onDraw)
        : m_onUpdate(std::move(onUpdate)), m_onDraw(std::move(onDraw))
    {
    }
    void Update(const UpdateInfo&) override
    {
        if (m_onUpdate)
            m_onUpdate();
    }
    void Draw(DrawContext&) override
    {
        if (m_onDraw)
            m_onDraw();
    }

private:
    std::function<void()> m_onUpdate;
    std::function<void()> m_onDraw;
};

// The functions are captured by value twice, because the state is created during the start, long
// after this function has returned.
GameHooks WithFirstState(std::function<void()> onUpdate, std::function<void()> onDraw = {})
{
    GameHooks hooks;
    hooks.registerGameTypes = [onUpdate, onDraw] {
        System::RegisterState(System::kStateLogos,
                              [onUpdate, onDraw](System::MessageHandler, SystemComponents&) {
                                  // A new state for each request; the copies share whatever the
                                  // functions refer to, such as the counters of a test.
                                  return std::make_unique<HookState>(onUpdate, onDraw);
                              });
    };
    return hooks;
}

TEST(HeadlessHost, ExitCodeAndReportedErrorOfAWholeRun)
{
    struct Case
    {
        const char* name;
        GameHooks hooks;
        int frames;
        int exitCode;
        std::string error;
    };
    GameHooks failingStartUp;
    failingStartUp.initGameGraphics = [](SystemComponents&, System::MessageHandler) {
        VEK_CHECK(false, "no render targets");
    };
    // A check error is reported with its own message, while another exception gets the place in
    // front: "disk gone" becomes "frame: disk gone". Asking for 0 frames is a valid run that just
    // starts and stops.
    const Case cases[] = {
        {"no game", GameHooks(), 120, 0, ""},
        {"no frames", GameHooks(), 0, 0, ""},
        {"a working state", WithFirstState([] {}), 30, 0, ""},
        {"failed start-up", failingStartUp, 5, 1, "no render targets\n"},
        {"check error in a draw", WithFirstState({}, [] { VEK_CHECK(false, "bad glyph"); }), 30, 1,
         "bad glyph\n"},
        {"other exception in an update", WithFirstState([] { throw std::runtime_error("disk gone"); }), 30, 1,
         "frame: disk gone\n"},
    };
    HeadlessHostOptions options;
    options.contentFolder = test::ContentFolder();
    // Noted before the first run, so that a handler somebody else made is left in place at the
    // end.
    const bool hadLog = LogHandler::Instance() != nullptr;
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        HeadlessHost host(test.hooks, std::make_shared<PlatformComponents>(), options);
        std::ostringstream errors;
        EXPECT_EQ(host.Run(test.frames, HeadlessHost::kDefaultFrameTime, errors), test.exitCode);
        EXPECT_EQ(errors.str(), test.error);
    }
    if (!hadLog)
        LogHandler::Destroy();
}

// Every frame of a whole run finds the worker's jobs of the frame before done, however slow they are.
TEST(HeadlessHost, AWholeRunWaitsForTheWorkerBeforeEachFrame)
{
    // Shared with the jobs, so the counter lives as long as a job that still holds it, and atomic
    // because the worker raises it while the update reads it. The other two counters are touched
    // by no job.
    auto done = std::make_shared<std::atomic<int>>(0);
    int posted = 0;
    int framesBehind = 0;
    GameHooks hooks = WithFirstState([&] {
        // In the third update two jobs have been posted, so done must read 2. A smaller number
        // means the frame began before the worker had finished.
        if (done->load() != posted)
            ++framesBehind;
        ++posted;
        GetThreadedWorkQueue()->Post([done] {
            // Makes the job slow enough that a frame which did not wait would most likely find it
            // unfinished.
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            ++*done;
        });
    });
    HeadlessHostOptions options;
    options.contentFolder = test::ContentFolder();
    const bool hadLog = LogHandler::Instance() != nullptr;
    // Declared after the counters, so it is destroyed before them; the state's update refers to
    // them.
    HeadlessHost host(hooks, std::make_shared<PlatformComponents>(), options);
    std::ostringstream errors;
    EXPECT_EQ(host.Run(10, HeadlessHost::kDefaultFrameTime, errors), 0) << errors.str();
    // Without this a run whose state was not updated at all would pass, as no frame could be
    // behind.
    EXPECT_GE(posted, 8) << "the state runs from the first or the second frame on";
    EXPECT_EQ(framesBehind, 0);
    if (!hadLog)
        LogHandler::Destroy();
}

} // namespace
} // namespace vek
