/*
 * Hands the engine's services and the two cue names to the base components and keeps references to
 * the battle's objects.
 */
#include "game/hud/GameUIComponents.h"

#include "engine/runtime/system/SystemComponents.h"

namespace vek {

GameUIComponents::GameUIComponents(const SystemComponents& services, World& world, Simulator& simulator,
                                   UserInterface& userInterface)
    : MenuComponents(services.assetHandler, services.inputHandler, services.soundPlayer,
                     services.fontRegistry, "menu_ok", "menu_cancel"),
      world(world), simulator(simulator), userInterface(userInterface)
{
}

GameUIComponents* GameUIComponents::From(MenuComponents* context)
{
    // The cast yields null for a null context too, so callers need one check.
    return dynamic_cast<GameUIComponents*>(context);
}

} // namespace vek
