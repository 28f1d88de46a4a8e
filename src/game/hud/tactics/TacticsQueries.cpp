#include "game/hud/tactics/TacticsQueries.h"

#include "engine/foundation/settings/LogHandler.h"
#include "engine/graphics/particles/ParticleManager.h"
#include "engine/runtime/assets/AssetHandler.h"
#include "engine/ui/menus/MenuComponents.h"
#include "game/world/World.h"
#include "game/world/entities/Actor.h"

#include <exception>
#include <string>

namespace vek {

Actor* FindCurrentCrewMember(const World& world)
{
    const int32_t index = world.SelectedTurnActor;
    if (index < 0 || static_cast<size_t>(index) >= world.TurnActorIds.size())
        return nullptr;
    Actor* actor = world.Registry.FindActor(world.TurnActorIds[static_cast<size_t>(index)]);
    return actor != nullptr && actor->RemovalState == 0 ? actor : nullptr;
}

bool IsPlayerTurn(const World& world)
{
    const int32_t index = world.CurrentFactionIndex;
    const bool known = index >= 0 && static_cast<size_t>(index) < world.TurnFactions.size();
    return (known ? world.TurnFactions[static_cast<size_t>(index)] : std::string()) == world.PlayerFaction;
}

std::shared_ptr<ParticleManager> LoadUiEffects(MenuComponents* context, const char* owner)
{
    if (context == nullptr || context->assetHandler == nullptr)
        return nullptr;
    try {
        return std::make_shared<ParticleManager>(*context->assetHandler, "Effects/ui.pe");
    } catch (const std::exception& error) {
        LogHandler::Log(LogChannel::kAssets, LogHandler::kWarning,
                        std::string(owner) + " plays no effects: " + error.what());
        return nullptr;
    }
}

} // namespace vek
