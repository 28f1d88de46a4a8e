#pragma once

#include "game/actions/ActionFactory.h"
#include "game/battle/actors/ActorSimulator.h"
#include "game/definitions/actors/ActionDefinition.h"
#include "game/definitions/encounters/GeneratorDefinition.h"
#include "game/mission/entities/MissionSpawnRequests.h"
#include "game/world/tilemap/TileMap.h"

#include "../../../support/BattleFixture.h"
#include "../../../support/GridTileMap.h"
#include "../../../support/TestGraph.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace vek::test {

// A battle whose crew is of the faction "crew", with plain actions for the sample action classes.
class ActorSimulatorFixture : public BattleFixture
{
protected:
    static void SetUpTestSuite()
    {
        BattleFixture::SetUpTestSuite();
        for (const char* actionClass : {"Move", "Shoot", "Throw", "Melee"})
            RegisterActionCreator(actionClass, [](std::shared_ptr<const ActionDefinition> definition) {
                return ActionPtr(new Action(std::move(definition)));
            });
    }
    void SetUp() override
    {
        BattleFixture::SetUp();
        Build();
        world->PlayerFaction = "crew";
    }

    ActorSimulator& Actors() const { return simulator->GetActorSimulator(); }
    // A ship at the origin: three rows of open cells over a floor; actors that join later stand on its
    // nodes, and walk along row 2.
    TileMap& SpawnOpenShip(int32_t width)
    {
        std::vector<std::string> rows(3, std::string(size_t(width), '.'));
        rows.emplace_back(size_t(width), '_');
        const GeneratorDefinition generator("ship", "", "", "", true);
        TileMap* ship =
            Entities().SpawnShip(test::GridTileMap(rows), {}, generator, MissionSpawnRequests(), true, 0.0f);
        ship->Body.SetPosition({});
        // Its walks along the floor, as the ship's graph builder will make them.
        TestGraphBuilder(*ship->layers[0], ship->GetGraph()).Build(false);
        return *ship;
    }
    // The middle of the tile.
    Actor& SpawnAt(const char* definition, iVector2 tile)
    {
        return SpawnActor(definition, fpVector2(tile.x * 120.0f + 60.0f, tile.y * 60.0f + 30.0f));
    }
    // Joins the world as one read from a saved battle would.
    Actor& AddLoaded(const char* definition, int32_t hitPoints)
    {
        Entities().SpawnActor(definition, {}, false);
        std::unique_ptr<Entity> entity = std::move(world->PendingAdditions.back());
        world->PendingAdditions.pop_back();
        auto& actor = static_cast<Actor&>(*entity);
        actor.InsertionState = 1;
        actor.HitPoints = hitPoints;
        world->AddEntity(std::move(entity));
        return actor;
    }
    static std::vector<std::string> ActionNames(const Actor& actor)
    {
        std::vector<std::string> names;
        for (const ActionPtr& action : actor.Actions)
            names.push_back(action->Definition->GetName().str());
        return names;
    }
};

} // namespace vek::test
