/*
 * Checks how a mixed list of entities is saved and how LoadEntityList rebuilds each one as its own
 * class. Battle makes one entity of each kind involved, SavedList turns them into bytes, and
 * ListError loads bytes and returns the error text or "(no error)". OneEntity writes a short list
 * by hand, for types and names that saving would not produce. Projectiles and floating texts are
 * dropped on saving and refused on loading, and tile maps are built by a function that the caller
 * passes in.
 */
#include "game/world/EntityList.h"
#include "engine/foundation/math/Random.h"
#include "game/definitions/actors/ActorDefinition.h"
#include "game/definitions/presentation/EffectDefinition.h"
#include "game/definitions/objects/GameObjectDefinition.h"
#include "game/definitions/objects/PhysicalObjectDefinition.h"
#include "game/definitions/items/ProjectileDefinition.h"
#include "game/definitions/presentation/WorldTextDefinition.h"
#include "game/world/entities/Actor.h"
#include "game/world/entities/Door.h"
#include "game/world/entities/Effect.h"
#include "game/world/entities/Ladder.h"
#include "game/world/entities/Loot.h"
#include "game/world/entities/PhysicalObject.h"
#include "game/world/entities/Projectile.h"
#include "game/world/entities/ShapeObject.h"
#include "game/world/entities/WorldText.h"

#include "../../../support/ArchiveBytes.h"
#include "../../../support/SampleEntityTest.h"
#include "../EntityRecordBytes.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace vek {
namespace {

using test::Bytes;

// Stands in for a ship's tile map: the base record alone.
class FakeTileMap : public Entity
{
public:
    // The type decides how the entity is saved and loaded: with TileMap the loader turns to the
    // caller's maker instead of building the object itself.
    explicit FakeTileMap(Random& random) : Entity(EntityType::TileMap, random) {}
};

// Matches TileMapMaker and is the default maker in ListError.
std::unique_ptr<Entity> MakeFakeTileMap(Random& random)
{
    return std::make_unique<FakeTileMap>(random);
}

// The tests rely on the base fixture for the definitions they look up by name and for the global
// random generator.
class EntityListTest : public test::SampleEntityTest
{
protected:
    // One entity of every saved kind, and a shot and a floating text.
    static std::vector<std::unique_ptr<Entity>> Battle()
    {
        std::vector<std::unique_ptr<Entity>> entities;
        entities.push_back(MakeFakeTileMap(Random::GetGlobal()));
        entities.push_back(
            std::make_unique<Actor>(ActorDefinition::GetTable().Find("crew_gunner"), Random::GetGlobal()));
        entities.push_back(std::make_unique<Door>(GameObjectDefinition::GetTable().Find("airlock_door"),
                                                  Random::GetGlobal()));
        entities.push_back(std::make_unique<Projectile>(ProjectileDefinition::GetTable().Find("grenade"),
                                                        Random::GetGlobal()));
        entities.push_back(std::make_unique<Loot>(GameObjectDefinition::GetTable().Find("cargo_crate"),
                                                  Random::GetGlobal()));
        entities.push_back(std::make_unique<GameObject>(
            GameObject::kPlain, GameObjectDefinition::GetTable().Find("vent_trap"), Random::GetGlobal()));
        entities.push_back(std::make_unique<PhysicalObject>(
            PhysicalObjectDefinition::GetTable().Find("debris_plate"), Random::GetGlobal()));
        entities.push_back(std::make_unique<Ladder>(Random::GetGlobal()));
        entities.push_back(
            std::make_unique<WorldText>(std::make_shared<WorldTextDefinition>(), Random::GetGlobal()));
        entities.push_back(std::make_unique<ShapeObject>(ShapeObject::kRectangle, Random::GetGlobal()));
        entities.push_back(
            std::make_unique<Effect>(EffectDefinition::GetTable().Find("muzzle_flash"), Random::GetGlobal()));
        // Ids follow the position, starting at 1, so the projectile gets 4 and the floating text
        // 9. The first test expects exactly these two to be missing, so a new entity in the middle
        // shifts its list of ids.
        for (size_t i = 0; i < entities.size(); ++i)
            entities[i]->Id = uint32_t(i + 1);
        return entities;
    }

    // Saving takes plain pointers and the caller keeps ownership, so the same entities can be used
    // again afterwards.
    static Bytes SavedList(const std::vector<std::unique_ptr<Entity>>& entities)
    {
        std::vector<const Entity*> pointers;
        for (const auto& entity : entities)
            pointers.push_back(entity.get());
        return test::WrittenBytes([&](OutputArchive& out) { SaveEntityList(out, pointers); });
    }

    // The CorruptData message of loading the list, or "(no error)".
    static std::string ListError(const Bytes& bytes, const TileMapMaker& makeTileMap = MakeFakeTileMap)
    {
        InputArchive in = test::ArchiveOver(bytes);
        try {
            // The loaded entities are dropped at once; only the error matters here.
            LoadEntityList(in, makeTileMap, Random::GetGlobal());
        } catch (const InputArchive::CorruptData& error) {
            return error.what();
        }
        return "(no error)";
    }

