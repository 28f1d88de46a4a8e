#pragma once

#include "engine/foundation/containers/Event.h"
#include "engine/foundation/math/iVector2.h"
#include "engine/runtime/system/GameHooks.h"
#include "platform/shell/ApplicationLifecycle.h"
#include "platform/shell/HeadlessHost.h"

#include <SDL2/SDL.h>

#include <memory>
#include <optional>
#include <ostream>
#include <string>

namespace vek {

class GLDevice;
class GLView;
class RendererGLES2;
class ScriptPlayer;
class SystemHandler;
class IInputInjector;

// How the desktop shell runs.
struct ShellOptions
{
    // The folders and the desktop's services.
    HeadlessHostOptions host;
    // Points; none: the default size, fitted to the display's usable area.
    std::optional<iVector2> windowSize;
    bool fullscreen = false;
    // A run of this many frames, each of frameTime seconds, then quit; none: real frame times until the
    // player quits.
    std::optional<int> frames;
    float frameTime = 1.0f / 60.0f;
    // A PNG of the last frame of a frames run; empty: none.
    std::string screenshot;
    // An input script played from the program's start, its frames taking frameTime seconds each: a file,
    // or with scriptInBundle a path in the content bundle; empty: none.
    std::string script;
    bool scriptInBundle = false;
    // The folder that receives the script's pictures; empty: none are written.
    std::string shotsFolder;

    // Runs whose frames take frameTime and wait for the worker.
    bool IsFixedStep() const { return frames.has_value() || !script.empty(); }
};

// The desktop application: brings the engine and the window up in order, runs the frame loop while the
// window is visible, maps the window's lifecycle onto the engine's SystemEvents channels and takes the
// program down when the player or the game quits. One per process; main thread only.
class AppDelegate
{
public:
    AppDelegate(GameHooks gameHooks, ShellOptions options);
    AppDelegate(const AppDelegate&) = delete;
    AppDelegate& operator=(const AppDelegate&) = delete;
    ~AppDelegate();

    // The whole run. Returns the exit code: 0, or 1 with the reason written to errors (and shown in a
    // message box where there is a display) when there is no display or GL context, when the engine fails
    // to start, when a frames run ends with the engine failed, or when a script run fails (a step that
    // timed out, the engine failed); 2 when the script cannot be read or has a line that does not parse.
    int Run(std::ostream& errors);

    // The first steps of Run, up to the running frame loop; throws PlatformError. For tests.
    void Launch();
    // Handles one event as the frame loop does; false once the program is to quit.
    bool HandleEvent(const SDL_Event& event);
    // One frame, with the screenshot on the last one of a frames run; a frames run first waits for the
    // worker's jobs.
    void RunFrame();
    // The quit sequence: work queues stopped, will-terminate fired, settings saved, engine shut down.
    void Terminate();

    SystemHandler& GetSystemHandler() { return *m_systemHandler; }
    GLView& GetView() { return *m_view; }
    SDL_Window* GetWindow() const { return m_window; }

private:
    void CreateWindow();
    void ApplyVSync();
    void OnWindowEvent(const SDL_WindowEvent& event);
    void Apply(const ApplicationLifecycle::Reaction& reaction);
    void CloseWindow();
    void LoadScript();
    void PlayScriptFrame(IInputInjector& input, float dt);

    GameHooks m_gameHooks;
    ShellOptions m_options;
    bool m_servicesStarted = false;
    bool m_sdlStarted = false;
    SDL_Window* m_window = nullptr;
    std::unique_ptr<RendererGLES2> m_renderer;
    std::unique_ptr<GLDevice> m_device;
    std::unique_ptr<GLView> m_view;
    std::unique_ptr<SystemHandler> m_systemHandler;
    std::unique_ptr<ScriptPlayer> m_player;
    std::optional<uint32_t> m_scriptSeed;
    bool m_shotPending = false;
    ApplicationLifecycle m_lifecycle;
    std::shared_ptr<detail::ConnectionTag> m_vsyncConnection;
    int m_framesRun = 0;
    bool m_quit = false;
};

} // namespace vek
