#pragma once

#include "engine/foundation/math/fpVector2.h"
#include "game/world/levels/Patchset.h"
#include "game/world/tilemap/SourceLayer.h"
#include "game/world/levels/SpawnDescriptor.h"

#include <cstdint>
#include <memory>

namespace vek {

// One entity a generated ship may hold: what the level generator collected from the placed patches, which
// the entity generator then disables, claims or appends to before the ship setup spawns it.
struct SpawnEntity
{
    // Set only when a placeholder was replaced (or the record was made without a patch entity).
    std::shared_ptr<Patchset::Entity> ownedEntity;
    // The owned copy when there is one, else the patch's own entity; null for a shape record. Lives as long
    // as the source's patch layer, which the record holds.
    const Patchset::Entity* pEntity = nullptr;
    const Patchset::ShapeEntity* shape = nullptr;
    // Default (no layer) for records made without a patch.
    SourceLayer source;
    // Pixels, added to the entity's own position.
    fpVector2 offset;
    // The room index of the entity's tile; a shape record keeps its generator room here.
    int32_t room = 0;
    // 1 + the generator's room placement; 0 on the one-patch road.
    int32_t generatorRoom = 0;
    SpawnDescriptor descriptor;
    // Values of the mission, kept by the entity generator.
    int32_t valueA = 0;
    int32_t valueB = -1;
    bool disabled = false;
    // Created or claimed by the entity generator.
    bool generated = false;
    fpVector2 scale{1.0f, 1.0f};
    // A door that starts locked.
    bool locked = false;

    // The entity's position in map pixels; the entity must be set.
    fpVector2 Position() const { return {pEntity->position.x + offset.x, pEntity->position.y + offset.y}; }
};

} // namespace vek
