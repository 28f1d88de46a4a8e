#pragma once

#include "engine/audio/SoundSystem.h"
#include "engine/graphics/text/FontRegistry.h"
#include "engine/graphics/batches/PrimitiveBatch.h"
#include "engine/graphics/batches/QuadBatch.h"
#include "engine/runtime/assets/AssetHandler.h"
#include "engine/runtime/debug/DebugSwitches.h"
#include "engine/runtime/system/GameHooks.h"
#include "engine/runtime/system/PlatformComponents.h"
#include "engine/runtime/system/StateSurface.h"
#include "engine/runtime/system/SystemComponents.h"
#include "engine/runtime/system/SystemStates.h"
#include "engine/ui/indicators/Indicator.h"
#include "engine/ui/menus/MenuComponents.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace vek::detail {

constexpr int32_t kSwitchPhaseIdle = 0;
constexpr int32_t kSwitchPhaseFadingIn = 1;
constexpr int32_t kSwitchPhaseFadingOut = 2;
constexpr int32_t kSwitchPhaseCreating = 3;
// Seconds: each half of a switch lasts this long, of which the fade takes kFadeTime.
constexpr float kSwitchStepTime = 0.25f;
constexpr float kFadeTime = 0.2f;

// The process-wide variables of System, shared by its source files. Main thread only, unless said otherwise.
struct SystemVariables
{
    std::unique_ptr<StateSurface> currentState;
    int32_t currentStateId = System::kStateNone;
    int32_t targetStateId = System::kStateLogos;
    int32_t switchPhase = kSwitchPhaseIdle;
    float switchTimer = 0.0f;
    // Opacity of the black quad over the frame, 0 to 1.
    float fade = 0.0f;
    std::unordered_map<int32_t, System::StateFactory> stateRegistry;

    bool failed = false;
    std::string failureMessage;
    bool inStateCall = false;
    // Seconds since Init.
    float elapsedTime = 0.0f;
    int32_t inputDevice = 9;
    DebugSwitches switches;
    // showLog as the previous tick saw it.
    bool showLogLastTick = false;
    // The same, for the log listener on other threads, which must not read the switches.
    std::atomic<bool> showLogForOtherThreads{false};

    std::shared_ptr<PlatformComponents> platformComponents;
    GameHooks gameHooks;
    std::unique_ptr<AssetHandler> assetHandler;
    bool settingsRegistered = false;
    std::shared_ptr<ProfileList> profileList;
    std::shared_ptr<ISoundPlayer> soundPlayer;
    MusicPlayers musicPlayers;
    std::unique_ptr<FontRegistry> fontRegistry;
    std::unique_ptr<MenuComponents> menuComponents;
    std::unique_ptr<SystemComponents> systemComponents;
    // The indicators made for text markup, in creation order; emptied once none lives.
    std::vector<std::weak_ptr<Indicator>> indicators;
    std::unique_ptr<QuadBatch> quadBatch;
    std::unique_ptr<PrimitiveBatch> primitiveBatch;
    std::vector<int> logListenerIds;
};

SystemVariables& GetSystemVariables();

// Fails the engine without logging; the first message is kept.
void MarkSystemFailed(const std::string& message);

} // namespace vek::detail
