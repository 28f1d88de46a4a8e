/*
 * Prepares what the engine needs before it is initialised: StartServices sets up services, file
 * roots and settings in that order, and CreateControlsInput builds the input handler afterwards,
 * when files can be read.
 */
#include "platform/shell/EngineLaunch.h"

#include "engine/foundation/files/FileHandler.h"
#include "engine/foundation/settings/LogHandler.h"
#include "engine/foundation/settings/PlatformServices.h"
#include "engine/foundation/settings/SettingsHandler.h"
#include "engine/runtime/input/InputContext.h"
#include "engine/runtime/input/InputHandler.h"
#include "engine/runtime/system/SystemStartup.h"
#include "platform/files/FileRoots.h"
#include "platform/files/LinuxPlatformServices.h"

namespace vek::EngineLaunch {
namespace {

void SetFileRoots(const HeadlessHostOptions& options)
{
    FileRoots roots = FileRoots::Resolve(options.contentFolder);
    // Replaces only the user data folder; the bundle folder stays as resolved. It has to happen
    // before FileHandler::Init receives both.
    if (!options.userDataFolder.empty()) {
        roots.userDataFolder = options.userDataFolder;
        LogHandler::Log(LogChannel::kFiles, LogHandler::kInfo,
                        "User data folder given: " + roots.userDataFolder);
    }
    FileHandler::Init(roots.bundleFolder, roots.userDataFolder);
}

void RegisterPlatformSettings(SettingsHandler& settings)
{
    // Vsync is on by default (1), the phone layout off (0); both are persistent, so a stored value
    // overrides these.
    settings.Register(kVSyncSetting,
                      "Wait for the display's refresh before showing a frame; off, frames come every 1/60 s.",
                      1, SettingsHandler::kPersistent, SettingsHandler::kPublic);
    settings.Register(kForcePhoneSetting, "Lay the screens out as on a phone.", 0,
                      SettingsHandler::kPersistent, SettingsHandler::kInternal);
}

} // namespace

void StartServices(const HeadlessHostOptions& options, const GameHooks& gameHooks)
{
    System::PreInit();
    if (options.platformServices)
        SetPlatformServices(std::make_shared<LinuxPlatformServices>());
    SetFileRoots(options);
    // Declared before the stored values are loaded, so those reach them too.
    GameHooks hooks = gameHooks;
    // Wraps the game's hook in a copy, leaving the caller's hooks untouched. The lambda captures
    // the original function, not the copy it is stored in, so it does not call itself.
    hooks.registerGameSettingsFiles = [gameSettings = gameHooks.registerGameSettingsFiles] {
        // The game may have left its hook unset; the platform's settings are registered either
        // way.
        if (gameSettings)
            gameSettings();
        RegisterPlatformSettings(*SettingsHandler::Instance());
    };
    System::RegisterSettings(hooks);
}

std::shared_ptr<InputHandler> CreateControlsInput()
{
    auto handler = std::make_shared<InputHandler>();
    auto controls = std::make_shared<InputContext>("controls", "controls.cfg");
    // Loaded before it is activated, so the context becomes active with its bindings in place.
    controls->Load();
    handler->AddContext(controls);
    handler->ActivateContext("controls");
    return handler;
}

} // namespace vek::EngineLaunch
