/*
 * Switches the language through one process-wide state. Choose raises the wait notice and starts a
 * background load; OnLanguageLoaded, called when the load ends, stores the choice, closes the
 * notice and raises a changed flag. The options menu picks that flag up with TakeLanguageChanged
 * in its own update and refreshes its rows, so the load needs no pointer to a menu.
 */
#include "game/menus/options/OptionsLanguage.h"

#include "engine/foundation/archive/Variant.h"
#include "engine/foundation/settings/LocalizationHandler.h"
#include "engine/foundation/settings/SettingsHandler.h"
#include "engine/runtime/popups/PopupStack.h"

namespace vek {
namespace {

struct LanguageState
{
    bool loadRunning = false;
    bool languageChanged = false;
    std::shared_ptr<BasicPopup> waitPopup;
};

LanguageState& State()
{
    static LanguageState state;
    return state;
}

} // namespace

bool OptionsLanguage::IsChosen(const std::string& file)
{
    const LocalizationHandler* localization = LocalizationHandler::Instance();
    return localization != nullptr && localization->GetCurrentLanguage() == file;
}

void OptionsLanguage::Choose(const std::string& file, IWorkQueue& queue)
{
    LanguageState& state = State();
    LocalizationHandler* localization = LocalizationHandler::Instance();
    if (state.loadRunning || localization == nullptr)
        return;
    // Set before the load starts, so a second choice made meanwhile returns above and cannot start
    // an overlapping load.
    state.loadRunning = true;
    state.waitPopup = ShowPopupMessage("", localization->GetLine("menu_options_pleasewait").str(), -1.0f);
    state.waitPopup->SetCloseDelay(kWaitMinimumSeconds);
    localization->LoadAsync(file, &OptionsLanguage::OnLanguageLoaded, queue);
}

void OptionsLanguage::OnLanguageLoaded(bool success)
{
    LanguageState& state = State();
    const LocalizationHandler* localization = LocalizationHandler::Instance();
    SettingsHandler* settings = SettingsHandler::Instance();
    if (success && localization != nullptr && settings != nullptr)
        settings->Set("Language.Custom", Variant(localization->GetCurrentLanguage()));
    state.languageChanged = true;
    state.loadRunning = false;
    if (state.waitPopup)
        state.waitPopup->Close();
    state.waitPopup.reset();
}

bool OptionsLanguage::IsLoadRunning()
{
    return State().loadRunning;
}

bool OptionsLanguage::TakeLanguageChanged()
{
    // Read and cleared together: the first caller after a load gets true, later ones get false
    // until another load ends.
    const bool changed = State().languageChanged;
    State().languageChanged = false;
    return changed;
}

const std::shared_ptr<BasicPopup>& OptionsLanguage::GetWaitPopup()
{
    return State().waitPopup;
}

void OptionsLanguage::Reset()
{
    State() = LanguageState();
}

} // namespace vek