    // A list of one entity of that type and definition name, followed by a game object record.
    static Bytes OneEntity(uint64_t type, const std::string& name)
    {
        // Writes version 0, a count of 1, the type number, the definition name and the record. The
        // type is a 64-bit value so that a number too wide for 32 bits can be tried.
        return test::WrittenBytes([&](OutputArchive& out) {
            out.WriteVarint(0);
            out.WriteVarint(1);
            out.WriteVarint(type);
            out.WriteString(name);
            test::WriteGameObjectRecord(out, {});
        });
    }
};

TEST_F(EntityListTest, EverySavedKindComesBackAsItsClass)
{
    const Bytes saved = SavedList(Battle());
    InputArchive in = test::ArchiveOver(saved);
    const std::vector<std::unique_ptr<Entity>> loaded =
        LoadEntityList(in, MakeFakeTileMap, Random::GetGlobal());
    // Nothing may be left over: a kind that read too little would otherwise go unnoticed if it
    // came last.
    EXPECT_EQ(in.Buffer().Remaining(), 0u);
    // The shot and the floating text are left out.
    ASSERT_EQ(loaded.size(), 9u);
    // 4 and 9 are absent, the projectile and the floating text.
    const uint32_t ids[] = {1, 2, 3, 5, 6, 7, 8, 10, 11};
    for (size_t i = 0; i < loaded.size(); ++i)
        EXPECT_EQ(loaded[i]->Id, ids[i]);
    EXPECT_NE(dynamic_cast<FakeTileMap*>(loaded[0].get()), nullptr);
    EXPECT_TRUE(loaded[1]->IsActor());
    EXPECT_NE(dynamic_cast<Door*>(loaded[2].get()), nullptr);
    EXPECT_NE(dynamic_cast<Loot*>(loaded[3].get()), nullptr);
    const Entity& plainObject = *loaded[4];
    // typeid compares the exact class. A dynamic_cast would also accept a class derived from
    // GameObject and so miss a wrong choice by the loader.
    EXPECT_EQ(typeid(plainObject), typeid(GameObject));
    EXPECT_EQ(loaded[5]->Type, EntityType::PhysicalObject);
    EXPECT_EQ(loaded[6]->Type, EntityType::Ladder);
    // Unchecked casts here and on the next line, which count on the order of Battle and on the
    // size asserted above.
    EXPECT_EQ(static_cast<const ShapeObject&>(*loaded[7]).ShapeType, ShapeObject::kRectangle);
    EXPECT_EQ(static_cast<const Effect&>(*loaded[8]).Definition->GetName(), const_string_ref("muzzle_flash"));
    // The loaded list lacks the two dropped entities and still gives the same bytes, since they
    // were never written the first time.
    EXPECT_EQ(SavedList(loaded), saved);
}

TEST_F(EntityListTest, EachFaultGivesItsMessage)
{
    struct Case
    {
        const char* what;
        Bytes bytes;
        const char* message;
    };
    // Some rows are subtle. 0x100000001 cut to 32 bits would be 1, the valid game object type, so
    // the number must be checked at full width. "cargo_crate" is a game object definition, so type
    // 2 does not find it among the physical objects. With type 1 it is found and becomes loot,
    // which needs more bytes than the plain record supplies.
    const Case cases[] = {
        {"version", test::WrittenBytes([](OutputArchive& out) { out.WriteVarint(1); }), "Invalid version"},
        {"count", test::WrittenBytes([](OutputArchive& out) {
             out.WriteVarint(0);
             // Promises 1000 entities with no bytes behind them, so loading must fail on the first
             // and not trust the count.
             out.WriteVarint(1000);
         }),
         "Unexpected end of stream"},
        {"projectile", OneEntity(4, "grenade"), "Invalid entity type"},
        {"floating text", OneEntity(5, ""), "Invalid entity type"},
        {"unknown type", OneEntity(8, ""), "Invalid entity type"},
        {"wide type", OneEntity(0x100000001ull, ""), "Invalid entity type"},
        {"game object", OneEntity(1, "no_such_object"), "Invalid entity definition"},
        {"physical object", OneEntity(2, "cargo_crate"), "Invalid entity definition"},
        {"effect", OneEntity(7, "no_such_effect"), "Invalid entity definition"},
        {"record", OneEntity(1, "cargo_crate"), "Unexpected end of stream"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ListError(c.bytes), c.message) << c.what;
    // The counterpart to the faults: the same helper with a plain object loads, so the errors
    // above do not come from the helper's own layout.
    EXPECT_EQ(ListError(OneEntity(1, "vent_trap")), "(no error)");
}

TEST_F(EntityListTest, ATileMapNeedsAMaker)
{
    // The tile map is the first entity in Battle, so the load stops there. The error is a
    // CorruptData like the others, not a call through an empty function.
    const Bytes saved = SavedList(Battle());
    EXPECT_EQ(ListError(saved, nullptr), "Tile maps cannot be loaded here");
}

TEST_F(EntityListTest, EveryTruncationFailsCleanly)
{
    const Bytes saved = SavedList(Battle());
    // Covers each length from 0 to one byte short of the list. A cut inside a string gives the
    // string message, a cut elsewhere the end of stream.
    for (size_t length = 0; length < saved.size(); ++length)
        EXPECT_THAT(ListError(Bytes(saved.begin(), saved.begin() + length)),
                    testing::AnyOf("Unexpected end of stream", "Invalid string value"))
            << length << " of " << saved.size();
}

} // namespace
} // namespace vek
