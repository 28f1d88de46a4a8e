/*
 * Hands out one shared row of menu settings, asking for the loaded default afresh on each call.
 */
#include "game/hud/MenuOptions.h"

#include "game/definitions/presentation/MenuDefinition.h"

namespace vek {

const MenuDefinition& MenuOptions()
{
    if (const MenuDefinition* options = MenuDefinition::GetDefault())
        return *options;
    // Static, so that the returned reference outlives the call.
    static const MenuDefinition defaults;
    return defaults;
}

} // namespace vek
