#pragma once

#include "engine/foundation/color/Color4.h"
#include "engine/foundation/math/fpRect.h"
#include "game/battle/presentation/IObjectCharacters.h"

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace vek {

class Entity;
struct HitSource;
class RigidCharacter;

// Keeps the rigid characters of the battle's entities by entity id. Until the battle's characters exist it
// holds nothing; the world owns it and deletes it through this base. The battle owner updates it twice a
// frame: the free characters first, those attached to another entity later.
class RigidCharacterSimulator : public IObjectCharacters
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
    ~RigidCharacterSimulator() override = default;

    bool GetBoneTransform(uint32_t entityId, std::string_view bone, AffineTransform& out,
                          int32_t mask) const override;
    bool RaycastCharacters(uint32_t entityId, fpVector2 start, fpVector2 displacement, CharacterRayHit& hit,
                           int32_t filter) const override;

    // An entity joining or leaving the battle.
    void CreateCharacter(Entity&) {}
    void DestroyCharacter(Entity&) {}
    // Breaks the entity's character into physical body parts. Nothing until characters have hit boxes.
    void SpawnBodyParts(Entity&, int32_t /*damage*/, bool /*splash*/, const HitSource&) {}
    // Throws the named attachment off as a physical object pushed by the impulse at the point. A stand-in
    // until characters have attachments: it notes the part.
    void DetachPart(Entity&, const_string_ref part, fpVector2 /*point*/, fpVector2 /*impulse*/, bool /*pop*/)
    {
        detachedParts.push_back(part);
    }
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
    std::vector<const_string_ref> detachedParts;

private:
    // Reused by every ray cast.
    mutable std::vector<fpVector2> m_polygon;
};

} // namespace vek
