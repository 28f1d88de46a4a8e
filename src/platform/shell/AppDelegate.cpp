/*
 * Takes the desktop program from start-up to its exit code. Run calls Launch, then alternates
 * between draining SDL's events and drawing frames until m_quit is set, and ends with Terminate
 * and CloseWindow, whether or not Launch succeeded. Window events go through m_lifecycle, and its
 * reaction starts or stops the view's animation, which decides whether Run draws or sleeps. A
 * script or a frame count swaps real time for a clock derived from m_framesRun. Errors during
 * launch reach Run as exceptions, while later engine and script failures are read after the loop.
 */
#include "platform/shell/AppDelegate.h"

#include "engine/foundation/files/FileHandler.h"
#include "engine/foundation/settings/LogHandler.h"
#include "engine/foundation/settings/PlatformServices.h"
#include "engine/foundation/settings/SettingsHandler.h"
#include "engine/graphics/device/GLDevice.h"
#include "engine/runtime/input/InputContext.h"
#include "engine/runtime/input/InputHandler.h"
#include "engine/runtime/system/System.h"
#include "engine/runtime/system/SystemEvents.h"
#include "engine/runtime/work/WorkQueues.h"
#include "platform/script/InputScript.h"
#include "platform/script/ScriptPlayer.h"
#include "platform/shell/EngineLaunch.h"
#include "platform/shell/GLView.h"
#include "platform/shell/PlatformError.h"
#include "platform/shell/RendererGLES2.h"
#include "platform/shell/Screenshot.h"
#include "platform/shell/SystemHandler.h"
#include "platform/shell/WindowFit.h"

#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <utility>

