/*
 * Appends each request to a list as one Call, setting only the fields its type uses and leaving
 * the rest at their defaults. Text lines are copied in, so the caller may change or free them
 * afterwards.
 */
#include "engine/graphics/QuadBatch.h"

namespace vek {

void QuadBatch::Begin(int32_t mode, const fpMatrix4&)
{
    Call call;
    call.type = CallType::Begin;
    call.mode = mode;
    m_calls.push_back(std::move(call));
}

void QuadBatch::End()
{
    // A default Call already has type End.
    m_calls.push_back(Call());
}

void QuadBatch::DrawTexture(const Texture& texture, const fpVector2& centre, const fpVector2& halfExtents,
                            const fpVector2& scale, float angle, uint32_t color)
{
    Call call;
    call.type = CallType::Texture;
    call.texture = texture;
    call.position = centre;
    call.halfExtents = halfExtents;
    call.scale = scale;
    call.angle = angle;
    call.color = color;
    // Moved because a Call owns a vector of strings, which a copy would duplicate.
    m_calls.push_back(std::move(call));
}

void QuadBatch::DrawText(const std::vector<std::string>& lines, const fpVector2& origin, uint32_t color)
{
    Call call;
    call.type = CallType::Text;
    call.position = origin;
    call.color = color;
    call.text = lines;
    m_calls.push_back(std::move(call));
}

} // namespace vek
