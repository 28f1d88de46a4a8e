/*
 * Reads the encounter once, in the constructor, so an encounter that changes later leaves the
 * label as it was.
 */
#include "game/menus/mission/PauseMenuSub.h"

#include "engine/graphics/batches/DrawContext.h"
#include "engine/ui/widgets/Label.h"
#include "game/definitions/encounters/EncounterDefinition.h"
#include "game/hud/GameUIComponents.h"
#include "game/menus/mission/PauseMenu.h"
#include "game/world/World.h"

namespace vek {

PauseMenuSub::PauseMenuSub(MenuComponents* context) : Menu(context, PauseMenu::kLayoutFile, kSpriteName)
{
    Label* name = FindChild<Label>("label_mission_name");
    if (name == nullptr)
        return;
    const GameUIComponents* battle = GameUIComponents::From(context);
    const EncounterDefinition* encounter = battle != nullptr ? battle->world.CurrentEncounter.get() : nullptr;
    // A context without a battle and a battle without an encounter both arrive here as null; the
    // label is then hidden so that the layout's own text does not show.
    if (encounter != nullptr)
        name->SetTextId(encounter->localizedNameId.str());
    else
        name->hidden = true;
}

void PauseMenuSub::Draw(DrawContext& context)
{
    if (context.screenIndex == screen)
        Menu::Draw(context);
}

} // namespace vek
