/*
 * Fills the settings store in layers: the engine's own settings with their defaults, then the
 * game's settings files, then the values the user's machine has stored. Each later layer needs the
 * earlier one in place, and the build's version is put back last. The settingsRegistered flag in
 * SystemVariables makes repeated calls harmless until the teardown clears it.
 */
#include "engine/foundation/settings/SettingsHandler.h"
#include "engine/runtime/progress/AchievementProgress.h"
#include "engine/runtime/debug/ConsoleCommand.h"
#include "engine/runtime/system/SystemStartup.h"
#include "engine/runtime/system/SystemVariables.h"

#include <string>
#include <vector>

namespace vek::System {
namespace {

void RegisterEngineSettings(SettingsHandler& settings, const std::string& version)
{
    constexpr int kTemporary = SettingsHandler::kTemporary;
    constexpr int kInternal = SettingsHandler::kInternal;
    settings.Register("Version", "The version number of this build.", version, SettingsHandler::kPermanent,
                      kInternal);
    settings.Register("MusicVolume", "Normalized music volume. Range[0,1]. Example: \"0.6\".", 0.64f,
                      SettingsHandler::kPersistent, SettingsHandler::kPublic);
    settings.Register("SoundVolume", "Normalized sound volume. Range[0,1]. Example: \"0.8\".", 1.0f,
                      SettingsHandler::kPersistent, SettingsHandler::kPublic);
    settings.Register("Cutscene.Name", "", "Intro", kTemporary, kInternal);
    settings.Register("Cutscene.SystemState", "", 4, kTemporary, kInternal);
    settings.Register("Menus.EndGame", "", 0, kTemporary, kInternal);
    settings.Register("Menus.TriggerMenu", "", "", kTemporary, kInternal);
    settings.Register(AchievementProgress::kProgressKeySetting,
                      "The two state words that scramble the achievement progress file.",
                      AchievementProgress::kDefaultProgressKey, kTemporary, kInternal);
}

// "set <key> <value>": the value as text; an unknown key changes nothing.
void RegisterSetCommand()
{
    RegisterCommand({"set", 2, [](const std::vector<std::string>& arguments) {
                         SettingsHandler* settings = SettingsHandler::Instance();
                         // The store is looked up on each call, since the command stays registered
                         // after the teardown has destroyed the store.
                         if (settings && arguments.size() >= 2)
                             settings->SetFromText(arguments[0], arguments[1]);
                     }});
}

} // namespace

void RegisterSettings(const GameHooks& gameHooks)
{
    detail::SystemVariables& v = detail::GetSystemVariables();
    if (v.settingsRegistered)
        return;
    // A store that already exists is reused, so settings others have put in it survive.
    SettingsHandler& settings =
        SettingsHandler::Instance() ? *SettingsHandler::Instance() : SettingsHandler::Create();
    RegisterSetCommand();
    RegisterEngineSettings(settings, gameHooks.buildVersion);
    if (gameHooks.registerGameSettingsFiles)
        gameHooks.registerGameSettingsFiles();
    // Comes after both registrations, so that stored values replace the defaults and not the other
    // way round.
    settings.LoadFromUserDefaults();
    // A stored version of another build gives way to this build's, with its change event.
    if (!settings.ValueEquals("Version", gameHooks.buildVersion))
        settings.Set("Version", gameHooks.buildVersion);
    // Set last: an exception from a settings file leaves the flag false, and the next call goes
    // through all the steps again on the store that now exists.
    v.settingsRegistered = true;
}

} // namespace vek::System
