/*
 * Runs the application shell end to end in a 320x200 SDL window and checks its exit codes and
 * error text, the PNG of its last frame, its screen table, its lifecycle events and its input. A
 * test builds an AppDelegate from the fixture's options, then either calls Run for the whole cycle
 * or calls Launch and feeds HandleEvent and RunFrame by hand. Settings, system events, screens and
 * the graphics device are global state, so tests reach for them after Launch or from the
 * initGameGraphics hook that runs inside it.
 */
#include "PngImage.h"

#include "../../support/TempFolder.h"
#include "../../support/TestContent.h"
#include "engine/foundation/settings/CheckReleaseError.h"
#include "engine/foundation/settings/SettingsHandler.h"
#include "engine/graphics/device/GLDevice.h"
#include "engine/graphics/view/Screen.h"
#include "engine/graphics/device/VertexBufferPool.h"
#include "engine/runtime/input/InputHandler.h"
#include "engine/runtime/system/SystemEvents.h"
#include "engine/runtime/system/SystemStates.h"
#include "engine/runtime/work/WorkQueues.h"
#include "platform/shell/AppDelegate.h"
#include "platform/shell/GLView.h"
#include "platform/shell/SystemHandler.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <vector>

namespace vek {
namespace {

class AppDelegateTest : public ::testing::Test
{
protected:
    ShellOptions Options(int frames)
    {
        // googletest builds a new fixture for each test, so the user data folder differs from test
        // to test, while two applications made within one test share it.
        ShellOptions options;
        options.host.contentFolder = test::ContentFolder().string();
        options.host.userDataFolder = m_data.Path().string();
        options.windowSize = {320, 200};
        options.frames = frames;
        return options;
    }

    // Sends an event through SDL's queue to the application, as its frame loop would.
    static void Deliver(AppDelegate& application, SDL_Event event)
    {
        // SDL_PushEvent gives 1 for a queued event, 0 for a filtered one and a negative number on
        // failure, so comparing with 1 catches both. A failed ASSERT here leaves this helper, not
        // the test that called it.
        ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
        SDL_Event polled;
        // The queue is first in, first out, so whatever SDL queued by itself earlier is handled
        // before the pushed event.
        while (SDL_PollEvent(&polled) != 0)
            application.HandleEvent(polled);
    }

    static SDL_Event WindowEvent(const AppDelegate& application, SDL_WindowEventID id)
    {
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        event.window.windowID = SDL_GetWindowID(application.GetWindow());
        event.window.event = static_cast<Uint8>(id);
        return event;
    }

