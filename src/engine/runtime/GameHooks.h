#pragma once

#include "engine/runtime/SystemMessage.h"

#include <functional>

namespace vek {

struct SystemComponents;

// The game's entry points into engine start-up and the frame; the executable supplies them, since the
// engine cannot link the game. Every hook may be empty.
struct GameHooks
{
    // Registers the application states 0 to 5 (System::RegisterState) and the game's own types; run once
    // by System::Init after the engine's registrations.
    std::function<void()> registerGameTypes;
    // Run at the end of System::Init, after the services exist; a CheckReleaseError from it fails the
    // engine.
    std::function<void(SystemComponents& components, System::MessageHandler sendMessage)> initGameGraphics;
    // Run by every tick of a working engine before the state switch; turns a pending application-state
    // command into a message.
    std::function<void()> processAppStateCommands;
};

} // namespace vek
