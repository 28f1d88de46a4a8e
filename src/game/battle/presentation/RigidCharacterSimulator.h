#pragma once

namespace vek {

class Entity;

// Keeps the rigid characters of the battle's entities by entity id. Until the battle's characters exist it
// holds nothing; the world owns it and deletes it through this base. The battle owner updates it twice a
// frame: the free characters first, those attached to another entity later.
class RigidCharacterSimulator
{
public:
    RigidCharacterSimulator() = default;
    RigidCharacterSimulator(const RigidCharacterSimulator&) = delete;
    RigidCharacterSimulator& operator=(const RigidCharacterSimulator&) = delete;
    virtual ~RigidCharacterSimulator() = default;

    // An entity joining or leaving the battle.
    void CreateCharacter(Entity&) {}
    void DestroyCharacter(Entity&) {}
    void UpdateFirstPass(float /*dt*/) {}
    void UpdateAttachedPass(float /*dt*/) {}
};

} // namespace vek
