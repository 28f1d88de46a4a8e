#pragma once

#include "engine/runtime/input/UserInput.h"
#include "game/actions/ActionTypes.h"
#include "game/battle/actors/ActorSimulator.h"
#include "game/definitions/encounters/GeneratorDefinition.h"
#include "game/mission/entities/MissionSpawnRequests.h"
#include "game/world/generator/SpawnEntity.h"
#include "game/world/levels/Patchset.h"
#include "game/world/tilemap/TileMap.h"
#include "game/world/tilemap/TileMapLayer.h"
#include "game/world/tilemap/WorldUnits.h"

#include "BattleFixture.h"
#include "GridTileMap.h"
#include "RevealedShip.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace vek::test {

// A battle that runs on its own: the sample action kinds, a ship of 14 x 6 cells drawn here (walled round,
// three open rows over a floor, its exit at the first open cell; a test may draw another) and the frames of
// dt 1/30 s, each with an empty input as the game hands it on.
class HeadlessBattle : public BattleFixture
{
protected:
    static constexpr float kDt = 1.0f / 30.0f;
    static constexpr int32_t kShipWidth = 14;

    static void SetUpTestSuite()
    {
        BattleFixture::SetUpTestSuite();
        RegisterActionTypes();
    }
    void SetUp() override
    {
        BattleFixture::SetUp();
        Build();
        world->PlayerFaction = "crew";
        SpawnShip();
    }

    // The ship's cells and rooms before it joins the battle; a fixture may draw another ship.
    virtual std::unique_ptr<TileMap> DrawShip() const
    {
        std::vector<std::string> rows = shipRows;
        if (rows.empty()) {
            const std::string wall(size_t(kShipWidth), '#');
            rows.assign(3, '#' + std::string(size_t(kShipWidth - 2), '.') + '#');
            rows.insert(rows.begin(), wall);
            rows.push_back('#' + std::string(size_t(kShipWidth - 2), '_') + '#');
            rows.push_back(wall);
        }
        return GridTileMap(rows);
    }
    void SpawnShip()
    {
        auto exit = std::make_shared<Patchset::Entity>();
        exit->definitionName = const_string_ref("exit");
        exit->position = fpVector2(1.5f * kTileWidth, 1.5f * kTileHeight);
        SpawnEntity exitSpawn;
        exitSpawn.ownedEntity = exit;
        exitSpawn.pEntity = exit.get();
        std::vector<SpawnEntity> spawns;
        spawns.push_back(std::move(exitSpawn));
        const GeneratorDefinition generator("ship", "", "", "", true);
        TileMap& ship = *Entities().SpawnShip(DrawShip(), std::move(spawns), generator,
                                              MissionSpawnRequests(), true, 0.0f);
        RevealOpenCells(ship);
    }
    // The middle of the cell, in the ship's tiles from its first open cell at the origin.
    Actor& SpawnAt(const char* definition, iVector2 tile)
    {
        Actor& actor = SpawnActor(definition, fpVector2(tile.x * 120.0f + 60.0f, tile.y * 60.0f + 30.0f));
        return actor;
    }
    // Two of the crew at the left, two enemies at the right, idle until the alert pass sees them.
    virtual void SpawnSides()
    {
        for (const int32_t x : {0, 1})
            world->Party.push_back(SpawnAt("crew_gunner", {x, 2}).Id);
        for (const int32_t x : {9, 10})
            enemyIds.push_back(SpawnAt("pirate_grunt", {x, 2}).Id);
    }
    // The enemies walk and guard but never shoot, for tests of the turns' flow rather than of a fight.
    void DisarmEnemies() const
    {
        for (const uint32_t id : enemyIds)
            if (Actor* enemy = world->Registry.FindActor(id))
                enemy->DisabledActions.insert(const_string_ref("attack"));
    }
    // The alert pass at once, as the battle's turns start runs it in the first frame: the enemies in sight
    // wake before the first frame, so that fixtures that step no frame find them awake.
    void StartCombat()
    {
        session->SetGameState(GameState::Combat);
        simulator->GetActorSimulator().GetAlertSimulator().AlertActors();
    }
    // Both sides spawned and combat begun, stepped until the first actor's turn has started.
    void BeginFirstTurn()
    {
        SpawnSides();
        StartCombat();
        for (int frame = 0; frame < 300 && !Current(); ++frame)
            Step();
        ASSERT_NE(Current(), nullptr);
    }
    // Where it maps the world one to one; the enemies' intro takes it away from there.
    void PutCameraAtOrigin()
    {
        world->View.FocusPoint = world->CameraState.Target = fpVector2();
        world->Camera.position = fpVector2();
        world->Camera.UpdateTransform();
    }
    // One frame as the game runs it: the input, then the update.
    void Step()
    {
        UserInput input;
        simulator->HandleInput(input);
        Frame(kDt);
    }
    // The actor whose turn it is, or null.
    Actor* Current() const
    {
        const auto& ids = world->TurnActorIds;
        const int32_t index = world->SelectedTurnActor;
        return index >= 0 && size_t(index) < ids.size() ? world->Registry.FindActor(ids[size_t(index)])
                                                        : nullptr;
    }
    ActorActionSimulator& Actions() const { return simulator->GetActorSimulator().GetActionSimulator(); }

    std::vector<uint32_t> enemyIds;
    // The ship the next SetUp draws instead of the plain one, its first open cell at row 1, column 1.
    std::vector<std::string> shipRows;
};

} // namespace vek::test
