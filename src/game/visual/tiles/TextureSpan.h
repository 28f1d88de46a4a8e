#pragma once

#include "engine/foundation/math/fpRect.h"
#include "engine/graphics/batches/GenericBatch.h"
#include "engine/graphics/batches/LightOverlayVertex.h"
#include "engine/graphics/textures/Texture.h"

#include <vector>

namespace vek {

class TileMap;

using TileQuad = Quad<LightOverlayVertex>;

// Quads of one physical texture, built once and copied into the light batch whole.
struct TextureSpan
{
    // Culling bounds of all its quads.
    fpRect rect;
    // That of the tile that opened the span.
    Texture texture;
    std::vector<TileQuad> quads;
    // Set with the first quad; not owned.
    const TileMap* owner = nullptr;
    bool isLadder = false;
};

} // namespace vek
