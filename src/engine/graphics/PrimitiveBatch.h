#pragma once

#include "engine/foundation/fpRect.h"
#include "engine/graphics/Camera.h"

#include <cstdint>
#include <vector>

namespace vek {

struct Screen;

// Batched untextured shapes. Until the renderer exists it records what it is asked to draw, so a draw
// can be checked without a GL context. Main thread only.
class PrimitiveBatch
{
public:
    enum class CallType
    {
        FilledRect,
        End,
        Begin,
        RectOutline,
        Line,
        Point,
    };

    struct Call
    {
        CallType type = CallType::End;
        fpRect rect;
        // Packed: red in the lowest byte, alpha in the highest.
        uint32_t color = 0;
        // A line's ends; a point is `from`.
        fpVector2 from;
        fpVector2 to;
        // Begin's blend mode.
        int32_t mode = 0;
    };

    PrimitiveBatch() = default;
    PrimitiveBatch(const PrimitiveBatch&) = delete;
    PrimitiveBatch& operator=(const PrimitiveBatch&) = delete;

    // An orthographic camera over the whole screen, y pointing down.
    void SetOrthoCamera(const Screen& screen);
    const Camera& GetCamera() const { return m_camera; }
    void SetCamera(const Camera& camera) { m_camera = camera; }

    void Begin(int32_t mode, int32_t flags, const fpMatrix4& modelView);
    void AddFilledRect(const fpRect& rect, uint32_t packedColor);
    void AddRectOutline(const fpRect& rect, uint32_t packedColor);
    void AddLine2D(float x0, float y0, float x1, float y1, uint32_t packedColor);
    void AddPoint(const fpVector2& point, uint32_t packedColor);
    // Flushes what was added.
    void End();

    const std::vector<Call>& GetRecordedCalls() const { return m_calls; }
    void ClearRecordedCalls() { m_calls.clear(); }

private:
    Camera m_camera;
    std::vector<Call> m_calls;
};

} // namespace vek
