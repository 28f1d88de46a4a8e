#pragma once

#include "engine/foundation/math/fpMatrix4.h"
#include "engine/graphics/device/BlendMode.h"

#include <array>
#include <cstdint>

namespace vek {

// The programs of the "Shaders" folder.
enum class ShaderProgramType : int32_t
{
    Quad,
    Primitive,
    ColorOverlay,
    LightOverlay,
};
inline constexpr int32_t kShaderProgramCount = 4;

// Quads are four vertices each (top-left, bottom-left, top-right, bottom-right), drawn as two triangles.
enum class PrimitiveType : int32_t
{
    Quads,
    Lines,
    Points,
};

struct DrawUniforms
{
    // Batch matrix * camera view * projection.
    fpMatrix4 mvp = fpMatrix4::Identity();
    // Batch matrix * camera view, without the projection.
    fpMatrix4 model = fpMatrix4::Identity();
    fpMatrix4 overlayGen = fpMatrix4::Identity();
    // The light overlay's eight slot offsets, (x, y, z, w) each.
    std::array<float, 32> offsets{};
};

// One draw handed from a batch to the device. The vertices stay the batch's; valid during the call.
struct DrawCommand
{
    ShaderProgramType program = ShaderProgramType::Quad;
    BlendModeType blendMode = kBlendAlpha;
    PrimitiveType primitive = PrimitiveType::Quads;
    // GL names on texture units 0 to 2; 0 is none.
    std::array<uint32_t, 3> textures{};
    DrawUniforms uniforms;
    const void* vertices = nullptr;
    int32_t vertexCount = 0;
};

} // namespace vek
