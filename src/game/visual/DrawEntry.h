#pragma once

#include "engine/foundation/math/fpMatrix4.h"
#include "engine/foundation/math/fpVector2.h"

#include <cstdint>

namespace vek {

// What a draw entry draws; the value is also the third sort key.
enum class DrawKind : int32_t
{
    TileLayer = 0,
    ObjectPart = 1,
    SpriteDecal = 2,
    ObjectQuad = 3,
    Character = 4,
    Particles = 5,
    Hull = 6,
    Darkness = 7,
    Trail = 8,
    Beam = 9,
};

// One thing of the battle world to draw this frame, by value in the visualizer's draw list. The item is
// the drawn thing of the kind: a TileLayerVisual, a PhysicalObjectVisual::Part, a SpriteDecal, a
// PhysicalObjectVisual, a RigidCharacter, a ParticleEffect, a TileMapVisual, nothing, a VisualTrail or a
// Beam.
struct DrawEntry
{
    DrawKind kind = DrawKind::Darkness;
    // Larger is farther back.
    float depth = 0.0f;
    // Smaller is drawn first.
    int32_t order = 0;
    // The entry's place in the list when it was added.
    int32_t sequence = 0;
    int32_t environment = 0;
    const void* item = nullptr;
    // Particles only.
    fpVector2 scale{1.0f, 1.0f};
    bool smoke = false;
    bool lit = false;
    // Object quads only: the object's transform and its packed premultiplied colour.
    const fpMatrix4* transform = nullptr;
    uint32_t colour = 0;

    template <class T> const T& Item() const { return *static_cast<const T*>(item); }
};

// The draw order: farther first, then the smaller order, the smaller kind, the kind's own key (trails by
// blend mode then texture, smoke after other particles, object parts by texture), then the order added.
bool DrawsBefore(const DrawEntry& a, const DrawEntry& b);

} // namespace vek
