/*
 * Finishes in a single update: it turns the actor's path node into a world position and has the
 * entity simulator spawn one thing there, named by the definition's properties.
 */
#include "game/actions/spawning/ActionAddObject.h"

#include "game/actions/ActionContext.h"
#include "game/battle/Simulator.h"
#include "game/definitions/actors/ActionDefinition.h"
#include "game/mission/entities/EntitySimulator.h"
#include "game/world/entities/Actor.h"
#include "game/world/paths/Graph.h"
#include "game/world/tilemap/WorldUnits.h"

#include <string>

namespace vek {

void ActionAddObject::UpdatePerform(float, ActionContext& context)
{
    context.Proceed = true;
    const GraphNode* node = context.TheActor.Node;
    // Without a node there is no tile to place on; Proceed is already true, so the action still
    // finishes.
    if (!node)
        return;
    const fpVector2 corner(float(node->worldTile.x * kTileWidth), float(node->worldTile.y * kTileHeight));
    const PropertyMap& properties = Definition->properties;
    EntitySimulator& entities = context.Owner.GetEntitySimulator();
    if (const std::string object = properties.GetString("GameObject", ""); !object.empty())
        entities.SpawnGameObject(object, corner, true);
    else if (const std::string actor = properties.GetString("Actor", ""); !actor.empty())
        entities.SpawnActor(actor, corner, true);
}

} // namespace vek
