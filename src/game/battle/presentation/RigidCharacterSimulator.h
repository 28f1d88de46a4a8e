#pragma once

namespace vek {

// Keeps the rigid characters of the battle's entities by entity id. Until the battle simulators exist it
// holds nothing; the world owns it and deletes it through this base.
class RigidCharacterSimulator
{
public:
    RigidCharacterSimulator() = default;
    RigidCharacterSimulator(const RigidCharacterSimulator&) = delete;
    RigidCharacterSimulator& operator=(const RigidCharacterSimulator&) = delete;
    virtual ~RigidCharacterSimulator() = default;
};

} // namespace vek
