/*
 * Reads the battle's turn state straight from World on each call, keeping nothing between calls,
 * and loads the particle set "Effects/ui.pe" through the menu context's asset handler.
 */
#include "game/hud/tactics/TacticsQueries.h"

#include "engine/graphics/particles/ParticleManager.h"
#include "engine/runtime/assets/AssetHandler.h"
#include "engine/ui/menus/MenuComponents.h"
#include "game/visual/ParticleSetLoading.h"
#include "game/world/World.h"
#include "game/world/entities/Actor.h"

#include <string>

namespace vek {

Actor* FindCurrentCrewMember(const World& world)
{
    const int32_t index = world.SelectedTurnActor;
    // The selection may be negative or past the end: index 3 with three turn actors gives null, as
    // -1 does.
    if (index < 0 || static_cast<size_t>(index) >= world.TurnActorIds.size())
        return nullptr;
    Actor* actor = world.Registry.FindActor(world.TurnActorIds[static_cast<size_t>(index)]);
    return actor != nullptr && actor->RemovalState == 0 ? actor : nullptr;
}

bool IsPlayerTurn(const World& world)
{
    const int32_t index = world.CurrentFactionIndex;
    const bool known = index >= 0 && static_cast<size_t>(index) < world.TurnFactions.size();
    // An index out of range is compared as an empty faction name, so the vector is not read there.
    return (known ? world.TurnFactions[static_cast<size_t>(index)] : std::string()) == world.PlayerFaction;
}

std::shared_ptr<ParticleManager> LoadUiEffects(MenuComponents* context, const char* owner)
{
    if (context == nullptr || context->assetHandler == nullptr)
        return nullptr;
    return LoadParticleSet(*context->assetHandler, "Effects/ui.pe", owner);
}

} // namespace vek
