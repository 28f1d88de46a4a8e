#pragma once

#include "engine/graphics/device/DrawCommand.h"

namespace vek {

// A program other than the batch's default, with the textures and uniforms it adds to each draw.
class BatchEffect
{
public:
    virtual ~BatchEffect() = default;
    virtual ShaderProgramType GetProgram() const = 0;
    // Fills in what the effect owns; the batch has set the unit-0 texture, blend mode and matrices.
    virtual void Apply(DrawCommand& command) const = 0;
};

} // namespace vek