    // Lives as long as the fixture and so outlasts the applications that tests hold as locals.
    test::TempFolder m_data;
};

TEST_F(AppDelegateTest, FramesRunWritesItsLastFrameAsAPngOfTheWindowsSize)
{
    test::TempFolder output;
    ShellOptions options = Options(3);
    options.screenshot = (output.Path() / "last.png").string();
    std::ostringstream errors;
    // The application is a temporary and is destroyed when this check has been evaluated, before
    // the PNG is read back.
    EXPECT_EQ(AppDelegate({}, options).Run(errors), 0) << errors.str();

    const test::PngImage image = test::PngImage::Read(options.screenshot);
    // A failed read gives a 0x0 image without pixels. These two checks must end the test then,
    // because At indexes the pixels without a bounds check.
    ASSERT_EQ(image.width, 320u);
    ASSERT_EQ(image.height, 200u);
    // The two opposite corners and the centre; 319 and 199 are the last column and row of a
    // 320x200 image.
    for (const auto& [x, y] : {std::pair{0u, 0u}, std::pair{319u, 199u}, std::pair{160u, 100u}})
        EXPECT_EQ(image.At(x, y), (std::vector<int>{0, 0, 0, 255})) << x << "," << y;
}

TEST_F(AppDelegateTest, FailedRunsSayWhyAndExitWithOne)
{
    // An empty contentFolder keeps the folder from Options, and error is a part of the expected
    // text, not the whole of it.
    struct Case
    {
        const char* name;
        GameHooks hooks;
        std::string contentFolder;
        std::string screenshot;
        std::string error;
    };
    // A check that fails inside a start-up hook has to surface as exit code 1 with its message in
    // the stream given to Run.
    GameHooks failingStartUp;
    failingStartUp.initGameGraphics = [](SystemComponents&, System::MessageHandler) {
        VEK_CHECK(false, "no render targets");
    };
    // The sample content with a fragment program the driver cannot compile.
    test::TempFolder brokenShaders;
    // The copy comes first: by default std::filesystem::copy reports an error when a target file
    // already exists, so a shader written beforehand would get in its way.
    std::filesystem::copy(test::ContentFolder(), brokenShaders.Path(),
                          std::filesystem::copy_options::recursive);
    brokenShaders.Write("Bundle/Shaders/quad.fsh", "#version 100\nvoid main() { gl_FragColor = missing; }\n");
    // Nothing creates the parent folder, so the file cannot be opened. The path also serves as the
    // text to look for in the errors.
    const std::string unwritable = (m_data.Path() / "missing-folder" / "last.png").string();
    const Case cases[] = {
        {"the engine fails to start", failingStartUp, "", "", "no render targets"},
        {"a program fails to compile", GameHooks(), brokenShaders.Path().string(), "",
         "Shaders/quad.fsh: compile failed"},
        {"the screenshot cannot be written", GameHooks(), "", unwritable, unwritable},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // Fresh options for each case, so a content folder replaced by one case does not reach the
        // next.
        ShellOptions options = Options(1);
        if (!test.contentFolder.empty())
            options.host.contentFolder = test.contentFolder;
        options.screenshot = test.screenshot;
        std::ostringstream errors;
        EXPECT_EQ(AppDelegate(test.hooks, options).Run(errors), 1);
        EXPECT_NE(errors.str().find(test.error), std::string::npos) << errors.str();
    }
}

TEST_F(AppDelegateTest, TheEngineStartsOverTheShownWindowItsGLDeviceAndScreenBeforeTheLoopRuns)
{
    // The hook has to exist before the application it looks at, so it captures this pointer by
    // reference. The pointer must be set between construction and Launch, since the hook
    // dereferences it.
    AppDelegate* launching = nullptr;
    std::vector<std::string> atInit;
    GameHooks hooks;
    hooks.initGameGraphics = [&](SystemComponents&, System::MessageHandler) {
        const Uint32 flags = SDL_GetWindowFlags(launching->GetWindow());
        // What the hook sees is kept as words and compared after Launch, so a mismatch names the
        // part that was not ready.
        atInit = {(flags & SDL_WINDOW_SHOWN) ? "shown" : "hidden",
                  dynamic_cast<GLDevice*>(&GetGraphicsDevice()) ? "GL device" : "no device",
                  Screen::Get(0).pixelSize == iVector2(320, 200) ? "screen 320x200" : "no screen",
                  launching->GetView().IsAnimating() ? "loop running" : "loop stopped"};
    };
    AppDelegate application(hooks, Options(1));
    launching = &application;
    application.Launch();
    EXPECT_EQ(atInit, (std::vector<std::string>{"shown", "GL device", "screen 320x200", "loop stopped"}));
    EXPECT_TRUE(application.GetView().IsAnimating());
}

TEST_F(AppDelegateTest, QuitStopsTheQueuesFiresWillTerminateAndKeepsTheSettingsForTheNextRun)
{
    test::TempFolder config;
    // Set before either application starts, so both look for their configuration under the same
    // temporary folder and not under the user's own.
    setenv("XDG_CONFIG_HOME", config.Path().c_str(), 1);
    ShellOptions options = Options(2);
    options.host.platformServices = true;
    {
        // The inner scope destroys the first application before the second is built; what the
        // second finds can then come only from storage.
        AppDelegate first({}, options);
        first.Launch();
        EXPECT_FALSE(Screen::IsPhone());
        EXPECT_EQ(first.GetSystemHandler().GetInput().GetRecogniser().GetTwoFingerTouchDistance(), 450.0f);
        SettingsHandler::Instance()->Set("Screen.ForcePhone", Variant(1));
        bool queuesStoppedFirst = false;
        const auto connection =
            SystemEvents::Instance()->GetChannel(SystemEvents::kWillTerminate).Connect([&queuesStoppedFirst] {
                // Looked up at the moment the event fires, since a check after Terminate could not
                // tell which of the two happened first.
                queuesStoppedFirst = GetThreadedWorkQueue() == nullptr;
            });
        first.Terminate();
        EXPECT_TRUE(queuesStoppedFirst);
        EXPECT_EQ(SettingsHandler::Instance(), nullptr) << "the engine is shut down";
    }
    // The stored setting is loaded before the engine starts.
    bool phoneAtInit = false;
    GameHooks hooks;
    hooks.initGameGraphics = [&phoneAtInit](SystemComponents&, System::MessageHandler) {
        // Read inside the hook, because a value seen after Launch might have been loaded too late
        // for the engine's start.
        phoneAtInit = SettingsHandler::Instance()->GetBool("Screen.ForcePhone");
    };
    AppDelegate second(hooks, options);
    second.Launch();
    EXPECT_TRUE(phoneAtInit);
    EXPECT_TRUE(Screen::IsPhone());
    EXPECT_EQ(second.GetSystemHandler().GetInput().GetRecogniser().GetTwoFingerTouchDistance(),
              SystemHandler::kPhoneTwoFingerDistance);
}

TEST_F(AppDelegateTest, EachFrameStepsTheVertexBufferPoolSoBuffersAreReused)
{
    // The limit of 100 leaves room for the 3 + 20 frames run below.
    AppDelegate application({}, Options(100));
    application.Launch();
    const auto frames = [&application](int count) {
        for (int frame = 0; frame < count; ++frame) {
            VertexBufferPool::Acquire(); // as a draw of this frame would
            application.RunFrame();
        }
        return VertexBufferPool::GetBufferCount();
    };
    // Three frames let the pool grow to its working size. The next 20 each acquire again, so a
    // pool that got no buffers back would end above the settled count.
    const int32_t settled = frames(3);
    EXPECT_GT(settled, 0);
    EXPECT_EQ(frames(20), settled);
}

TEST_F(AppDelegateTest, TurningVSyncOffHandsThePacingToTheTimerAtOnce)
{
    AppDelegate application({}, Options(2));
    application.Launch();
    // A driver may refuse to synchronise, so the expected value comes from SDL and is not assumed
    // to be true. Switching the setting off and on again must lead back to this same state.
    const bool driverPaces = SDL_GL_GetSwapInterval() == 1;
    EXPECT_EQ(application.GetView().IsVSync(), driverPaces);
    SettingsHandler::Instance()->Set("Screen.VSync", Variant(0));
    EXPECT_FALSE(application.GetView().IsVSync());
    EXPECT_EQ(SDL_GL_GetSwapInterval(), 0);
    SettingsHandler::Instance()->Set("Screen.VSync", Variant(1));
    EXPECT_EQ(application.GetView().IsVSync(), driverPaces);
}

TEST_F(AppDelegateTest, ResizeSetsTheScreenTableUpAgain)
{
    AppDelegate application({}, Options(2));
    application.Launch();
    EXPECT_EQ(Screen::Get(0).width, 320.0f);
    EXPECT_EQ(Screen::Get(0).height, 200.0f);
    SDL_SetWindowSize(application.GetWindow(), 400, 300);
    SDL_Event polled;
    while (SDL_PollEvent(&polled) != 0)
        application.HandleEvent(polled);
    // Still one entry: the table was filled anew, not extended by a second screen of 400x300.
    EXPECT_EQ(Screen::GetCount(), 1);
    EXPECT_EQ(Screen::Get(0).width, 400.0f);
    EXPECT_EQ(Screen::Get(0).height, 300.0f);
    application.RunFrame();
}

TEST_F(AppDelegateTest, MinimiseStopsTheLoopAndFiresResignRestoreFiresBecomeActive)
{
    AppDelegate application({}, Options(2));
    application.Launch();
    std::vector<int> fired;
    std::vector<std::shared_ptr<detail::ConnectionTag>> connections;
    // The channel is captured by value because the handler runs after its loop variable is gone.
    // Each handler appends its own number, so the list shows the order across both the minimise
    // and the restore.
    for (const int channel : {0, 1, 2})
        connections.push_back(SystemEvents::Instance()->GetChannel(channel).Connect(
            [&fired, channel] { fired.push_back(channel); }));

    Deliver(application, WindowEvent(application, SDL_WINDOWEVENT_MINIMIZED));
    EXPECT_FALSE(application.GetView().IsAnimating());
    Deliver(application, WindowEvent(application, SDL_WINDOWEVENT_RESTORED));
    EXPECT_TRUE(application.GetView().IsAnimating());
    EXPECT_EQ(fired, (std::vector<int>{0, 1, 2}));
}

TEST_F(AppDelegateTest, PushedFingerReachesTheInputHandlerBeforeItsUpdate)
{
    AppDelegate application({}, Options(3));
    application.Launch();
    std::vector<ButtonEnum> pressed;
    const auto connection = application.GetSystemHandler().GetInputHandler().GetButtonEvent().Connect(
        [&pressed](ButtonEnum code) { pressed.push_back(code); });
    SDL_Event finger{};
    finger.type = SDL_FINGERDOWN;
    finger.tfinger.fingerId = 1;
    // SDL gives finger positions as fractions of the window, so this is its centre.
    finger.tfinger.x = 0.5f;
    finger.tfinger.y = 0.5f;
    Deliver(application, finger);
    // HandleEvent only takes note of the finger; the button event comes out of RunFrame, which is
    // why the list is still empty here.
    EXPECT_TRUE(pressed.empty()) << "touches are injected by the frame";
    application.RunFrame();
    EXPECT_EQ(pressed, std::vector<ButtonEnum>{kButtonMouseLeft});
}

TEST_F(AppDelegateTest, QuitMessageOfTheGameEndsTheLoop)
{
    AppDelegate application({}, Options(100));
    application.Launch();
    System::HandleMessage({4, 0});
    SDL_Event polled;
    bool running = true;
    // HandleEvent stands before the && so that it is called for the remaining events even after
    // one has returned false, and a single false is kept to the end.
    while (SDL_PollEvent(&polled) != 0)
        running = application.HandleEvent(polled) && running;
    EXPECT_FALSE(running);
}

} // namespace
} // namespace vek
