#pragma once

#include "engine/foundation/math/fpRect.h"
#include "engine/graphics/textures/Texture.h"

#include <array>
#include <cstdint>
#include <string>

namespace vek {

class QuadBatch;
class TextureHandler;
struct DrawContext;

// A nine-slice frame from the textures <base>1 ... <base>9, numbered row by row from the top left: the
// corners keep their size, the edges stretch along the rectangle and the centre both ways.
class Frame
{
public:
    Frame(TextureHandler& textures, const std::string& baseName, const fpRect& rect, uint32_t color);
    Frame(TextureHandler& textures, const std::string& baseName, const fpRect& rect, float depth);
    virtual ~Frame() = default;

    // Begins and ends the context's quad batch around the frame.
    void Draw(const DrawContext& context) const;
    // Adds the frame's quads to a batch already begun.
    void DrawToBatch(QuadBatch& batch) const;

    float GetLeftBorder() const { return m_left; }
    float GetRightBorder() const { return m_right; }
    float GetTopBorder() const { return m_top; }
    float GetBottomBorder() const { return m_bottom; }

    uint32_t color;
    fpRect rect;
    bool enabled = true;
    float depth = 0.0f;

protected:
    // Slice 0..8 as drawn now.
    virtual const Texture& GetSlice(int32_t index) const { return m_slices[index]; }

private:
    std::array<Texture, 9> m_slices;
    float m_left = 0.0f;
    float m_right = 0.0f;
    float m_top = 0.0f;
    float m_bottom = 0.0f;
};

} // namespace vek
