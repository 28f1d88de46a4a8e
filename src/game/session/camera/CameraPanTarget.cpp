/*
 * Carries the pan controller's reads and writes to the object being moved. The battle target
 * changes the world's view-control block, and its camera only for the requested zoom, while the
 * space target moves the camera itself. Both hold references, so the world or camera must outlive
 * them.
 */
#include "game/session/camera/CameraPanTarget.h"

#include "game/session/camera/Camera2D.h"
#include "game/world/World.h"

namespace vek {

fpVector2 BattleCameraPanTarget::GetPosition() const
{
    return m_world.View.FocusPoint;
}

void BattleCameraPanTarget::SetPosition(const fpVector2& position)
{
    m_world.View.FocusPoint = position;
}

const Camera2D& BattleCameraPanTarget::GetCamera() const
{
    return m_world.Camera;
}

bool BattleCameraPanTarget::IsPanned() const
{
    return m_world.View.Panned;
}

void BattleCameraPanTarget::SetPanned(bool panned)
{
    m_world.View.Panned = panned;
}

void BattleCameraPanTarget::CountDownHold(float dt)
{
    World::ViewControl& view = m_world.View;
    if (view.PanHoldTimer <= 0.0f)
        return;
    view.PanHoldTimer -= dt;
    if (!view.PanLocked)
    {
        view.Panned = false;
        m_world.Camera.requestedZoom = view.ZoomRestore;
    }
}

void BattleCameraPanTarget::SetTemporaryOffset(const fpVector2& offset)
{
    m_world.View.PanOffset = offset;
}

void BattleCameraPanTarget::SetPanLock(bool locked)
{
    m_world.View.PanLocked = locked;
}

fpVector2 SpaceCameraPanTarget::GetPosition() const
{
    return m_camera.position;
}

void SpaceCameraPanTarget::SetPosition(const fpVector2& position)
{
    m_camera.position = position;
    // The transform still describes the old position after the assignment, so it is rebuilt before
    // anyone uses the camera again.
    m_camera.UpdateTransform();
}

} // namespace vek
