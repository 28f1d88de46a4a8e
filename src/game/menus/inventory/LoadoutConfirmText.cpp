/*
 * Builds the localized text of the loadout confirmation: DescribeLoadoutGap words the gap that was
 * found, and ComposeLoadoutConfirmMessage puts that text behind the question.
 */
#include "game/menus/inventory/LoadoutConfirmText.h"

#include "engine/foundation/settings/LocalizationHandler.h"
#include "engine/foundation/text/StringUtils.h"
#include "game/definitions/actors/PersonaDefinition.h"
#include "game/session/campaign/ItemCollection.h"

namespace vek {
namespace {

std::string CrewDisplayName(const ItemCollection& items, uint32_t crewId)
{
    const std::string& name = ItemCollection::GetName(items.Crew, crewId);
    const auto persona = PersonaDefinition::GetTable().Find(name);
    // A crew member whose name has no persona is shown by the raw name from the crew pool.
    return persona ? LocalizationHandler::LineOrKey(persona->localizedNameId.c_str()) : name;
}

} // namespace

std::string DescribeLoadoutGap(const LoadoutGap& gap, const ItemCollection& items)
{
    std::string text;
    switch (gap.kind) {
    case LoadoutGap::kNone:
        // Returning here keeps the prefix off, so the result stays empty and the composed message
        // is the question alone.
        return text;
    case LoadoutGap::kMissingCrew:
        text = LocalizationHandler::LineOrKey("popup_confirm_loadout_missing_crew");
        break;
    case LoadoutGap::kMissingCrewMax:
        text = LocalizationHandler::LineOrKey("popup_confirm_loadout_missing_crew_max");
        break;
    case LoadoutGap::kMissingWeapon:
    case LoadoutGap::kMissingUtility:
        text = LocalizationHandler::LineOrKey(gap.kind == LoadoutGap::kMissingWeapon
                                                  ? "popup_confirm_loadout_missing_weapon"
                                                  : "popup_confirm_loadout_missing_utility");
        // The two item gaps concern one crew member, whose name fills the placeholder; the crew
        // gaps have no name to insert.
        ReplaceAllInString(text, "%1%", CrewDisplayName(items, gap.crewId));
        break;
    }
    return LocalizationHandler::LineOrKey("popup_confirm_loadout_missing_prefix") + text;
}

std::string ComposeLoadoutConfirmMessage(const std::string& gapText, bool separated)
{
    std::string message = LocalizationHandler::LineOrKey("popup_confirm_loadout_text");
    // The line break is added only when a gap's text follows it.
    if (!gapText.empty() && separated)
        message += "\n";
    return message + gapText;
}

} // namespace vek
