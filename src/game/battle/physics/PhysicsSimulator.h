#pragma once

namespace vek {

class World;
struct UpdateInfo;

// The battle's physics step, which also runs alone while a modal HUD menu holds the battle. Until the
// battle simulators exist it only counts its steps.
class PhysicsSimulator
{
public:
    explicit PhysicsSimulator(World&) {}
    PhysicsSimulator(const PhysicsSimulator&) = delete;
    PhysicsSimulator& operator=(const PhysicsSimulator&) = delete;

    void Update(const UpdateInfo&) { ++m_steps; }

    int GetStepCount() const { return m_steps; }

private:
    int m_steps = 0;
};

} // namespace vek
