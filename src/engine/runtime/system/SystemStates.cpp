/*
 * Switches between application states and reacts to log messages. HandleMessage only records a
 * target and a phase in SystemVariables; UpdateStateSwitch does the work over the following ticks:
 * fade to black, delete the old state, create the new one a tick later, fade in. A state can
 * therefore request a switch from inside its own call without being deleted under its feet.
 * OnLogMessage uses the same path to reach the error state, and throws when a fatal message must
 * not let the caller go on.
 */
#include "engine/runtime/system/SystemStates.h"

#include "engine/foundation/color/PackedColor.h"
#include "engine/foundation/settings/PlatformServices.h"
#include "engine/graphics/view/Screen.h"
#include "engine/runtime/debug/DebugDraw.h"
#include "engine/runtime/system/MainThread.h"
#include "engine/runtime/system/SystemVariables.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace vek::System {
namespace {

using detail::kFadeTime;
using detail::kSwitchStepTime;

constexpr int32_t kMessageNext = 0;
constexpr int32_t kMessageSwitch = 1;
constexpr int32_t kMessageSwitchAtOnce = 2;
constexpr int32_t kMessageRestart = 3;
constexpr int32_t kMessageQuit = 4;

// The low 32 bits as a signed id; ids above the error state's mean the first state.
int32_t TargetId(const SystemMessage& message)
{
    // With the high bits dropped, 0x100000004 gives 4. An id of 7 or more becomes 0, while a
    // negative one passes through and is looked up as it is.
    const auto id = static_cast<int32_t>(static_cast<uint32_t>(message.id));
    return id > kStateError ? kStateLogos : id;
}

} // namespace

int HandleMessage(const SystemMessage& message)
{
    detail::SystemVariables& v = detail::GetSystemVariables();
    if (message.kind == kMessageQuit) {
        if (v.platformComponents && v.platformComponents->quit)
            v.platformComponents->quit();
        return 0;
    }
    if (message.kind == kMessageSwitchAtOnce) {
        // A full timer and a full fade let the next UpdateStateSwitch pass both the time test and
        // the black-frame test, so it deletes the old state straight away. This branch stands
        // before the fading-out test, so it also overrides a switch already under way.
        v.switchTimer = kSwitchStepTime;
        v.fade = 1.0f;
        v.switchPhase = detail::kSwitchPhaseFadingOut;
        v.targetStateId = TargetId(message);
        return 0;
    }
    // The first request wins: while the screen fades out, later ones are dropped.
    if (v.switchPhase == detail::kSwitchPhaseFadingOut)
        return 0;
    int32_t target = 0;
    switch (message.kind) {
    case kMessageNext:
        // State 4 leads to 5. The error state (6) and kStateNone (7) lie above kStateIngame, so
        // from there the next state is 0.
        target = v.currentStateId > kStateIngame ? kStateLogos : v.currentStateId + 1;
        break;
    case kMessageSwitch:
        target = TargetId(message);
        break;
    case kMessageRestart:
        target = v.currentStateId;
        break;
    default:
        return 0;
    }
    // The fade is left as it is, so a request during a fade-in fades out from where it stands.
    v.switchPhase = detail::kSwitchPhaseFadingOut;
    v.switchTimer = 0.0f;
    v.targetStateId = target;
    return 0;
}

