#pragma once

#include "engine/runtime/system/SystemMessage.h"

#include <functional>
#include <memory>
#include <string>

namespace vek {

class ProfileList;
class StateSurface;
struct SystemComponents;

// The game's entry points into engine start-up and the frame; the executable supplies them, since the
// engine cannot link the game. Every hook may be empty.
struct GameHooks
{
    // Registers the application states 0 to 5 (System::RegisterState) and the game's own types; run once
    // by System::Init after the engine's registrations.
    std::function<void()> registerGameTypes;
    // Declares the settings of the game's settings definition files; run by System::RegisterSettings after
    // the engine's own settings. A broken file throws CheckReleaseError.
    std::function<void()> registerGameSettingsFiles;
    // The build version as text ("9.1.2.0"): the value of the setting "Version".
    std::string buildVersion;
    // The save-profile summaries, made after the settings and kept until shutdown; empty: none.
    std::function<std::shared_ptr<ProfileList>()> createProfileList;
    // Loads the game's definitions of stage 1, once the language is loaded and the random seed set.
    std::function<void()> loadGameDefinitions;
    // Asked right after loadGameDefinitions when there is a profile list; its answer is for a platform's
    // late start-up, which the desktop does not need.
    std::function<int(ProfileList& profiles)> profilesAvailable;
    // Run at the end of System::Init, after the services exist; a CheckReleaseError from it fails the
    // engine.
    std::function<void(SystemComponents& components, System::MessageHandler sendMessage)> initGameGraphics;
    // The counterpart of initGameGraphics, first in the teardown of the services.
    std::function<void()> shutdownGameGraphics;
    // Run by every tick of a working engine before the state switch; turns a pending application-state
    // command into a message.
    std::function<void()> processAppStateCommands;
    // Run by the tick that serves the "resetProgress" debug switch, just before the settings are flushed.
    std::function<void(ProfileList& profiles)> onResetProgress;
    // The game's words of what the current state shows ("key=value", space-separated), after the engine's
    // "state=" word; for scripted runs, which wait for them. The state is null before the first one.
    std::function<std::string(const StateSurface* state)> describeScene;
};

} // namespace vek
