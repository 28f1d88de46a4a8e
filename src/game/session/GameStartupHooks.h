#pragma once

#include "engine/runtime/SystemMessage.h"

namespace vek {

struct GameHooks;
struct SystemComponents;

// Registers the game's application states and types with the engine; run once by System::Init.
void RegisterGameTypes();
// The game's settings definition files, declared into the existing settings store.
void RegisterGameSettingsFiles();
// The game's definitions needed before the first state (load stage 1); once per process.
void LoadGameDefinitions();
// After the services exist: the screens' 1920 x 1080 virtual resolution; undone by ShutdownGameGraphics.
void InitGameGraphics(SystemComponents& components, System::MessageHandler sendMessage);
void ShutdownGameGraphics();

// Fills in the game's start-up hooks (types, settings files, build version, profile list, stage-1 definitions,
// graphics); the other hooks are left as they are.
void AddGameStartupHooks(GameHooks& hooks);

} // namespace vek
