/*
 * Picks a backdrop name from the current save slot's territory, falling back to the default
 * wherever the slot cannot give one.
 */
#include "game/menus/frontend/MenuBackdrop.h"

#include "game/session/saves/ProfileList.h"
#include "game/space/TerritoryDefinition.h"

namespace vek {

std::string ChooseMenuBackdrop(const ProfileList* profiles, const std::string& defaultBackdrop,
                               const DefinitionTable<TerritoryDefinition>& territories)
{
    if (!profiles)
        return defaultBackdrop;
    // An unreadable slot's header says nothing about where its campaign is.
    const ProfileSlot& slot = profiles->GetSlot(profiles->GetCurrentIndex());
    // The index is checked before GetAt: with 10 territories, 9 is looked up and 10 takes the
    // default.
    if (!slot.IsReadable() || slot.header.NewCampaignPending ||
        slot.header.TerritoryIndex >= territories.GetCount())
        return defaultBackdrop;
    return territories.GetAt(slot.header.TerritoryIndex)->Backdrop.str();
}

} // namespace vek
