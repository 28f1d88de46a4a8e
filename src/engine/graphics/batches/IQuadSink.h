#pragma once

#include "engine/graphics/batches/CommonBatchVertexFormat.h"
#include "engine/graphics/textures/Texture.h"

namespace vek {

// Where characters, particles and text put their finished quads: the quad batch or the light batch.
class IQuadSink
{
public:
    virtual ~IQuadSink() = default;
    // Dropped when the sink is full.
    virtual void AddQuad(const Texture& texture, const CommonQuad& quad) = 0;
};

} // namespace vek
