#pragma once

#include "engine/foundation/math/fpVector2.h"

namespace vek {

class Entity;
class Simulator;
class World;
struct UpdateInfo;
struct UserInput;

// The battle camera's focus. A stand-in until the tactics camera exists: an instant camera whose current
// focus point is its target at once, that never pans, shakes or slows time.
class CameraSimulator
{
public:
    CameraSimulator(Simulator&, World& world) : m_world(world) {}

    // The time factor of the frame: always 1.
    float Update(const UpdateInfo& frame);
    bool HandleInput(UserInput&) { return false; }
    // The centre of the entity's collision box.
    fpVector2 GetEntityFocusPoint(const Entity& entity) const;
    void SnapToEntity(const Entity& entity);
    // Back to the automatic camera after a manual pan; null for no entity.
    void ResumeAutoCamera(const Entity*) {}
    // A hit or a removal of the object; never slows time.
    void OnObjectDamaged(const Entity&) {}
    void OnObjectDestroyed(const Entity&) {}
    // Whether the pointer pans the camera.
    void SetPanEnabled(bool enabled) { m_panEnabled = enabled; }
    bool IsPanEnabled() const { return m_panEnabled; }

private:
    World& m_world;
    bool m_panEnabled = true;
};

} // namespace vek
