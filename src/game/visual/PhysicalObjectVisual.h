#pragma once

#include "engine/foundation/containers/PooledObjectThreadSafe.h"
#include "engine/foundation/math/fpMatrix4.h"
#include "engine/foundation/math/fpRect.h"
#include "engine/graphics/batches/LightOverlayVertex.h"
#include "engine/graphics/textures/Texture.h"

#include <vector>

namespace vek {

class PhysicalObject;
class TextureHandler;
class TileMap;
class World;

// A physical object's record in the renderer: its own texture placed by its transform, and one textured
// ribbon per rope part along the object's segments.
class PhysicalObjectVisual : public PooledObjectThreadSafe
{
public:
    struct Part
    {
        fpRect bounds;
        Texture texture;
        // Under the object when the part was made; not owned.
        const TileMap* tileMap = nullptr;
        Quad<LightOverlayVertex> quad;
    };

    // The own texture may load; part textures come from the cache only, and a part without one is never
    // drawn.
    PhysicalObjectVisual(PhysicalObject& object, TextureHandler& textures, const World& world);

    // The transform and the part quads for the object's pose; visible from the character registry.
    void Update(const World& world, const fpRect& viewRect, const fpRect& marginRect);

    // Not owned; the record goes with the object.
    PhysicalObject* entity;
    std::vector<Part> parts;
    Texture texture;
    fpMatrix4 transform = fpMatrix4::Identity();
    bool visible = false;

private:
    void PlacePart(Part& part, const fpVector2& start, const fpVector2& end);
};

} // namespace vek
