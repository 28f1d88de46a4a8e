/*
 * Records shape requests as a flat list of calls in the order they arrive. Each request builds one
 * Call through a shared helper, which leaves what the shape does not use at zero or default, and
 * appends it. Begin and End are entries like the rest and do not clear the list, so it grows until
 * ClearRecordedCalls.
 */
#include "engine/graphics/PrimitiveBatch.h"

namespace vek {

namespace {

PrimitiveBatch::Call MakeCall(PrimitiveBatch::CallType type, const fpRect& rect, uint32_t color,
                              const fpVector2& from = fpVector2(), const fpVector2& to = fpVector2())
{
    PrimitiveBatch::Call call;
    call.type = type;
    call.rect = rect;
    call.color = color;
    call.from = from;
    call.to = to;
    return call;
}

} // namespace

void PrimitiveBatch::SetOrthoCamera(const Screen& screen)
{
    // The flip makes y point down; the depth range is symmetric, so z = 0 lies midway.
    Camera::SetOrthoForScreen(m_camera, fpMatrix4::Identity(), screen, true, -1024.0f, 1024.0f);
}

void PrimitiveBatch::Begin(int32_t mode, int32_t, const fpMatrix4&)
{
    // The helper takes no mode, so it is set afterwards; the flags and the matrix are not
    // recorded.
    Call call = MakeCall(CallType::Begin, fpRect(), 0);
    call.mode = mode;
    m_calls.push_back(call);
}

void PrimitiveBatch::AddFilledRect(const fpRect& rect, uint32_t packedColor)
{
    m_calls.push_back(MakeCall(CallType::FilledRect, rect, packedColor));
}

void PrimitiveBatch::AddRectOutline(const fpRect& rect, uint32_t packedColor)
{
    m_calls.push_back(MakeCall(CallType::RectOutline, rect, packedColor));
}

void PrimitiveBatch::AddLine2D(float x0, float y0, float x1, float y1, uint32_t packedColor)
{
    m_calls.push_back(MakeCall(CallType::Line, fpRect(), packedColor, fpVector2(x0, y0), fpVector2(x1, y1)));
}

void PrimitiveBatch::AddPoint(const fpVector2& point, uint32_t packedColor)
{
    // Both ends hold the point, so it reads as a line of zero length.
    m_calls.push_back(MakeCall(CallType::Point, fpRect(), packedColor, point, point));
}

void PrimitiveBatch::End()
{
    m_calls.push_back(MakeCall(CallType::End, fpRect(), 0));
}

} // namespace vek
