/*
 * Runs the engine's frame on one shared SystemVariables. Init resets it, registers types and
 * creates the services; Tick advances time, serves the debug switches, moves the state switch on
 * and updates the current state; PreDraw and Draw render it; Shutdown undoes the setup. The
 * state's update, draw and input calls go through CallState, which turns a failed check into an
 * engine failure. After a failure later ticks stop early and drawing skips the state, while
 * notifications and debug drawing go on.
 */
#include "engine/runtime/system/System.h"

#include "engine/audio/SoundSystem.h"
#include "engine/foundation/settings/CheckReleaseError.h"
#include "engine/foundation/settings/LogHandler.h"
#include "engine/foundation/settings/SettingsHandler.h"
#include "engine/graphics/batches/DrawContext.h"
#include "engine/graphics/device/BlendMode.h"
#include "engine/graphics/device/Framebuffer.h"
#include "engine/runtime/assets/EngineAssetTypes.h"
#include "engine/runtime/debug/DebugDraw.h"
#include "engine/runtime/debug/PerformanceOverlay.h"
#include "engine/runtime/input/UserInput.h"
#include "engine/runtime/popups/NotificationQueue.h"
#include "engine/runtime/progress/AchievementProgress.h"
#include "engine/runtime/system/ErrorState.h"
#include "engine/runtime/system/SystemStartup.h"
#include "engine/runtime/system/SystemVariables.h"
#include "engine/runtime/system/UpdateInfo.h"
#include "engine/runtime/work/WorkQueues.h"
#include "engine/ui/menus/BlurScreen.h"
#include "engine/ui/menus/MenuItemFactory.h"

#include <algorithm>
#include <utility>

