#include "engine/graphics/PrimitiveBatch.h"

namespace vek {

void PrimitiveBatch::SetOrthoCamera(const Screen& screen)
{
    Camera::SetOrthoForScreen(m_camera, fpMatrix4::Identity(), screen, true, -1024.0f, 1024.0f);
}

void PrimitiveBatch::AddFilledRect(const fpRect& rect, uint32_t packedColor)
{
    m_calls.push_back({CallType::FilledRect, rect, packedColor});
}

void PrimitiveBatch::End()
{
    m_calls.push_back({CallType::End, fpRect(), 0});
}

} // namespace vek
