#pragma once

#include "engine/foundation/settings/SettingsHandler.h"
#include "game/battle/objects/GameObjectSimulator.h"
#include "game/definitions/actors/ActorDefinition.h"
#include "game/definitions/actors/DamageInfo.h"
#include "game/definitions/objects/SpecialType.h"
#include "game/world/tilemap/TileCell.h"
#include "game/world/tilemap/TileMapLayer.h"

#include "../../../support/RevealedShip.h"
#include "../actors/ActorSimulatorFixture.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace vek::test {

// A battle aboard an open ship whose cells and nodes are all revealed, so that hits on its tiles land and
// walkers find its floor; the hits' calls to the other simulators are noted in `steps`.
class HitFixture : public ActorSimulatorFixture
{
protected:
    void SetUp() override
    {
        ActorSimulatorFixture::SetUp();
        GameObjectSimulator::GetDebugFlags() = {};
        ship = &SpawnOpenShip(8);
        for (const std::shared_ptr<TileMapLayer>& layer : ship->layers)
            for (uint32_t& cell : layer->cells)
                cell |= TileCell::kHoleOrNoFog;
        ClearNodeFog(*world);
        Objects().SetTrace(&steps);
    }
    void TearDown() override
    {
        Objects().SetTrace(nullptr);
        GameObjectSimulator::GetDebugFlags() = {};
        SettingsHandler::Instance()->Set("Game.ShowDamage", Variant(true));
        ActorSimulatorFixture::TearDown();
    }

    GameObjectSimulator& Objects() const { return simulator->GetGameObjectSimulator(); }

    // The object's own copy of its definition, changed.
    static void Redefine(GameObject& object, const std::function<void(GameObjectDefinition&)>& change)
    {
        auto copy = std::make_shared<GameObjectDefinition>(*object.Definition);
        change(*copy);
        object.Definition = std::move(copy);
    }
    static void RedefineActor(Actor& actor, const std::function<void(ActorDefinition&)>& change)
    {
        auto copy = std::make_shared<ActorDefinition>(*actor.ActorDef);
        change(*copy);
        // An actor reaches its definition through two pointers, and both must name the same copy.
        // ActorDef is set first because the move on the next line empties `copy`.
        actor.ActorDef = copy;
        actor.Definition = std::move(copy);
    }
    static DamageInfo Hit(int32_t amount)
    {
        DamageInfo hit;
        hit.amount = amount;
        return hit;
    }
    bool Noted(const std::string& step) const
    {
        return std::find(steps.begin(), steps.end(), step) != steps.end();
    }

    // Tiles are 120 wide and 60 high, so tile {3, 2} has its middle at (420, 150).
    static fpVector2 Middle(iVector2 tile) { return {tile.x * 120.0f + 60.0f, tile.y * 60.0f + 30.0f}; }
    // A crate made a spawn point of the priority, listed in the ship's first room.
    GameObject& SpawnPoint(iVector2 tile, int32_t priority)
    {
        GameObject& point = *Entities().SpawnGameObject("cargo_crate", Middle(tile), true);
        Redefine(point, [](GameObjectDefinition& d) { d.specialType = kSpecialTypeSpawnPoint; });
        point.Properties.GetOrAdd("SpawnPrio") = Variant(priority);
        ship->rooms.at(0).listA.push_back(point.Id);
        // Keeps the ship's highest priority at least as high as that of each point added here:
        // adding 3 and then 1 leaves 3.
        ship->highestSpawnPriority = std::max(ship->highestSpawnPriority, priority);
        return point;
    }

    std::vector<std::string> steps;
    TileMap* ship = nullptr;
};

} // namespace vek::test
