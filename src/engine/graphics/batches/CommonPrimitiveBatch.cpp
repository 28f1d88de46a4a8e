/*
 * Shapes collect as vertices of one primitive kind and go to the device in a single draw. Each
 * shape first calls Reserve, which draws the pending vertices if the kind changes or the capacity
 * would be exceeded, then pushes its corners. Begin sets the blend mode and matrix for what
 * follows, while the camera is read only when a draw happens, so changing it affects shapes still
 * pending.
 */
#include "engine/graphics/batches/CommonPrimitiveBatch.h"

#include "engine/graphics/device/IGraphicsDevice.h"
#include "engine/graphics/view/MatrixMath.h"
#include "engine/graphics/view/Screen.h"

#include <algorithm>
#include <cmath>

namespace vek {
namespace {

// Room for two quads, so the largest single shape, 4 vertices, fits an empty batch whatever
// capacity was asked for.
constexpr int32_t kSmallestCapacity = 8;

bool AllFinite(std::initializer_list<float> values)
{
    // One infinity or NaN spoils the whole sum, and opposite infinities add up to NaN, so one test
    // covers all values. Huge finite values whose sum overflows are rejected too.
    float sum = 0.0f;
    for (const float value : values)
        sum += value;
    return std::isfinite(sum);
}

} // namespace

CommonPrimitiveBatch::CommonPrimitiveBatch(int32_t capacity)
    : m_capacity(std::max(capacity, kSmallestCapacity))
{
    m_vertices.reserve(static_cast<size_t>(m_capacity));
}

void CommonPrimitiveBatch::SetOrthoCamera(const Screen& screen)
{
    Camera::SetOrthoForScreen(m_camera, fpMatrix4::Identity(), screen, true, -1024.0f, 1024.0f);
}

void CommonPrimitiveBatch::Begin(int32_t blendMode, int32_t, const fpMatrix4& modelView)
{
    // Pending shapes must be drawn before the blend mode and matrix they were added under are
    // overwritten.
    if (!m_vertices.empty())
        End();
    m_blendMode = static_cast<BlendModeType>(blendMode);
    m_matrix = modelView;
}

void CommonPrimitiveBatch::AddFilledRect(const fpRect& rect, uint32_t packedColor)
{
    if (!AllFinite({rect.x, rect.y, rect.width, rect.height}))
        return;
    Reserve(PrimitiveType::Quads, 4);
    Push(rect.x, rect.y, packedColor);
    Push(rect.x, rect.Bottom(), packedColor);
    Push(rect.Right(), rect.y, packedColor);
    Push(rect.Right(), rect.Bottom(), packedColor);
}

void CommonPrimitiveBatch::AddRectOutline(const fpRect& rect, uint32_t packedColor)
{
    // Each side is a line of its own, 8 vertices in total, so a full batch may draw between two
    // sides.
    AddLine2D(rect.x, rect.y, rect.Right(), rect.y, packedColor);
    AddLine2D(rect.Right(), rect.y, rect.Right(), rect.Bottom(), packedColor);
    AddLine2D(rect.Right(), rect.Bottom(), rect.x, rect.Bottom(), packedColor);
    AddLine2D(rect.x, rect.Bottom(), rect.x, rect.y, packedColor);
}

void CommonPrimitiveBatch::AddLine2D(float x0, float y0, float x1, float y1, uint32_t packedColor)
{
    if (!AllFinite({x0, y0, x1, y1}))
        return;
    Reserve(PrimitiveType::Lines, 2);
    Push(x0, y0, packedColor);
    Push(x1, y1, packedColor);
}

void CommonPrimitiveBatch::AddPoint(const fpVector2& point, uint32_t packedColor)
{
    if (!AllFinite({point.x, point.y}))
        return;
    Reserve(PrimitiveType::Points, 1);
    Push(point.x, point.y, packedColor);
}

void CommonPrimitiveBatch::End()
{
    if (m_vertices.empty())
        return;
    DrawCommand command;
    command.program = ShaderProgramType::Primitive;
    command.blendMode = m_blendMode;
    command.primitive = m_type;
    // Row-vector order: the batch matrix applies first, then the camera's view, then the
    // projection.
    command.uniforms.model = MultiplyMatrix4(m_matrix, m_camera.modelView);
    command.uniforms.mvp = MultiplyMatrix4(command.uniforms.model, m_camera.projection);
    command.vertices = m_vertices.data();
    command.vertexCount = static_cast<int32_t>(m_vertices.size());
    GetGraphicsDevice().Draw(command);
    // Only after the draw, since the command points into this storage.
    m_vertices.clear();
}

void CommonPrimitiveBatch::Reserve(PrimitiveType type, size_t vertices)
{
    // With a capacity of 8 and two quads pending, a third would make 12 vertices, so the two are
    // drawn first. The new kind is stored after that, because End draws with the old one.
    if (!m_vertices.empty() &&
        (type != m_type || m_vertices.size() + vertices > static_cast<size_t>(m_capacity)))
        End();
    m_type = type;
}

void CommonPrimitiveBatch::Push(float x, float y, uint32_t color)
{
    m_vertices.push_back({x, y, 0.0f, color});
}

} // namespace vek
