#pragma once

#include "engine/foundation/text/const_string_ref.h"
#include "engine/foundation/math/fpRect.h"
#include "engine/foundation/math/fpVector2.h"
#include "engine/graphics/textures/PhysicalTexture.h"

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
    // Set when the packer cut transparent edges away: the region sits at trimOffset inside an image of
    // originalSize, and quads placed by natural size are shifted by the offset.
    bool trimmed = false;
    fpVector2 trimOffset{};
    fpVector2 originalSize{};

    bool IsEmpty() const { return physical == nullptr; }
    // 0 for an empty texture or one not uploaded yet.
    uint32_t GetGLName() const { return physical ? physical->glName : 0u; }
    // The size the art was drawn at.
    fpVector2 GetNaturalSize() const
    {
        return trimmed ? originalSize : fpVector2(region.width, region.height);
    }
};

} // namespace vek
