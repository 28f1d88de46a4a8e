#pragma once

#include "engine/foundation/fpMatrix4.h"
#include "engine/foundation/fpVector2.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/Texture.h"

#include <cstdint>
#include <string>
#include <vector>

namespace vek {

// Batched textured quads. Until the renderer exists it records what it is asked to draw, so a draw can be
// checked without a GL context. Main thread only.
class QuadBatch
{
public:
    enum class CallType
    {
        Begin,
        Texture,
        Text,
        End,
    };

    struct Call
    {
        CallType type = CallType::End;
        // Begin's blend mode.
        int32_t mode = 0;
        Texture texture;
        // A texture's centre, or a text's top-left corner.
        fpVector2 position;
        fpVector2 halfExtents;
        fpVector2 scale;
        // Radians.
        float angle = 0.0f;
        // Packed, premultiplied.
        uint32_t color = 0;
        std::vector<std::string> text;
    };

    explicit QuadBatch(int32_t capacity) : m_capacity(capacity) {}
    QuadBatch(const QuadBatch&) = delete;
    QuadBatch& operator=(const QuadBatch&) = delete;

    int32_t GetCapacity() const { return m_capacity; }
    // Set before each draw by System and the debug draw.
    Camera& GetCamera() { return m_camera; }

    void Begin(int32_t mode, const fpMatrix4& modelView);
    // Uploads and draws what was added.
    void End();
    // One quad of the texture's region, centred, scaled and rotated.
    void DrawTexture(const Texture& texture, const fpVector2& centre, const fpVector2& halfExtents,
                     const fpVector2& scale, float angle, uint32_t color);
    // Stands in for the glyph quads of laid-out text.
    void DrawText(const std::vector<std::string>& lines, const fpVector2& origin, uint32_t color);

    const std::vector<Call>& GetRecordedCalls() const { return m_calls; }
    void ClearRecordedCalls() { m_calls.clear(); }

private:
    int32_t m_capacity;
    Camera m_camera;
    std::vector<Call> m_calls;
};

} // namespace vek