namespace vek {
namespace {

constexpr const char* kTitle = "Hullbreaker";

// SDL falls back to its offscreen driver when no display answers; only a run that asked for it by name
// counts that as a display.
bool AskedForOffscreen()
{
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    return driver != nullptr && std::strcmp(driver, "offscreen") == 0;
}

// Asks for the driver SDL really opened, so the answer means something only after SDL_Init; before
// that the driver is null and the result false.
bool HasDisplay()
{
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver != nullptr && std::strcmp(driver, "offscreen") != 0 && std::strcmp(driver, "dummy") != 0;
}

// The default size, shrunk to the usable area of the first display; a run without a display keeps it,
// so that its frames are the same everywhere.
iVector2 DefaultWindowSize()
{
    SDL_Rect usable{};
    if (!HasDisplay() || SDL_GetDisplayUsableBounds(0, &usable) != 0)
        return kDefaultWindowSize;
    return FitWindowSize(kDefaultWindowSize, iVector2(usable.w, usable.h));
}

// Does nothing without a SystemEvents instance, so Terminate can call it however far start-up got.
void EmitChannel(int32_t channel)
{
    if (SystemEvents* events = SystemEvents::Instance())
        events->GetChannel(channel).Emit();
}

} // namespace

AppDelegate::AppDelegate(GameHooks gameHooks, ShellOptions options)
    : m_gameHooks(std::move(gameHooks)), m_options(std::move(options))
{
}

// Serves callers that use Launch without Run. After Run, m_servicesStarted is already false and
// CloseWindow finds nothing left to free, so nothing is torn down twice.
AppDelegate::~AppDelegate()
{
    if (m_servicesStarted)
        Terminate();
    CloseWindow();
}

void AppDelegate::CreateWindow()
{
    // Mouse and touch stay apart, so nothing arrives twice; a pad keeps working behind another window.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER | SDL_INIT_TIMER) != 0)
        throw PlatformError(std::string("No display could be opened: ") + SDL_GetError());
    // Set only after SDL_Init succeeded; CloseWindow and the message box in Run depend on it.
    m_sdlStarted = true;
    // A fixed-step run may go on with no display, since its frames need no viewer.
    if (!HasDisplay() && !AskedForOffscreen() && !m_options.IsFixedStep())
        throw PlatformError(
            "No display found. Run the game in a desktop session, or use --frames N for a run "
            "without a window.");
    // SDL chooses the window's pixel format from the GL attributes, so they have to be set before
    // the window is created.
    RendererGLES2::RequestContextAttributes();
    // The window stays hidden until Launch has set up the renderer, the view and vsync.
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN;
    if (m_options.fullscreen)
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    const iVector2 size = m_options.windowSize ? *m_options.windowSize : DefaultWindowSize();
    m_window =
        SDL_CreateWindow(kTitle, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.x, size.y, flags);
    if (m_window == nullptr)
        throw PlatformError(std::string("The window could not be created: ") + SDL_GetError());
}

// Runs at launch and again on each change of the setting. The view is told the result, not the
// wish: if vsync is wanted but refused, it gets false and its timer takes over.
void AppDelegate::ApplyVSync()
{
    const SettingsHandler* settings = SettingsHandler::Instance();
    const bool wanted = settings == nullptr || settings->GetBool(EngineLaunch::kVSyncSetting);
    // Without vsync, or where the driver refuses it, the 1/60 s timer paces the frames.
    m_view->SetVSync(wanted && m_renderer->SetVSync(true));
    // The short circuit above does not reach the renderer when vsync is unwanted, so an earlier
    // vsync has to be switched off here.
    if (!wanted)
        m_renderer->SetVSync(false);
}

// Read and checked before the first frame; a bundle script needs the file roots.
void AppDelegate::LoadScript()
{
    std::string text;
    if (m_options.scriptInBundle) {
        if (FileHandler::ReadFileToString(m_options.script, text, FileHandler::kBundle) == 0)
            throw InputScriptError(m_options.script + ": the bundle has no such script");
    } else {
        std::ifstream file(m_options.script, std::ios::binary);
        if (!file)
            throw InputScriptError(m_options.script + ": the script cannot be read");
        std::ostringstream content;
        content << file.rdbuf();
        text = content.str();
    }
    InputScript script = ParseInputScript(text, m_options.script);
    // Copied out before the script is moved into the player; Launch hands the seed to the system
    // handler later.
    m_scriptSeed = script.seed;
    std::error_code error;
    // create_directories also returns false for a folder that already exists, so only false
    // together with an error code counts as a failure.
    if (!m_options.shotsFolder.empty() &&
        !std::filesystem::create_directories(m_options.shotsFolder, error) && error)
        throw PlatformError("The folder for the pictures could not be made: " + m_options.shotsFolder);
    ScriptPlayer::Hooks hooks;
    hooks.describeScene = &System::DescribeScene;
    // m_systemHandler does not exist yet when this hook is made; it is looked up at the call,
    // which must therefore come after Launch created it. Without a "controls" context the list is
    // empty.
    hooks.bindings = [this](const std::string& action) {
        std::vector<std::string> inputs;
        if (const auto controls = m_systemHandler->GetInputHandler().GetContext("controls"))
            controls->GetBindings(action, inputs);
        return inputs;
    };
    m_player = std::make_unique<ScriptPlayer>(std::move(script), m_options.script, std::move(hooks));
}

void AppDelegate::PlayScriptFrame(IInputInjector& input, float dt)
{
    // An engine failure is passed to the player instead of input, so the run ends with the
    // script's file and line in the message.
    if (System::IsFailed())
        m_player->Fail("the engine failed: " + System::GetFailureMessage());
    else
        m_player->InjectFrame(input, dt);
    // Taken even when no folder is given, so the name does not linger into a later frame.
    const std::string shot = m_player->TakeShot();
    if (shot.empty() || m_options.shotsFolder.empty())
        return;
    // Makes RunFrame remove the capture after this frame, so one shot yields the picture of one
    // frame.
    m_shotPending = true;
    m_renderer->SetFrameCapture([path = m_options.shotsFolder + "/" + shot](const iVector2& size) {
        WriteFramebufferPng(size, path);
    });
}

void AppDelegate::Launch()
{
    // Set before anything is started, so the destructor also cleans up after a Launch that threw
    // halfway.
    m_servicesStarted = true;
    EngineLaunch::StartServices(m_options.host, m_gameHooks);
    // Loaded before the window exists, so a script with a mistake ends the run without opening
    // one.
    if (!m_options.script.empty())
        LoadScript();
    CreateWindow();
    m_renderer = std::make_unique<RendererGLES2>(m_window);
    // The engine draws through it from its first texture on; it compiles the bundle's programs.
    m_device = std::make_unique<GLDevice>();
    SetGraphicsDevice(m_device.get());
    // In a fixed-step run the clock is the frame count times frameTime. With 1/60 s the first
    // frame reads 0, the second 1/60 and the 61st about 1.0, however long the frames really took.
    m_view = m_options.IsFixedStep()
                 ? std::make_unique<GLView>(m_window, *m_renderer,
                                            [this] { return m_framesRun * double(m_options.frameTime); })
                 : std::make_unique<GLView>(m_window, *m_renderer);
    // A script played in a window goes at the player's pace; without one, as fast as it can.
    m_view->SetPacing(!m_options.frames && (m_options.script.empty() || HasDisplay()));
    ApplyVSync();
    if (SettingsHandler* settings = SettingsHandler::Instance())
        m_vsyncConnection =
            settings->GetChangedEvent(EngineLaunch::kVSyncSetting).Connect([this](const Variant&) {
                ApplyVSync();
            });
    SDL_ShowWindow(m_window);
    // The renderer reads its drawable size before the system handler is built on the view.
    m_view->LayoutSubviews();
    // The game's own request to quit is pushed as an SDL_QUIT event, so it takes the same path
    // through HandleEvent as closing the window.
    m_systemHandler = std::make_unique<SystemHandler>(
        *m_view, m_gameHooks,
        [] {
            SDL_Event quit{};
            quit.type = SDL_QUIT;
            SDL_PushEvent(&quit);
        },
        m_scriptSeed);
    if (m_player)
        m_systemHandler->SetFrameInput(
            [this](IInputInjector& input, float dt) { PlayScriptFrame(input, dt); });
    // Without its services, shaders or definitions the engine has nothing to show: say why and end.
    if (System::IsFailed())
        throw PlatformError(System::GetFailureMessage());
    m_view->StartAnimation();
    // An empty optional is not equal to 0, so only an explicit count of 0 quits here, before a
    // frame is drawn.
    m_quit = m_options.frames == 0;
}

// The touches are cancelled and the loop state is set before the channels fire, so listeners find
// both already settled.
void AppDelegate::Apply(const ApplicationLifecycle::Reaction& reaction)
{
    if (reaction.cancelTouches)
        m_systemHandler->GetInput().CancelTouches();
    if (reaction.loopRunning)
        m_view->StartAnimation();
    else
        m_view->StopAnimation();
    for (const int32_t channel : reaction.channels)
        EmitChannel(channel);
}

void AppDelegate::OnWindowEvent(const SDL_WindowEvent& event)
{
    using Lifecycle = ApplicationLifecycle;
    static const std::pair<Uint8, Lifecycle::WindowChangeType> kChanges[] = {
        {SDL_WINDOWEVENT_MINIMIZED, Lifecycle::kMinimized},
        {SDL_WINDOWEVENT_HIDDEN, Lifecycle::kHidden},
        {SDL_WINDOWEVENT_RESTORED, Lifecycle::kRestored},
        {SDL_WINDOWEVENT_SHOWN, Lifecycle::kShown},
        {SDL_WINDOWEVENT_FOCUS_LOST, Lifecycle::kFocusLost},
        {SDL_WINDOWEVENT_FOCUS_GAINED, Lifecycle::kFocusGained},
    };
    // SDL sends this event for size changes made by the program as well as by the user, unlike
    // SDL_WINDOWEVENT_RESIZED.
    if (event.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
        m_systemHandler->OnResize();
        return;
    }
    // Events that are not in the table change nothing.
    for (const auto& [id, change] : kChanges) {
        if (event.event == id)
            Apply(m_lifecycle.OnWindowChange(change));
    }
}

bool AppDelegate::HandleEvent(const SDL_Event& event)
{
    switch (event.type) {
    case SDL_QUIT:
    case SDL_APP_TERMINATING:
        m_quit = true;
        break;
    case SDL_WINDOWEVENT:
        // Events of other windows are dropped.
        if (event.window.windowID == SDL_GetWindowID(m_window))
            OnWindowEvent(event.window);
        break;
    default:
        m_systemHandler->GetInput().HandleEvent(event);
        break;
    }
    return !m_quit;
}

void AppDelegate::RunFrame()
{
    if (m_options.IsFixedStep())
        WaitForWorker();
    // Known before drawing, because the capture must be in place when the frame renders. With 3
    // frames m_framesRun is 2 on the last one, and 2 + 1 >= 3 holds.
    const bool last = m_options.frames && m_framesRun + 1 >= *m_options.frames;
    if (last && !m_options.screenshot.empty()) {
        m_renderer->SetFrameCapture(
            [path = m_options.screenshot](const iVector2& size) { WriteFramebufferPng(size, path); });
    }
    m_view->DrawView();
    // Counted after the draw, since the fixed-step clock reads this number during the frame.
    ++m_framesRun;
    if (m_options.frames && m_framesRun >= *m_options.frames)
        m_quit = true;
    if (std::exchange(m_shotPending, false))
        m_renderer->SetFrameCapture(nullptr);
    // Checked after the draw, so the frame in which the script ended or failed is still rendered
    // and its picture written.
    if (m_player && m_player->IsFinished())
        m_quit = true;
}

// May follow a Launch that stopped at any point, hence the null checks.
void AppDelegate::Terminate()
{
    m_servicesStarted = false;
    if (m_view)
        m_view->StopAnimation();
    // Dropped early, so a settings change during shutdown cannot call ApplyVSync on a view that is
    // going away.
    m_vsyncConnection.reset();
    // The workers stop before the listeners and the engine are taken down, so no job runs into a
    // half-closed engine.
    System::StopWorkQueues();
    EmitChannel(SystemEvents::kWillTerminate);
    // Saved, not flushed: a flush would put the player's persistent settings back to their defaults.
    if (SettingsHandler* settings = SettingsHandler::Instance())
        settings->SaveToUserDefaults();
    // Dropping the system handler takes the engine down with it; if Launch failed before creating
    // one, the engine is shut down directly.
    if (m_systemHandler)
        m_systemHandler.reset();
    else
        System::Shutdown();
    // After the engine let go of its textures, while the context still exists.
    SetGraphicsDevice(nullptr);
    m_device.reset();
    if (m_options.host.platformServices)
        SetPlatformServices(nullptr);
}

// Frees in reverse order of creation: the view refers to the renderer, and both use the window.
// The members are cleared, so a second call does nothing.
void AppDelegate::CloseWindow()
{
    m_view.reset();
    m_renderer.reset();
    if (m_window)
        SDL_DestroyWindow(m_window);
    m_window = nullptr;
    if (m_sdlStarted)
        SDL_Quit();
    m_sdlStarted = false;
}

int AppDelegate::Run(std::ostream& errors)
{
    std::string failure;
    int code = 1;
    try {
        Launch();
        while (!m_quit) {
            SDL_Event event;
            if (!m_view->IsAnimating()) {
                // Nothing to draw: sleep until the window comes back or the player quits.
                if (SDL_WaitEvent(&event) != 0)
                    HandleEvent(event);
                continue;
            }
            // The queue is emptied before each frame, so a frame sees all input that has arrived.
            while (!m_quit && SDL_PollEvent(&event) != 0)
                HandleEvent(event);
            // One of these events may have hidden the window or asked to quit; then no frame is
            // drawn.
            if (m_quit || !m_view->IsAnimating())
                continue;
            RunFrame();
            m_view->WaitForNextFrame();
        }
        if (m_options.frames && System::IsFailed())
            failure = System::GetFailureMessage();
        // Comes second, so a script's message, which names the file and line, replaces the bare
        // engine message.
        if (m_player && !m_player->GetFailure().empty())
            failure = m_player->GetFailure();
    } catch (const InputScriptError& error) {
        // Caught ahead of the general handler to get its own exit code, 2.
        failure = error.what();
        code = 2;
    } catch (const std::exception& error) {
        failure = error.what();
        LogHandler::Log(LogChannel::kSystem, LogHandler::kError, failure);
    }
    // Done before the message box, which blocks until it is dismissed; the settings are saved by
    // then.
    Terminate();
    if (!failure.empty()) {
        errors << "hullbreaker: " << failure << '\n';
        // Needs SDL still running and the window still open as the box's parent, so CloseWindow
        // comes after it. A null window gives a box without a parent.
        if (m_sdlStarted && HasDisplay())
            SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, kTitle, failure.c_str(), m_window);
    }
    CloseWindow();
    return failure.empty() ? 0 : code;
}

} // namespace vek
