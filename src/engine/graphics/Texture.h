#pragma once

#include "engine/foundation/const_string_ref.h"
#include "engine/foundation/fpRect.h"
#include "engine/graphics/PhysicalTexture.h"

#include <cstdint>
#include <memory>

namespace vek {

// A texture handle: a region of a shared physical texture. An empty Texture has no physical texture.
struct Texture
{
    std::shared_ptr<PhysicalTexture> physical;
    // Texels of the physical texture.
    fpRect region;
    const_string_ref name;

    bool IsEmpty() const { return physical == nullptr; }
    // 0 for an empty texture or one not uploaded yet.
    uint32_t GetGLName() const { return physical ? physical->glName : 0u; }
};

} // namespace vek