namespace vek {
namespace detail {

SystemVariables& GetSystemVariables()
{
    static SystemVariables variables;
    return variables;
}

void MarkSystemFailed(const std::string& message)
{
    SystemVariables& v = GetSystemVariables();
    // A later failure leaves the first message in place, though ReportError still logs it.
    if (!v.failed)
        v.failureMessage = message;
    v.failed = true;
}

} // namespace detail

namespace System {
namespace {

// Seconds: a long frame advances the game by at most this much.
constexpr float kMaxFrameTime = 0.1f;
// OnInput stores the device number of the input unchanged, so these constants must match the
// numbers the input carries.
constexpr int32_t kDeviceTouchScreen = 9;
constexpr int32_t kDeviceMouseAndKeyboard = 1;

// Every call into the current state goes through here. A fatal log message unwinds the call; a
// CheckReleaseError from any of the state's calls is reported, so one bad draw does not end the program.
template <class Call> void CallState(Call call)
{
    // The caller makes sure that a current state exists; it is dereferenced below.
    detail::SystemVariables& v = detail::GetSystemVariables();
    struct InStateCall
    {
        // Clearing the flag in the destructor resets it when the call throws, too.
        explicit InStateCall(bool& flag) : m_flag(flag) { m_flag = true; }
        ~InStateCall() { m_flag = false; }
        bool& m_flag;
    };
    try {
        // The scope sits inside the try, so the flag is false again before a catch block runs and
        // ReportError logs.
        InStateCall scope(v.inStateCall);
        call(*v.currentState);
    } catch (const UnwrapState&) {
    } catch (const CheckReleaseError& error) {
        ReportError(error.what());
    }
}

bool CanCallState()
{
    const detail::SystemVariables& v = detail::GetSystemVariables();
    return !v.failed && v.currentState;
}

float ControlledFrameTime(float dt, DebugSwitches& switches)
{
    float frameTime = dt;
    // A dt of 0.016 becomes 0.004, or 0.0008 with the strong modifier. With slowMo and speedUp
    // both on, the factors cancel out.
    if (switches.slowMo)
        frameTime /= switches.strongModifier ? 20.0f : 4.0f;
    if (switches.speedUp)
        frameTime *= switches.strongModifier ? 20.0f : 4.0f;
    if (switches.still)
        frameTime = 0.0f;
    // Lets one tick pass with the full dt, whatever the other switches say, and leaves still set
    // so that the next ticks stand.
    if (switches.step) {
        switches.step = false;
        switches.still = true;
        frameTime = dt;
    }
    return frameTime;
}

// Buttons fire once and clear themselves; toggles are passed on every tick.
void ServeDebugSwitches(detail::SystemVariables& v)
{
    DebugSwitches& switches = v.switches;
    const std::shared_ptr<DebugDraw> draw = GetDebugDraw();
    if (switches.clearDebugDraw) {
        switches.clearDebugDraw = false;
        if (draw)
            draw->Clear();
    }
    // Clears the log on the tick where showLog goes from on to off, which is why last tick's value
    // is kept.
    if (v.showLogLastTick && !switches.showLog && draw)
        draw->ClearLog(kScreenLogChannel);
    v.showLogLastTick = switches.showLog;
    // Other threads read this atomic copy instead of the switches; relaxed order covers the flag
    // alone and orders no other data.
    v.showLogForOtherThreads.store(switches.showLog, std::memory_order_relaxed);
    if (switches.resetAchievements) {
        switches.resetAchievements = false;
        AchievementProgress::Instance().ResetAll();
    }
    // Without a profile list the request stays set. The flush follows the hook so that settings
    // the hook changes are included.
    if (switches.resetProgress && v.profileList) {
        switches.resetProgress = false;
        if (v.gameHooks.onResetProgress)
            v.gameHooks.onResetProgress(*v.profileList);
        if (SettingsHandler* settings = SettingsHandler::Instance())
            settings->Flush();
    }
    SetPerformanceOverlayShown(switches.showFps);
}

void RefreshDrawContext(DrawContext& context)
{
    // The context is scaled in place, so passing the same one twice would apply the factor twice:
    // 0.016 to 0.004, then to 0.001.
    const detail::SystemVariables& v = detail::GetSystemVariables();
    context.quadBatch = v.quadBatch.get();
    context.primitiveBatch = v.primitiveBatch.get();
    if (v.switches.slowMo)
        context.frameTime /= v.switches.strongModifier ? 40.0f : 4.0f;
    if (v.switches.speedUp)
        context.frameTime *= v.switches.strongModifier ? 40.0f : 4.0f;
    if (v.switches.still)
        context.frameTime = 0.0f;
}

void DrawFade(const Screen& screen, PrimitiveBatch& batch, float fade)
{
    // A fade of 0.5 gives 127 and the colour 0x7F000000: the alpha is in the top byte and the zero
    // bits below make it black. The clamp keeps a fade outside 0 to 1 from spilling over.
    const auto alpha = static_cast<uint32_t>(std::clamp(static_cast<int>(fade * 255.0f), 0, 255));
    batch.Begin(kBlendAlpha, 0, fpMatrix4::Identity());
    batch.AddFilledRect(screen.visibleRect, alpha << 24);
    batch.End();
}

} // namespace

void Init(std::shared_ptr<PlatformComponents> platformComponents, bool startInMenus,
          const GameHooks& gameHooks)
{
    detail::SystemVariables& v = detail::GetSystemVariables();
    v.platformComponents = std::move(platformComponents);
    v.gameHooks = gameHooks;
    if (v.platformComponents && v.platformComponents->inputHandler)
        v.platformComponents->inputHandler->GetInputEvent().ConnectPermanent(&OnInput);

    // Resetting the run's values here lets Init follow a Shutdown in the same process.
    v.elapsedTime = 0.0f;
    v.failed = false;
    v.failureMessage.clear();
    v.switches = DebugSwitches();
    v.showLogLastTick = false;
    v.showLogForOtherThreads.store(false, std::memory_order_relaxed);
    // The first tick finds the (absent) old state gone at once; the second creates the first state.
    v.currentStateId = kStateNone;
    v.switchPhase = detail::kSwitchPhaseFadingOut;
    v.switchTimer = detail::kSwitchStepTime;
    // Fully black until the first state fades in.
    v.fade = 1.0f;
    v.targetStateId = startInMenus ? kStateMenus : kStateLogos;
    v.inputDevice = kDeviceTouchScreen;

    MenuItemFactory::RegisterBuiltins();
    RegisterState(kStateError, [](MessageHandler sendMessage, SystemComponents&) {
        return std::make_unique<ErrorState>(std::move(sendMessage));
    });
    RegisterEngineAssetTypes();
    if (v.gameHooks.registerGameTypes)
        v.gameHooks.registerGameTypes();
    BlurScreen::Create();
    // If CreateSubsystems throws, the game's hook is skipped, since it needs the finished
    // components. The registrations above are outside the try, so an error from them leaves Init.
    try {
        CreateSubsystems();
        if (v.gameHooks.initGameGraphics)
            v.gameHooks.initGameGraphics(*v.systemComponents, &HandleMessage);
    } catch (const CheckReleaseError& error) {
        ReportError(error.what());
    }
}

void Tick(float dt)
{
    detail::SystemVariables& v = detail::GetSystemVariables();
    // Images decoded by the loading thread since the last tick reach the device first.
    if (v.assetHandler)
        v.assetHandler->UploadPending();
    PumpWorkQueues();
    std::string workerError;
    // A worker's failure becomes an engine failure here, on the ticking thread.
    if (TakeWorkerError(workerError))
        ReportError("Worker thread: " + workerError);

    float frameTime = ControlledFrameTime(dt, v.switches);
    ServeDebugSwitches(v);
    // The limit comes after the switches: 0.05 seconds sped up four times is 0.2, cut to 0.1.
    frameTime = std::min(frameTime, kMaxFrameTime);
    v.elapsedTime += frameTime;
    if (v.assetHandler)
        v.assetHandler->Update();
    UpdateNotifications(frameTime);
    UpdateDebugDraws(frameTime);
    // The steps above go on in a failed engine; the state, the music and the indicators below
    // stop.
    if (v.failed)
        return;

    if (v.gameHooks.processAppStateCommands)
        v.gameHooks.processAppStateCommands();
    // The switch runs before the update, so a state created in this tick also gets its first
    // update in it.
    if (v.switchPhase != detail::kSwitchPhaseIdle) {
        // A state whose construction fails a check fails the engine, as one whose update does.
        try {
            UpdateStateSwitch(frameTime);
        } catch (const CheckReleaseError& error) {
            ReportError(error.what());
        }
    }
    const UpdateInfo info{frameTime, v.elapsedTime, v.switchPhase != detail::kSwitchPhaseIdle};
    // Uses the raw dt, so the time switches do not distort the rate: 0.02 gives 50. A dt of zero
    // gives 0 instead of a division by zero.
    AddFrameRateSample(dt > 0.0f ? 1.0f / dt : 0.0f);
    UpdatePerformanceOverlay(info);
    UpdateMusicPlayers(info);
    if (v.currentState)
        CallState([&info](StateSurface& state) { state.Update(info); });
    UpdateIndicators(info);
}

void PreDraw(DrawContext& context)
{
    if (!CanCallState())
        return;
    RefreshDrawContext(context);
    CallState([&context](StateSurface& state) { state.PreDraw(context); });
}

void Draw(DrawContext& context)
{
    detail::SystemVariables& v = detail::GetSystemVariables();
    // Done even without a state, because the fade and the overlays below still draw.
    RefreshDrawContext(context);
    const Screen& screen = context.GetScreen();
    // The platform binds the window's framebuffer behind the device's back; binding it through the device
    // too keeps a target left bound before the frame from turning the frame upside down.
    BindDefaultFramebuffer(screen);
    if (v.quadBatch)
        Camera::SetOrthoForScreen(v.quadBatch->GetCamera(), fpMatrix4::Identity(), screen, true, -1024.0f,
                                  1024.0f);
    if (v.primitiveBatch)
        v.primitiveBatch->SetOrthoCamera(screen);
    if (CanCallState())
        CallState([&context](StateSurface& state) { state.Draw(context); });
    // Drawn over the state but under the notifications and debug overlays, which therefore stay
    // visible during a switch.
    if (v.fade > 0.0f && v.primitiveBatch)
        DrawFade(screen, *v.primitiveBatch, v.fade);
    DrawNotifications(context);
    // A capture leaves out the debug overlays but keeps the notifications.
    if (!v.switches.capture) {
        RenderDebugDraw(context);
        DrawPerformanceOverlay(context);
    }
}

void Shutdown()
{
    detail::SystemVariables& v = detail::GetSystemVariables();
    // The order matters: the worker stops before anything it may use goes away, and the state is
    // deleted before the services it points to. The hooks are cleared last because the teardown
    // still runs shutdownGameGraphics.
    StopWorkQueues();
    v.currentState.reset();
    TearDownSubsystems();
    v.platformComponents.reset();
    BlurScreen::Destroy();
    // A later Init in the same process starts from an empty registry.
    v.stateRegistry.clear();
    v.gameHooks = GameHooks();
}

void ReportError(const std::string& message)
{
    // Marked before logging, so the failure stands whatever the logging does.
    detail::MarkSystemFailed(message);
    LogHandler::Log(LogChannel::kSystem, LogHandler::kError, message);
}

bool IsFailed()
{
    return detail::GetSystemVariables().failed;
}

const std::string& GetFailureMessage()
{
    return detail::GetSystemVariables().failureMessage;
}

int32_t GetInputDevice()
{
    return detail::GetSystemVariables().inputDevice;
}

bool IsMouseAndKeyboard()
{
    return GetInputDevice() == kDeviceMouseAndKeyboard;
}

void OnInput(UserInput& input)
{
    // The device is recorded even when no state can take the input, as before the first state or
    // after a failure.
    detail::GetSystemVariables().inputDevice = input.device;
    if (CanCallState())
        CallState([&input](StateSurface& state) { state.HandleInput(input); });
}

DebugSwitches& GetDebugSwitches()
{
    return detail::GetSystemVariables().switches;
}

} // namespace System
} // namespace vek