void UpdateStateSwitch(float dt)
{
    detail::SystemVariables& v = detail::GetSystemVariables();
    v.switchTimer += dt;
    if (v.switchTimer < kSwitchStepTime) {
        // Fading out, a timer of 0.1 s gives 0.1 / 0.2 = 0.5, and from 0.2 s to 0.25 s the clamp
        // holds 1. Every phase but fading in counts as fading out here, so call this only while a
        // switch runs.
        const float progress = v.switchTimer / kFadeTime;
        v.fade = std::clamp(v.switchPhase == detail::kSwitchPhaseFadingIn ? 1.0f - progress : progress, 0.0f,
                            1.0f);
        return;
    }
    switch (v.switchPhase) {
    case detail::kSwitchPhaseFadingOut:
        // One frame is drawn fully black before the old state goes.
        if (v.fade < 1.0f) {
            v.fade = 1.0f;
            return;
        }
        v.currentState.reset();
        // Drops what only the cache holds of persistence "state" and below.
        if (v.assetHandler)
            v.assetHandler->Flush(Asset::kPersistenceState);
        // The timer is not reset, so the next tick passes the time test and creates the state.
        // Until then there is no current state.
        v.switchPhase = detail::kSwitchPhaseCreating;
        return;
    case detail::kSwitchPhaseCreating:
        // Id, phase and timer are set before the factory runs, so a message the new state sends
        // while it is being made sees the new id, and the switch it asks for is not overwritten
        // afterwards.
        v.currentStateId = v.targetStateId;
        v.switchPhase = detail::kSwitchPhaseFadingIn;
        v.switchTimer = 0.0f;
        v.currentState = CreateState(v.targetStateId, &HandleMessage, *v.systemComponents);
        return;
    default:
        v.switchPhase = detail::kSwitchPhaseIdle;
        v.switchTimer = 0.0f;
        v.fade = 0.0f;
        return;
    }
}

std::unique_ptr<StateSurface> CreateState(int32_t id, const MessageHandler& sendMessage,
                                          SystemComponents& components)
{
    const detail::SystemVariables& v = detail::GetSystemVariables();
    const auto found = v.stateRegistry.find(id);
    if (found == v.stateRegistry.end())
        return nullptr;
    return found->second(sendMessage, components);
}

bool RegisterState(int32_t id, StateFactory factory)
{
    return detail::GetSystemVariables().stateRegistry.emplace(id, std::move(factory)).second;
}

namespace {

// The on-screen log of the last screen; errors stay for 1000 s, warnings for 60 s.
void ShowInDebugLog(const std::string& message, LogHandler::LevelType level)
{
    const std::shared_ptr<DebugDraw> draw = GetDebugDraw();
    if (!draw || Screen::GetCount() == 0)
        return;
    uint32_t colour = ColorWhite();
    float duration = 10.0f;
    if (level == LogHandler::kWarning) {
        colour = PackedColorYellow();
        duration = 60.0f;
    } else if (level >= LogHandler::kError && level <= 6) {
        colour = ColorRed();
        duration = 1000.0f;
    }
    const fpRect& visible = Screen::Get(Screen::GetCount() - 1).visibleRect;
    const fpRect box(visible.x + 10.0f, visible.y + 100.0f, visible.width, visible.height);
    draw->AddLog(message, kScreenLogChannel, box, colour, duration);
}

} // namespace

void OnLogMessage(const std::string& message, LogHandler::LevelType level)
{
    // Levels 4 to 6 are errors; a platform may let those above 4 be ignored.
    const bool error = level >= LogHandler::kError && level <= 6;
    const bool ignoreErrors = ContinueAfterErrors();
    const bool mainThread = IsMainThread();
    // An error of exactly kError always switches; higher ones do so only when errors are not
    // ignored. Other threads must not touch the switch variables, so they skip this.
    if (error && !(level > LogHandler::kError && ignoreErrors) && mainThread)
        HandleMessage({kMessageSwitchAtOnce, kStateError});
    const detail::SystemVariables& v = detail::GetSystemVariables();
    const bool showLog =
        mainThread ? v.switches.showLog : v.showLogForOtherThreads.load(std::memory_order_relaxed);
    if (error || showLog)
        ShowInDebugLog(message, level);
    if (level <= LogHandler::kError || ignoreErrors)
        return;
    // If a job on the threaded work queue lets this exception out, RunBatch catches it, passes the
    // text to the failure handler and ends the worker.
    if (!mainThread) {
        LogHandler::PrintLine((message + '\n').c_str());
        throw std::runtime_error(message);
    }
    // Outside a state call no guard would catch UnwrapState, so nothing is thrown there.
    if (v.inStateCall) {
        detail::MarkSystemFailed(message);
        throw UnwrapState();
    }
}

} // namespace vek::System
