/*
 * Offers a button for each unlocked cutscene and hands the chosen one's name to OnPlay. The
 * constructor reduces the cutscenes played and the profiles' progress to one highest index and
 * adds buttons from 0 up to it. A button keeps only its index, which Play looks up in the table
 * again.
 */
#include "game/menus/extras/CutsceneMenu.h"

#include "engine/foundation/settings/SettingsHandler.h"
#include "engine/runtime/system/SystemComponents.h"
#include "game/definitions/presentation/CutsceneDefinition.h"
#include "game/definitions/presentation/MenuDefinition.h"
#include "game/session/saves/ProfileList.h"
#include "game/session/states/CutscenePlayer.h"

#include <algorithm>

namespace vek {
namespace {

// The profiles are looked at only while the cutscenes seen unlock no more than this.
constexpr int64_t kProfilesConsultedUpTo = 2;

// The setting is used as a table index, so 0 already unlocks the first cutscene and -1 has to
// stand for none.
int32_t GetCutscenesPlayed()
{
    const SettingsHandler* settings = SettingsHandler::Instance();
    return settings && settings->Has(CutscenePlayer::kPlayedSetting)
               ? settings->GetInt(CutscenePlayer::kPlayedSetting)
               : -1;
}

} // namespace

CutsceneMenu::CutsceneMenu(MenuComponents* context, const SystemComponents& components)
    : CutsceneMenu(context, components, MenuDefinition::GetDefault())
{
}

CutsceneMenu::CutsceneMenu(MenuComponents* context, const SystemComponents& components,
                           const MenuDefinition* options)
    : ExtrasColumnMenu(context, kLayoutName, options)
{
    const DefinitionTable<CutsceneDefinition>& table = CutsceneDefinition::GetTable();
    const int64_t highest =
        GetHighestUnlocked(GetCutscenesPlayed(), components.profileList, table.GetCount());
    // A highest index of -1 skips the loop and leaves the menu without cutscene buttons.
    for (int64_t k = 0; k <= highest; ++k) {
        const auto index = static_cast<size_t>(k);
        buttons.push_back(
            AddButton(table.GetAt(index)->GetLocalizedNameId().str(), [this, index] { Play(index); }));
    }
    LayoutButtons();
}

int64_t CutsceneMenu::GetHighestUnlocked(int32_t played, const ProfileList* profiles, size_t tableSize)
{
    int64_t highest = played;
    // Tested once before the loop, so a profile that lifts the index past the limit does not keep
    // later ones from counting.
    if (highest <= kProfilesConsultedUpTo && profiles) {
        for (int i = 0; i < ProfileList::kSlotCount; ++i) {
            const ProfileSlot& slot = profiles->GetSlot(i);
            // A file that could not be read shows no progress.
            if (!slot.IsReadable())
                continue;
            // A new-game-plus slot counts as 4 whatever its territory, and a pending campaign adds
            // nothing. With 1 played and a campaign at territory index 3 the result is 4, cut to 3
            // if the table has four entries.
            if (slot.header.NewGamePlus)
                highest = std::max(highest, kNewGamePlusUnlocked);
            else if (!slot.header.NewCampaignPending)
                highest = std::max(highest, static_cast<int64_t>(slot.header.TerritoryIndex) + 1);
        }
    }
    // A damaged header's progress must not make the buttons' loop run past the table.
    return std::min(highest, static_cast<int64_t>(tableSize) - 1);
}

void CutsceneMenu::Play(size_t index)
{
    const DefinitionTable<CutsceneDefinition>& table = CutsceneDefinition::GetTable();
    // The index is checked because Play is public and can be called with any value; one past the
    // table does nothing.
    if (OnPlay && index < table.GetCount())
        OnPlay(table.GetAt(index)->GetName().str());
}

} // namespace vek
