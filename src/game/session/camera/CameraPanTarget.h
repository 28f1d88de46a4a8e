#pragma once

#include "engine/foundation/math/fpVector2.h"

namespace vek {

struct Camera2D;
class World;

// What the pan controller moves: the battle world's camera focus or the space map's camera itself.
class CameraPanTarget
{
public:
    virtual ~CameraPanTarget() = default;

    virtual fpVector2 GetPosition() const = 0;
    virtual void SetPosition(const fpVector2& position) = 0;
    // Gives the applied zoom and the viewport.
    virtual const Camera2D& GetCamera() const = 0;
    virtual bool IsPanned() const = 0;
    virtual void SetPanned(bool panned) = 0;

    // The battle camera's extras; the space map has none.
    virtual void CountDownHold(float /*dt*/) {}
    virtual bool HasTemporaryOffset() const { return false; }
    virtual void SetTemporaryOffset(const fpVector2& /*offset*/) {}
    virtual void SetPanLock(bool /*locked*/) {}
};

// The battle world's view-control block and camera.
class BattleCameraPanTarget : public CameraPanTarget
{
public:
    explicit BattleCameraPanTarget(World& world) : m_world(world) {}

    fpVector2 GetPosition() const override;
    void SetPosition(const fpVector2& position) override;
    const Camera2D& GetCamera() const override;
    bool IsPanned() const override;
    void SetPanned(bool panned) override;
    // Once the hold runs out with no lock held, the player's pan ends and the zoom returns.
    void CountDownHold(float dt) override;
    bool HasTemporaryOffset() const override { return true; }
    void SetTemporaryOffset(const fpVector2& offset) override;
    void SetPanLock(bool locked) override;

private:
    World& m_world;
};

// A camera moved directly, with its owner's panned flag.
class SpaceCameraPanTarget : public CameraPanTarget
{
public:
    SpaceCameraPanTarget(Camera2D& camera, bool& panned) : m_camera(camera), m_panned(panned) {}

    fpVector2 GetPosition() const override;
    // Rebuilds the camera's transform.
    void SetPosition(const fpVector2& position) override;
    const Camera2D& GetCamera() const override { return m_camera; }
    bool IsPanned() const override { return m_panned; }
    void SetPanned(bool panned) override { m_panned = panned; }

private:
    Camera2D& m_camera;
    bool& m_panned;
};

} // namespace vek
