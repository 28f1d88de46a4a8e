/*
 * Extends the nine-slice frame with a second texture for each corner, chosen at draw time through
 * the GetSlice override that Frame's drawing calls. The base class still measures its borders from
 * the regular corners, so an alternative is scaled to those sizes.
 */
#include "engine/graphics/textures/FrameCustomCorners.h"

#include "engine/graphics/textures/TextureHandler.h"

namespace vek {

namespace {

// Slice indices of the four corners, in CornerType order.
constexpr int32_t kCornerSlices[4] = {0, 2, 6, 8};

} // namespace

FrameCustomCorners::FrameCustomCorners(TextureHandler& textures, const std::string& baseName,
                                       const fpRect& rect, uint32_t color)
    : Frame(textures, baseName, rect, color)
{
    // Loaded up front, so switching a corner later only flips a flag. Corner 1 is slice 2, hence
    // <base>3b.
    for (int32_t corner = 0; corner < 4; ++corner)
        m_alternatives[corner] =
            textures.GetTexture(baseName + std::to_string(kCornerSlices[corner] + 1) + "b");
}

const Texture& FrameCustomCorners::GetSlice(int32_t index) const
{
    // An alternative that failed to load falls back to the regular corner.
    for (int32_t corner = 0; corner < 4; ++corner)
        if (kCornerSlices[corner] == index && m_useAlternative[corner] && !m_alternatives[corner].IsEmpty())
            return m_alternatives[corner];
    return Frame::GetSlice(index);
}

} // namespace vek
