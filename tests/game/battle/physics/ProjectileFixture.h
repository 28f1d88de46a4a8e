#pragma once

#include "engine/foundation/math/Random.h"
#include "engine/graphics/characters/RigidCharacter.h"
#include "game/battle/physics/PhysicsSimulator.h"
#include "game/battle/physics/ProjectileSimulator.h"
#include "game/battle/presentation/RigidCharacterSimulator.h"
#include "game/definitions/items/ProjectileDefinition.h"
#include "game/world/entities/Projectile.h"
#include "game/world/tilemap/TileMap.h"
#include "game/world/tilemap/WorldUnits.h"

#include "../../../support/CharacterFixture.h"
#include "../objects/HitFixture.h"

#include <functional>
#include <memory>
#include <utility>

namespace vek::test {

// Shots aboard the open ship of HitFixture: eight open cells in columns 1 to 8, rows 1 to 3, walled round.
class ProjectileFixture : public HitFixture
{
protected:
    static constexpr int32_t kHatSelectionBit = 4;
    static constexpr float kChestHeight = 30.0f;

    void SetUp() override
    {
        HitFixture::SetUp();
        world->Registry.TileMaps.ForEach([this](TileMap& map) { ship = &map; });
    }

    ProjectileSimulator& Projectiles() const { return simulator->GetProjectileSimulator(); }
    // The world point of a ship-local point in tiles.
    fpVector2 At(float column, float row) const
    {
        return ship->Body.GetPosition() + fpVector2(column * kTileWidth, row * kTileHeight);
    }
    // The sample round, straight and without gravity, changed.
    static std::shared_ptr<ProjectileDefinition>
    Round(const std::function<void(ProjectileDefinition&)>& change = [](ProjectileDefinition&) {})
    {
        auto definition =
            std::make_shared<ProjectileDefinition>(*ProjectileDefinition::GetTable().Find("pistol_round"));
        change(*definition);
        return definition;
    }
    // A shot of the definition at the point along the unit direction, in the world.
    Projectile& Shoot(std::shared_ptr<const ProjectileDefinition> definition, fpVector2 from,
                      fpVector2 direction, int32_t traceFlag)
    {
        auto shot = std::make_unique<Projectile>(std::move(definition), Random::GetGlobal());
        shot->Body.SetPosition(from);
        shot->Launch(direction);
        shot->TraceFlag = traceFlag;
        world->AssignEntityId(*shot);
        return static_cast<Projectile&>(world->AddEntity(std::move(shot)));
    }
    // A traced flight from the point, with the whole room as its reach.
    Projectile& Trace(std::shared_ptr<const ProjectileDefinition> definition, fpVector2 from,
                      fpVector2 direction)
    {
        Projectile& shot = Shoot(std::move(definition), from, direction, Projectile::kTraced);
        shot.TraceLength = ProjectileSimulator::kMaxTravel;
        Projectiles().PrepareLaunch(shot, nullptr);
        return shot;
    }
    GameObject& Crate(fpVector2 position, const fpRect& box = {-40.0f, -40.0f, 80.0f, 80.0f})
    {
        GameObject& crate = *Entities().SpawnGameObject("cargo_crate", position, true);
        simulator->GetPhysicsSimulator().SetCollisionBox(crate, box);
        // Shots meet the box given here, not the hit boxes of the crate's art.
        world->Characters->RemoveCharacter(crate);
        return crate;
    }
    static std::vector<int32_t> Kinds(const Projectile& shot)
    {
        std::vector<int32_t> kinds;
        for (const ProjectileEvent& event : shot.Events)
            kinds.push_back(event.Kind);
        return kinds;
    }
    static fpVector2 EventPoint(const Projectile& shot, size_t index)
    {
        return shot.RecordedPath[size_t(shot.Events[index].PointIndex)].Position;
    }
    // Where the actor's hit box is: a chain character whose box "Torso" lies 6 to 14 px right of this point,
    // and, when asked, a hat whose box lies further right. The actor first settles on the floor.
    static fpVector2 Chest(const Actor& actor)
    {
        return actor.Body.GetPosition() - fpVector2(0.0f, kChestHeight);
    }
    RigidCharacter& Dress(Actor& actor, bool hat)
    {
        Frame(1.0f / 60.0f);
        auto character = std::make_shared<RigidCharacter>(ChainDefinition());
        character->position = Chest(actor);
        if (hat)
            character->Attach("Hat", "Root", "", kHatSelectionBit,
                              std::make_shared<RigidCharacter>(ChainDefinition()), 0.0f);
        character->Update(0.0f);
        RigidCharacter& made = *character;
        RigidCharacterSimulator::CharacterRecord& record = world->Characters->Registry[actor.Id];
        record.character = std::move(character);
        // Held at the chest: the first pass leaves records of hanging entities where they are.
        record.attached = true;
        simulator->GetPhysicsSimulator().SetCollisionBox(actor, {-20.0f, -60.0f, 80.0f, 60.0f});
        return made;
    }
    bool Removed(const Projectile& shot) const { return shot.RemovalState != 0; }

    TileMap* ship = nullptr;
};

} // namespace vek::test
