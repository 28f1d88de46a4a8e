/*
 * Provides what entities share: a random draw at construction, the mapping between pixels and
 * tiles, and the base record. The mapping goes through the entity's own Anchor, so one position
 * can give different tiles for two entities. Save and Load follow one fixed field order, and Load
 * rejects vectors that are not finite.
 */
#include "game/world/entities/Entity.h"

#include "engine/foundation/archive/InputArchive.h"
#include "engine/foundation/archive/OutputArchive.h"
#include "engine/foundation/math/Random.h"
#include "game/world/entities/GameObject.h"
#include "game/world/tilemap/WorldUnits.h"

#include <cmath>
#include <limits>

namespace vek {
namespace {

constexpr uint32_t kRecordVersion = 0;

fpVector2 ReadFiniteVector(InputArchive& in)
{
    fpVector2 value;
    in.ReadRaw64(value);
    InputArchive::Check(std::isfinite(value.x) && std::isfinite(value.y), "Invalid position");
    return value;
}

} // namespace

int32_t FloorToTile(float value)
{
    // NaN would fail both range tests below and reach the cast, which is undefined for it.
    if (std::isnan(value))
        return 0;
    const float floored = std::floor(value);
    // 2^31 is the first float past the range; the lowest value is a float exactly.
    if (floored >= 2147483648.0f)
        return std::numeric_limits<int32_t>::max();
    if (floored <= -2147483648.0f)
        return std::numeric_limits<int32_t>::min();
    // Flooring first matters below zero: -0.25 gives tile -1, where the cast alone would give 0.
    return static_cast<int32_t>(floored);
}

// Takes one draw before any subclass draws its own, so the order in which entities are made
// decides their values.
Entity::Entity(EntityType type, Random& random) : Type(type), RandomValue(random.NextUInt32()) {}

Entity::~Entity() = default;

bool Entity::IsActor() const
{
    // The type is tested first because the cast is valid only for a GameObject.
    return Type == EntityType::GameObject &&
           static_cast<const GameObject&>(*this).ObjectType == GameObject::kActor;
}

iVector2 Entity::WorldToTile(const fpVector2& position) const
{
    // The half pixel keeps edge anchors inside their tile. With Anchor.y 1, tile 3 has its
    // position at 4 tile heights; adding 0.5 - 1 puts it half a pixel above that edge, so it
    // floors to 3 and not 4.
    const float x = ((0.5f - Anchor.x) + position.x) / static_cast<float>(kTileWidth);
    const float y = ((0.5f - Anchor.y) + position.y) / static_cast<float>(kTileHeight);
    return {FloorToTile(x), FloorToTile(y)};
}

fpVector2 Entity::TileToWorld(const iVector2& tile) const
{
    return {(static_cast<float>(tile.x) + Anchor.x) * static_cast<float>(kTileWidth),
            (static_cast<float>(tile.y) + Anchor.y) * static_cast<float>(kTileHeight)};
}

void Entity::Save(OutputArchive& out) const
{
    out.WriteVarint(kRecordVersion);
    out.WriteRaw(Id);
    out.WriteRaw(SpawnTile);
    out.WriteRaw(SourceId);
    out.WriteRaw(ParentMapId);
    out.WriteRaw(Body.CollisionCategory);
    out.WriteRaw(Body.CollideAgainst);
    out.WriteRaw(Anchor);
    out.WriteRaw(RandomValue);
    out.WriteRaw(Body.GetPosition());
}

void Entity::Load(InputArchive& in)
{
    in.ReadVersion(kRecordVersion);
    // Everything is read into locals first, so a read or check that throws leaves the entity's
    // fields as they were.
    uint32_t id = 0;
    iVector2 spawnTile;
    int32_t sourceId = 0;
    int32_t parentMapId = 0;
    uint32_t category = 0;
    uint32_t collideAgainst = 0;
    uint32_t randomValue = 0;
    in.ReadRaw32(id);
    in.ReadRaw64(spawnTile);
    in.ReadRaw32(sourceId);
    in.ReadRaw32(parentMapId);
    in.ReadRaw32(category);
    in.ReadRaw32(collideAgainst);
    const fpVector2 anchor = ReadFiniteVector(in);
    in.ReadRaw32(randomValue);
    const fpVector2 position = ReadFiniteVector(in);

    Id = id;
    SpawnTile = spawnTile;
    SourceId = sourceId;
    ParentMapId = parentMapId;
    Body.CollisionCategory = category;
    Body.CollideAgainst = collideAgainst;
    Anchor = anchor;
    RandomValue = randomValue;
    Body.SetPosition(position);
}

} // namespace vek
