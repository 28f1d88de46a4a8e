#pragma once

#include "engine/graphics/textures/Frame.h"

namespace vek {

// A nine-slice frame whose corners can each switch to the alternative textures <base>1b, 3b, 7b and 9b.
class FrameCustomCorners : public Frame
{
public:
    enum CornerType : int32_t
    {
        kTopLeft = 0,
        kTopRight = 1,
        kBottomLeft = 2,
        kBottomRight = 3,
    };

    FrameCustomCorners(TextureHandler& textures, const std::string& baseName, const fpRect& rect,
                       uint32_t color);

    void SetAlternativeCorner(CornerType corner, bool alternative) { m_useAlternative[corner] = alternative; }
    bool IsAlternativeCorner(CornerType corner) const { return m_useAlternative[corner]; }

protected:
    const Texture& GetSlice(int32_t index) const override;

private:
    std::array<Texture, 4> m_alternatives;
    std::array<bool, 4> m_useAlternative{};
};

} // namespace vek
