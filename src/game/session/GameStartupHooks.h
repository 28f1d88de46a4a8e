#pragma once

namespace vek {

struct GameHooks;

// Registers the game's application states and types with the engine; run once by System::Init.
void RegisterGameTypes();
// The game's settings definition files, declared into the existing settings store.
void RegisterGameSettingsFiles();
// The game's definitions needed before the first state (load stage 1); once per process.
void LoadGameDefinitions();

// Fills in the game's start-up hooks (types, settings files, build version, stage-1 definitions); the other
// hooks are left as they are.
void AddGameStartupHooks(GameHooks& hooks);

} // namespace vek
