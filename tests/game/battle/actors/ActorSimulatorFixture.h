#pragma once

#include "game/actions/ActionFactory.h"
#include "game/actions/ActionTypes.h"
#include "game/battle/actors/ActorSimulator.h"
#include "game/definitions/actors/ActionDefinition.h"
#include "game/definitions/actors/ModifierDefinition.h"
#include "game/definitions/encounters/GeneratorDefinition.h"
#include "game/mission/entities/MissionSpawnRequests.h"
#include "game/script/sequences/SequenceTurn.h"
#include "game/session/game/GameSession.h"
#include "game/world/World.h"
#include "game/world/generator/SpawnEntity.h"
#include "game/world/levels/Patchset.h"
#include "game/world/tilemap/TileCell.h"
#include "game/world/tilemap/TileMap.h"
#include "game/world/tilemap/TileMapLayer.h"
#include "game/world/tilemap/WorldUnits.h"

#include "../../../support/BattleFixture.h"
#include "../../../support/GridTileMap.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace vek::test {

// A battle whose crew is of the faction "crew", with plain actions for the sample action classes.
class ActorSimulatorFixture : public BattleFixture
{
    static constexpr int32_t kTallyRounds = 100;

protected:
    static void SetUpTestSuite()
    {
        BattleFixture::SetUpTestSuite();
        for (const char* actionClass : {"Move", "Shoot", "Throw", "Melee"})
            RegisterActionCreator(actionClass, [](std::shared_ptr<const ActionDefinition> definition) {
                return ActionPtr(new Action(std::move(definition)));
            });
        RegisterActionTypes();
    }
    void SetUp() override
    {
        BattleFixture::SetUp();
        MakeScreens();
        Build();
        world->PlayerFaction = "crew";
    }

    // The HUD's screens, which the game makes before the simulators; none here.
    virtual void MakeScreens() {}
    ActorSimulator& Actors() const { return simulator->GetActorSimulator(); }
    // The battle's turns have started; their start request is played.
    void Combat()
    {
        session->SetGameState(GameState::Combat);
        world->Sequences.clear();
    }
    void MakeCurrent(const std::vector<const Actor*>& actors, int32_t index = 0)
    {
        world->TurnActorIds.clear();
        for (const Actor* actor : actors)
            world->TurnActorIds.push_back(actor->Id);
        world->SelectedTurnActor = index;
    }
    // The unplayed "turn" requests for another actor.
    std::vector<const SequenceTurn*> ActorRequests() const
    {
        std::vector<const SequenceTurn*> requests;
        for (const SequencePtr& sequence : world->Sequences)
            if (const auto* turn = dynamic_cast<const SequenceTurn*>(sequence.get()))
                if (!turn->Done && turn->Kind == SequenceTurn::kNextActor)
                    requests.push_back(turn);
        return requests;
    }
    // Seen by the crew, or back in the fog.
    static void SetRevealed(TileMap& ship, iVector2 tile, bool revealed)
    {
        TileMapLayer& layer = *ship.layers[size_t(ship.foregroundLayerIndex)];
        const iVector2 local = tile - ship.GetTilePosition();
        uint32_t& cell = layer.cells[size_t(local.x + local.y * layer.width)];
        cell = revealed ? cell | TileCell::kHoleOrNoFog : cell & ~TileCell::kHoleOrNoFog;
    }
    // A ship whose three rows of open cells, over a floor, start at the world's origin: walls close it
    // round, so that the cells lie inside its hull. Actors that join later stand on its nodes, and walk
    // along row 2. Its exit is the first open cell, which docks the ship with that cell at the origin.
    TileMap& SpawnOpenShip(int32_t width)
    {
        const std::string wall(size_t(width) + 2, '#');
        std::vector<std::string> rows(3, '#' + std::string(size_t(width), '.') + '#');
        rows.insert(rows.begin(), wall);
        rows.push_back('#' + std::string(size_t(width), '_') + '#');
        rows.push_back(wall);
        auto exit = std::make_shared<Patchset::Entity>();
        exit->definitionName = const_string_ref("exit");
        exit->position = fpVector2(1.5f * kTileWidth, 1.5f * kTileHeight);
        SpawnEntity exitSpawn;
        exitSpawn.ownedEntity = exit;
        exitSpawn.pEntity = exit.get();
        std::vector<SpawnEntity> spawns;
        spawns.push_back(std::move(exitSpawn));
        const GeneratorDefinition generator("ship", "", "", "", true);
        return *Entities().SpawnShip(test::GridTileMap(rows), std::move(spawns), generator,
                                     MissionSpawnRequests(), true, 0.0f);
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
    // A long "actor_done" modifier whose rounds count the actor-done steps of the actor.
    static void PutActorDoneTally(Actor& actor)
    {
        auto tally = std::make_shared<ModifierDefinition>();
        tally->roundsActive = kTallyRounds;
        tally->removeTime = ModifierDefinition::kRemoveActorDone;
        actor.Modifiers["tally"].emplace_back(std::move(tally));
    }
    static int32_t ActorDoneSteps(const Actor& actor)
    {
        return kTallyRounds - actor.Modifiers.at("tally").at(0).RemainingRounds;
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
