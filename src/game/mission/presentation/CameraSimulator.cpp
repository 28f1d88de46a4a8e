#include "game/mission/presentation/CameraSimulator.h"

#include "game/world/World.h"
#include "game/world/entities/Entity.h"

namespace vek {

float CameraSimulator::Update(const UpdateInfo&)
{
    World::CameraFocus& camera = m_world.CameraState;
    camera.Current = camera.Target;
    m_world.View.FocusPoint = camera.Current;
    return 1.0f;
}

fpVector2 CameraSimulator::GetEntityFocusPoint(const Entity& entity) const
{
    const PhysicsBody& body = entity.Body;
    return body.GetPosition() + body.BoxOrigin + body.BoxSize * 0.5f;
}

void CameraSimulator::SnapToEntity(const Entity& entity)
{
    World::CameraFocus& camera = m_world.CameraState;
    camera.Current = camera.Target = GetEntityFocusPoint(entity);
    m_world.View.FocusPoint = camera.Current;
}

} // namespace vek
