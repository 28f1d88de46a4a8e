#pragma once

#include "game/battle/actors/ActorSimulator.h"
#include "game/battle/actors/MovementSimulator.h"
#include "game/definitions/actors/ActorDefinition.h"
#include "game/mission/entities/EntitySimulator.h"
#include "game/world/entities/Actor.h"
#include "game/world/entities/Door.h"

#include "../ships/WalkGraphFixture.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace vek::test {

// Ships drawn as grids with walking actors on them, advanced frame by frame at 1/30 s through the
// movement rules alone.
class MovementFixture : public WalkGraphFixture
{
protected:
    static constexpr float kFrame = 1.0f / 30.0f;

    void SetUp() override
    {
        WalkGraphFixture::SetUp();
        world->PlayerFaction = "crew";
    }

    MovementSimulator& Movement() const { return simulator->GetActorSimulator().GetMovementSimulator(); }

    // A ship whose graph is linked.
    TileMap& Ship(const std::vector<std::string>& rows, iVector2 origin = {},
                  const std::vector<LadderAt>& ladders = {})
    {
        TileMap& map = AddShip(rows, origin, {}, ladders);
        Tiles().RebuildGraphs();
        return map;
    }
    // An actor of the definition standing on the tile, with its definition changed by `edit`.
    Actor& Walker(iVector2 tile, const std::function<void(ActorDefinition&)>& edit = {},
                  const char* definitionName = "ava")
    {
        Actor& actor = SpawnActor(definitionName, {tile.x * 120.0f + 60.0f, tile.y * 60.0f + 30.0f});
        auto definition = std::make_shared<ActorDefinition>(*actor.ActorDef);
        if (edit)
            edit(*definition);
        actor.ActorDef = definition;
        actor.Definition = definition;
        Movement().SnapActor(actor);
        return actor;
    }
    // A closed, unlocked door filling rows 1 and 2 of the column (or the object of that name there).
    Door& DoorAt(int32_t column, const char* name = "door", int32_t row = 2)
    {
        const fpVector2 middle((float(column) + 0.5f) * 120.0f, (float(row) + 0.5f) * 60.0f);
        auto& door = static_cast<Door&>(*Entities().SpawnGameObject(name, middle, true));
        door.Activation.Active = false;
        door.Activation.Enabled = true;
        Tiles().SetTilesBlocked(door, nullptr);
        return door;
    }
    void WalkTo(Actor& actor, iVector2 tile) { Movement().FindPathTo(actor, tile, 0, actor.WalkPath); }
    // Frames until the walk has no steps left, at most `limit`.
    int32_t FramesToArrive(Actor& actor, int32_t limit = 600)
    {
        int32_t frames = 0;
        while (actor.IsMoving() && frames < limit) {
            Movement().UpdateActor(kFrame, actor);
            ++frames;
        }
        return frames;
    }
    void Frames(Actor& actor, int32_t count)
    {
        for (int32_t i = 0; i < count; ++i)
            Movement().UpdateActor(kFrame, actor);
    }
    std::vector<std::string> Cues() const
    {
        std::vector<std::string> cues;
        for (const SoundRequest& request : session->soundRequests)
            cues.push_back(request.cue.str());
        return cues;
    }
};

} // namespace vek::test
