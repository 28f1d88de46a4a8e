/*
 * Runs the headless host from start to finish with small sets of game hooks and compares the exit
 * code and the error text of each run. WithFirstState registers a HookState under
 * System::kStateLogos, so a case can act or throw from inside a frame's update or draw. Another
 * case fails in the graphics start-up hook instead. The cases sit in one table and share the same
 * options, while a new host is built for each.
 */
#include "platform/HeadlessHost.h"

#include "engine/foundation/CheckReleaseError.h"
#include "engine/foundation/LogHandler.h"
#include "engine/runtime/StateSurface.h"
#include "engine/runtime/SystemStates.h"

#include "../support/TestContent.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>

namespace vek {
namespace {

// The first state: runs the given hooks from its update and draw.
class HookState final : public StateSurface
{
public:
    HookState(std::function<void()> onUpdate, std::function<void()> onDraw)
        : m_onUpdate(std::move(onUpdate)), m_onDraw(std::move(onDraw))
    {
    }
    void Update(const UpdateInfo&) override
    {
        // The cases pass {} for the hook they do not use, and calling an empty std::function would
        // throw std::bad_function_call.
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

GameHooks WithFirstState(std::function<void()> onUpdate, std::function<void()> onDraw = {})
{
    GameHooks hooks;
    // Both functions are captured by copy here and again in the state factory, since the hooks are
    // called after WithFirstState has returned and references to its parameters would dangle.
    hooks.registerGameTypes = [onUpdate, onDraw] {
        System::RegisterState(System::kStateLogos,
                              [onUpdate, onDraw](System::MessageHandler, SystemComponents&) {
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
    // Failed checks are expected as their bare message, the other exception with "frame: " before
    // it, and each of them with a newline and exit code 1.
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
    // Remembers whether a log handler existed before the first host, so that the end destroys only
    // one that came with these runs.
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

} // namespace
} // namespace vek
