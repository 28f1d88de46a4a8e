#pragma once

#include "engine/foundation/math/fpMatrix4.h"
#include "engine/foundation/math/fpRect.h"
#include "engine/foundation/math/fpVector2.h"
#include "engine/graphics/device/BlendMode.h"
#include "engine/graphics/view/Camera.h"
#include "engine/graphics/device/DrawCommand.h"
#include "engine/graphics/batches/PrimitiveVertex.h"

#include <cstdint>
#include <vector>

namespace vek {

struct Screen;

// Untextured shapes in the "primitive" program: filled rectangles as quads, outlines and lines as line
// pairs, points. Shapes keep their order: a change of kind draws what came before. A full batch draws
// and goes on. Positions that are not finite are dropped. Main thread only.
class CommonPrimitiveBatch
{
public:
    // Capacity in vertices.
    explicit CommonPrimitiveBatch(int32_t capacity);
    CommonPrimitiveBatch(const CommonPrimitiveBatch&) = delete;
    CommonPrimitiveBatch& operator=(const CommonPrimitiveBatch&) = delete;
    virtual ~CommonPrimitiveBatch() = default;

    // An orthographic camera over the screen's visible rectangle, y pointing down.
    void SetOrthoCamera(const Screen& screen);
    const Camera& GetCamera() const { return m_camera; }
    void SetCamera(const Camera& camera) { m_camera = camera; }

    // flags: reserved, 0. Shapes still pending are drawn first.
    void Begin(int32_t blendMode, int32_t flags, const fpMatrix4& modelView);
    // Packed colours, premultiplied.
    void AddFilledRect(const fpRect& rect, uint32_t packedColor);
    void AddRectOutline(const fpRect& rect, uint32_t packedColor);
    void AddLine2D(float x0, float y0, float x1, float y1, uint32_t packedColor);
    void AddPoint(const fpVector2& point, uint32_t packedColor);
    // Draws what was added.
    void End();

    int32_t GetPendingVertexCount() const { return static_cast<int32_t>(m_vertices.size()); }

private:
    void Reserve(PrimitiveType type, size_t vertices);
    void Push(float x, float y, uint32_t color);

    int32_t m_capacity;
    std::vector<PrimitiveVertex> m_vertices;
    PrimitiveType m_type = PrimitiveType::Quads;
    BlendModeType m_blendMode = kBlendAlpha;
    fpMatrix4 m_matrix = fpMatrix4::Identity();
    Camera m_camera;
};

} // namespace vek
