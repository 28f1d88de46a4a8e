#pragma once

#include "engine/graphics/batches/DrawContext.h"
#include "engine/runtime/system/GameHooks.h"
#include "engine/runtime/system/PlatformComponents.h"

#include <memory>
#include <ostream>
#include <string>

namespace vek {

class InputHandler;

// How the headless host finds its folders and services.
struct HeadlessHostOptions
{
    // The folder holding "Bundle"; empty: the "content" folder beside the executable or above it.
    std::string contentFolder;
    // The writable root; empty: the user's data folder.
    std::string userDataFolder;
    // The desktop's services: the settings file under $XDG_CONFIG_HOME and the locale's language.
    // Without them no setting is kept across runs.
    bool platformServices = false;
};

// A platform shell with no window: it starts the engine as the windowed shell does (pre-initialisation,
// file roots, settings, input, System::Init), drives its frames with a fixed frame time and shuts it
// down. The engine is process-wide, so one host runs at a time. Main thread only.
class HeadlessHost
{
public:
    static constexpr float kDefaultFrameTime = 1.0f / 60.0f;
    // Pixels: the one screen the host sets up.
    static constexpr float kScreenWidth = 1280.0f;
    static constexpr float kScreenHeight = 720.0f;

    // Without an input handler in the components, the host makes the real one with the "controls"
    // context.
    explicit HeadlessHost(
        GameHooks gameHooks,
        std::shared_ptr<PlatformComponents> components = std::make_shared<PlatformComponents>(),
        HeadlessHostOptions options = HeadlessHostOptions());
    HeadlessHost(const HeadlessHost&) = delete;
    HeadlessHost& operator=(const HeadlessHost&) = delete;
    // Shuts the engine down if it still runs.
    ~HeadlessHost();

    // The launch, up to the platform's start-up-finished event. False when an exception left it (see
    // GetError), such as a missing content folder or a broken settings file.
    bool Start(bool startInMenus = false);
    // One frame: the input handler's update, System::Tick, then System::PreDraw and System::Draw with a
    // fresh draw context of screen 0. False when an exception left one of them; the frame is then cut
    // short.
    bool RunFrame(float dt);
    // System::Shutdown, then the will-terminate event; false when an exception left it.
    bool Stop();

    // Start, frames, Stop; each frame first waits for the worker's jobs, as a run of a fixed number of
    // frames of the program does. Returns the process exit code: 0, or 1 with the error written to errors
    // when anything threw or the engine failed.
    int Run(int frames, float dt, std::ostream& errors);

    // The exception that left a host call, else the engine's reported error; empty when all went well.
    std::string GetError() const;
    // The context the last frame drew with.
    const DrawContext& GetLastDrawContext() const { return m_lastContext; }

private:
    template <class Call> bool Guarded(const char* what, Call call);
    void CreateInput();

    GameHooks m_gameHooks;
    std::shared_ptr<PlatformComponents> m_components;
    HeadlessHostOptions m_options;
    // The input handler the host made itself, which it updates every frame.
    std::shared_ptr<InputHandler> m_inputHandler;
    DrawContext m_lastContext;
    std::string m_error;
    bool m_running = false;
};

} // namespace vek
