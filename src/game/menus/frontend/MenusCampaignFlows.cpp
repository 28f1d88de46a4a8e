// The front end's road from the main menu's start to a campaign: the profile and difficulty menus, the load
// flow of a profile and the start of a new campaign.
#include "game/menus/frontend/Menus.h"

#include "engine/foundation/settings/LocalizationHandler.h"
#include "engine/foundation/settings/LogHandler.h"
#include "engine/foundation/settings/SettingsHandler.h"
#include "engine/runtime/popups/PopupStack.h"
#include "engine/runtime/system/SystemComponents.h"
#include "engine/runtime/system/SystemStates.h"
#include "engine/ui/menus/MenuComponents.h"
#include "game/definitions/campaign/Constants.h"
#include "game/definitions/campaign/DifficultyDefinition.h"
#include "game/definitions/items/BundleDefinition.h"
#include "game/menus/profiles/DifficultyMenu.h"
#include "game/menus/profiles/ProfileMenu.h"
#include "game/session/saves/BuildVersion.h"
#include "game/session/saves/ProfileList.h"

#include <algorithm>

namespace vek {
namespace {

constexpr float kNoLock = -1.0f;

// Takes text ids, not finished text. The popup is returned so that a caller can wait for it to
// close, as LoadProfile does for an introduction; the refusal notices ignore it.
std::shared_ptr<BasicPopup> ShowNotice(const std::string& titleId, const std::string& textId)
{
    return ShowPopupOk(LocalizationHandler::LineOrKey(titleId), LocalizationHandler::LineOrKey(textId),
                       kNoLock);
}

// The first bundle, in table order, with an introduction the campaign has not shown yet; null when none.
const BundleDefinition* NextIntroduction(const PersistentHeader& header)
{
    // Nothing is remembered between calls: progress lives only in the header's announced names.
    // With bundles A, B and C, where A is announced and B has no text, the result is C.
    const DefinitionTable<BundleDefinition>& bundles = BundleDefinition::GetTable();
    for (size_t i = 0; i < bundles.GetCount(); ++i) {
        const BundleDefinition& bundle = *bundles.GetAt(i);
        // Both texts are required, so a bundle with only one of them is passed over and its name
        // stays unannounced.
        if (!bundle.GetIntroPopupTitle().empty() && !bundle.GetIntroPopupText().empty() &&
            !header.AnnouncedBundles.contains(bundle.GetName().str()))
            return &bundle;
    }
    return nullptr;
}

// Compared without the first number: a save of another major build is left to the readers' checks.
bool IsNewerThanThisBuild(const PersistentHeader& header)
{
    // Strictly greater, so a save with an equal number still loads.
    return BuildVersion::FromPacked(header.PackedBuildVersion).PackMinor() > GetBuildVersion().PackMinor();
}

} // namespace

void Menus::OpenProfileMenu()
{
    // Must come before the menu is built, which takes the list by reference.
    if (!m_components.profileList) {
        LogHandler::Log(LogChannel::kSystem, LogHandler::kWarning,
                        "Menus: this run has no profiles; opening the main menu");
        OpenMainMenu();
        return;
    }
    auto menu = std::make_shared<ProfileMenu>(m_menuComponents.get(), *m_components.profileList);
    // The selection carries no slot: LoadProfile reads the list's current one, so that has to be
    // the chosen profile by the time this runs.
    menu->OnSelect = [this] { LoadProfile(); };
    menu->OnBack = [this] { OpenMainMenu(); };
    OpenMenu(std::move(menu), false);
}

void Menus::OpenDifficultyMenu()
{
    // Back returns to the profile menu, from which this menu was reached, not to the main menu.
    auto menu = std::make_shared<DifficultyMenu>(m_menuComponents.get(), true,
                                                 Constants::GetDefault().defaultDifficulty.str());
    menu->OnSelect = [this](const std::string& name) { ConfirmDifficulty(name); };
    menu->OnBack = [this] { OpenProfileMenu(); };
    OpenMenu(std::move(menu), true);
}

void Menus::ShowBrokenProfileNotice()
{
    ShowNotice(kBrokenProfileTitle, kBrokenProfileText);
}

// Needs a profile list. May run several times for one selection: with two unseen introductions the
// first call shows one, its closing calls again for the second, and the third call finds none and
// goes on to the campaign or the difficulty menu.
void Menus::LoadProfile()
{
    ProfileSlot& slot = m_components.profileList->GetCurrentSlot();
    // Checked first, because every later decision rests on the slot's header.
    if (!slot.IsReadable()) {
        ShowBrokenProfileNotice();
        return;
    }
    const bool campaign = !slot.header.NewCampaignPending;
    // A profile whose new campaign is still pending has no campaign to load, so its build number
    // is not compared.
    if (campaign && IsNewerThanThisBuild(slot.header)) {
        ShowNotice("popup_load_game_error_newer_title", "popup_load_game_error_newer_text");
        return;
    }
    if (const BundleDefinition* bundle = NextIntroduction(slot.header)) {
        // Marked before the notice is shown, and through a reference into the slot's own header.
        // If the name were missing when the closing calls LoadProfile again, the same bundle would
        // be found and its notice would come back every time.
        slot.header.AnnouncedBundles.insert(bundle->GetName().str());
        const auto popup = ShowNotice(bundle->GetIntroPopupTitle().str(), bundle->GetIntroPopupText().str());
        m_popupConnections.push_back(popup->ClosedEvent().Connect([this](int) { LoadProfile(); }));
        return;
    }
    // The debug switch also sends a pending campaign straight in game, past the difficulty menu;
    // the notices above still apply to it.
    if (skipMainMenu || campaign)
        Leave(System::kStateIngame);
    else
        OpenDifficultyMenu();
}

// Looks the name up before anything is shown, so an unknown difficulty is logged and starts
// nothing.
void Menus::ConfirmDifficulty(const std::string& name)
{
    const DifficultyDefinition* difficulty = DifficultyDefinition::GetTable().FindRecord(name);
    if (!difficulty) {
        LogHandler::Log(LogChannel::kSystem, LogHandler::kError, "Menus: no difficulty '" + name + "'");
        return;
    }
    // The two lines are joined with nothing between them, so any separator has to be part of the
    // localized text.
    const std::string title = LocalizationHandler::LineOrKey("menu_difficulty_start_popup_header") +
                              LocalizationHandler::LineOrKey(difficulty->GetLocalizedNameId());
    const auto popup =
        ShowPopupOk(title, LocalizationHandler::LineOrKey("menu_difficulty_start_popup_text"), kNoLock);
    // The name is captured by value, since the caller's string may be gone when the popup closes.
    m_popupConnections.push_back(popup->ClosedEvent().Connect([this, name](int) { StartNewGame(name); }));
}

void Menus::StartNewGame(const std::string& name)
{
    PersistentHeader& header = m_components.profileList->GetCurrentSlot().header;
    header.Difficulty = name;
    // The lowest index can only fall: a stored 2 becomes 1 when the difficulty at index 1 is
    // started, and stays 1 when index 3 is started later. A name that is not in the table leaves
    // it alone.
    if (const std::optional<size_t> index = DifficultyDefinition::GetTable().FindIndex(name))
        header.LowestDifficultyIndex = std::min(header.LowestDifficultyIndex, static_cast<uint32_t>(*index));
    SettingsHandler& settings = *SettingsHandler::Instance();
    // Both settings are written before the switch is requested, so the cutscene and the state that
    // follows it are in place when the intro state begins.
    settings.Set("Cutscene.Name", Variant(kOpeningCutscene));
    settings.Set("Cutscene.SystemState", Variant(System::kStateIngame));
    Leave(System::kStateIntro);
    // Nothing shows until the state ends.
    m_switcher.Release();
}

void Menus::Leave(int32_t state)
{
    // Input is blocked before the request goes out, so a press during the fade cannot start a
    // second flow.
    inputBlocked = true;
    m_sendMessage({kSwitchWithFade, state});
}

} // namespace vek
