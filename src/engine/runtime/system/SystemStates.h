#pragma once

#include "engine/foundation/settings/LogHandler.h"
#include "engine/runtime/system/SystemMessage.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace vek {

class StateSurface;
struct SystemComponents;

// The application-state machine: states made by registered factories, switched with a black fade.
// Main thread only, except OnLogMessage.
namespace System {

constexpr int32_t kStateLogos = 0;
constexpr int32_t kStateGamepadInfo = 1;
constexpr int32_t kStateSaveInfo = 2;
constexpr int32_t kStateIntro = 3;
constexpr int32_t kStateMenus = 4;
constexpr int32_t kStateIngame = 5;
constexpr int32_t kStateError = 6;
// The current id before the first state exists.
constexpr int32_t kStateNone = 7;

// Makes a state that the caller owns.
using StateFactory =
    std::function<std::unique_ptr<StateSurface>(MessageHandler sendMessage, SystemComponents& components)>;

// Leaves the running state call after a fatal log message; caught only by that call's guard.
struct UnwrapState
{
};

// Handed to every state as its message handler. Always 0.
int HandleMessage(const SystemMessage& message);

// Advances a running switch by the tick's frame time (seconds).
void UpdateStateSwitch(float dt);

// Null when no factory has the id.
std::unique_ptr<StateSurface> CreateState(int32_t id, const MessageHandler& sendMessage,
                                          SystemComponents& components);

// False, keeping the first factory, when the id is taken.
bool RegisterState(int32_t id, StateFactory factory);

// The engine's log listener: an error on the main thread switches to the error state at once; a fatal
// message inside a state call fails the engine and unwinds the call, and one on another thread throws
// std::runtime_error there. Any thread.
void OnLogMessage(const std::string& message, LogHandler::LevelType level);

} // namespace System
} // namespace vek
