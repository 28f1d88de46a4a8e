#pragma once

#include "engine/runtime/system/SystemMessage.h"

namespace vek {

class GameTypeRegistrar;
class ProfileList;
struct GameHooks;
struct SystemComponents;

// Registers, in order: the application states 0 to 5; the script node and sequence kinds; the action and
// perk kinds; the eighteen widget types; the asset types "FringeSet" and "SpaceMap"; then the screens'
// 1920 x 1080 virtual resolution, which follows "Screen.SafeAreaScale" until ShutdownGameGraphics. Run
// once by System::Init.
void RegisterGameTypes(GameTypeRegistrar& registrar);
// The game's settings definition files, declared into the existing settings store.
void RegisterGameSettingsFiles();
// The game's definitions needed before the first state (load stage 1); once per process.
void LoadGameDefinitions();
// Always 1: the desktop's profiles are always at hand.
int ProfilesAvailable(ProfileList& profiles);
// After the services exist: the game's graphics (GameGraphics::Init); undone by ShutdownGameGraphics.
void InitGameGraphics(SystemComponents& components, System::MessageHandler sendMessage);
void ShutdownGameGraphics();
// The per-tick and progress-reset hooks, which this game has no use for.
void ProcessAppStateCommands();
void OnResetProgress(ProfileList& profiles);

// Fills in every game hook.
void AddGameStartupHooks(GameHooks& hooks);

} // namespace vek
