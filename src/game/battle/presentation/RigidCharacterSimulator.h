#pragma once

#include "engine/foundation/color/Color4.h"
#include "engine/foundation/math/fpRect.h"

#include <cstdint>
#include <memory>
#include <unordered_map>

namespace vek {

class Entity;
class RigidCharacter;

// Keeps the rigid characters of the battle's entities by entity id. Until the battle's characters exist it
// holds nothing; the world owns it and deletes it through this base. The battle owner updates it twice a
// frame: the free characters first, those attached to another entity later.
class RigidCharacterSimulator
{
public:
    // An entity's character as the renderer reads it.
    struct CharacterRecord
    {
        std::shared_ptr<RigidCharacter> character;
        Color4 tint = Color4White();
        // Relative to the body position.
        fpRect bounds;
        fpRect worldBounds;
    };

    RigidCharacterSimulator() = default;
    RigidCharacterSimulator(const RigidCharacterSimulator&) = delete;
    RigidCharacterSimulator& operator=(const RigidCharacterSimulator&) = delete;
    virtual ~RigidCharacterSimulator() = default;

    // An entity joining or leaving the battle.
    void CreateCharacter(Entity&) {}
    void DestroyCharacter(Entity&) {}
    void UpdateFirstPass(float /*dt*/) {}
    void UpdateAttachedPass(float /*dt*/) {}

    // Null for an entity without a character.
    const CharacterRecord* FindCharacter(uint32_t entityId) const
    {
        const auto found = Registry.find(entityId);
        return found == Registry.end() ? nullptr : &found->second;
    }

    // The character registry, by entity id; filled where characters are made.
    std::unordered_map<uint32_t, CharacterRecord> Registry;
};

} // namespace vek
