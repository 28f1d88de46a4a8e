/*
 * Runs the engine without a window, through the same start-up services as the desktop program.
 * Start, RunFrame and Stop each run inside Guarded, which turns an exception into m_error and a
 * false result. An engine can also fail without throwing, so GetError asks System as well, and Run
 * checks both before it reports success.
 */
#include "platform/shell/HeadlessHost.h"

#include "engine/foundation/settings/LogHandler.h"
#include "engine/foundation/settings/PlatformServices.h"
#include "engine/runtime/input/InputHandler.h"
#include "engine/runtime/system/System.h"
#include "engine/runtime/system/SystemEvents.h"
#include "engine/runtime/system/SystemStartup.h"
#include "engine/runtime/work/WorkQueues.h"
#include "platform/shell/EngineLaunch.h"
#include "platform/audio/OpenALSoundSystem.h"

#include <exception>
#include <utility>

namespace vek {

HeadlessHost::HeadlessHost(GameHooks gameHooks, std::shared_ptr<PlatformComponents> components,
                           HeadlessHostOptions options)
    : m_gameHooks(std::move(gameHooks)), m_components(std::move(components)), m_options(std::move(options))
{
}

// Stop clears m_running, so a host that was stopped is not shut down again here.
HeadlessHost::~HeadlessHost()
{
    if (m_running)
        Stop();
}

// Any exception that leaves the engine ends the run with its message instead of aborting the process.
template <class Call> bool HeadlessHost::Guarded(const char* what, Call call)
{
    try {
        call();
        return true;
    } catch (const std::exception& error) {
        m_error = std::string(what) + ": " + error.what();
    } catch (...) {
        m_error = std::string(what) + ": unknown exception";
    }
    LogHandler::Log(LogChannel::kSystem, LogHandler::kError, m_error);
    return false;
}

void HeadlessHost::CreateInput()
{
    // A handler supplied with the components is kept. m_inputHandler then stays null, and RunFrame
    // leaves updating it to its owner.
    if (m_components->inputHandler)
        return;
    m_inputHandler = EngineLaunch::CreateControlsInput();
    m_components->inputHandler = m_inputHandler;
}

bool HeadlessHost::Start(bool startInMenus)
{
    m_error.clear();
    return Guarded("start-up", [&] {
        // Set before the first step that can throw, so the destructor also cleans up a partial
        // start-up.
        m_running = true;
        EngineLaunch::StartServices(m_options, m_gameHooks);
        Screen screen;
        screen.visibleRect = fpRect(0.0f, 0.0f, kScreenWidth, kScreenHeight);
        screen.width = kScreenWidth;
        screen.height = kScreenHeight;
        // The screen, the input and the sound system are in place before System::Init.
        Screen::SetScreens({screen});
        CreateInput();
        InstallOpenALSoundSystem();
        System::Init(m_components, startInMenus, m_gameHooks);
        SystemEvents::Instance()->GetChannel(SystemEvents::kPlatformStartupFinished).Emit();
    });
}

bool HeadlessHost::RunFrame(float dt)
{
    return Guarded("frame", [&] {
        // A failed engine calls no state, and may lack the definitions the pointer recognition reads.
        if (m_inputHandler && !System::IsFailed())
            m_inputHandler->Update(dt);
        System::Tick(dt);
        // Each call scales its context's frame time in place, so each gets its own.
        DrawContext preDrawContext;
        preDrawContext.frameTime = dt;
        System::PreDraw(preDrawContext);
        // Kept as a member after the frame, and replaced by a fresh context each time so no state
        // carries over.
        m_lastContext = DrawContext();
        m_lastContext.frameTime = dt;
        System::Draw(m_lastContext);
    });
}

bool HeadlessHost::Stop()
{
    m_running = false;
    // If one step throws, the rest are skipped and the call returns false.
    return Guarded("shutdown", [this] {
        System::Shutdown();
        UninstallOpenALSoundSystem();
        if (m_inputHandler) {
            // Cleared in the shared components too; otherwise a later Start would take the old
            // handler for a supplied one and RunFrame would not update it.
            m_components->inputHandler.reset();
            m_inputHandler.reset();
        }
        System::StopWorkQueues();
        if (SystemEvents* events = SystemEvents::Instance())
            events->GetChannel(SystemEvents::kWillTerminate).Emit();
        if (m_options.platformServices)
            SetPlatformServices(nullptr);
    });
}

int HeadlessHost::Run(int frames, float dt, std::ostream& errors)
{
    bool ok = Start();
    // As a --frames run of the program: what a frame shows does not depend on the worker's speed.
    for (int frame = 0; ok && frame < frames; ++frame) {
        WaitForWorker();
        ok = RunFrame(dt);
    }
    // Read before Stop, whose own failure would overwrite m_error and hide the first cause.
    const std::string error = GetError();
    // Runs even when Start failed, to take down what it had begun.
    const bool stopped = Stop();
    // All three are needed: an engine that failed without an exception leaves ok true but gives an
    // error text.
    if (ok && stopped && error.empty())
        return 0;
    // With no earlier error the shutdown itself failed, so GetError is asked again for its
    // message.
    errors << (error.empty() ? GetError() : error) << '\n';
    return 1;
}

std::string HeadlessHost::GetError() const
{
    // A caught exception takes precedence over the engine's own failure message.
    if (!m_error.empty())
        return m_error;
    return System::IsFailed() ? System::GetFailureMessage() : std::string();
}

} // namespace vek
