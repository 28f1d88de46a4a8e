#pragma once

#include "engine/foundation/math/fpVector2.h"
#include "engine/foundation/text/const_string_ref.h"
#include "engine/graphics/characters/RigidCharacter.h"
#include "engine/graphics/view/MatrixMath.h"

#include <cstdint>
#include <string_view>

namespace vek {

// Where a ray met a character's hit box.
struct CharacterRayHit
{
    fpVector2 point;
    // Unit length, pointing out of the box.
    fpVector2 normal;
    // The box's name; interned, so it outlives the character.
    const_string_ref partName;
    // The part of the ray left after the hit, 0 to 1.
    float remaining = 0.0f;
    // The attached child that was hit; left as it was when the entity's own character was.
    const RigidCharacter::Attachment* attachment = nullptr;
};

// How projectiles, melee and the damage rules reach the bones and hit boxes of the battle's characters.
class IObjectCharacters
{
public:
    virtual ~IObjectCharacters() = default;

    // The bone's world transform; false when the entity has no character or the bone is not found.
    virtual bool GetBoneTransform(uint32_t entityId, std::string_view bone, AffineTransform& out,
                                  int32_t mask) const = 0;
    // The ray start + t * displacement against the entity's hit boxes. A negative filter tests the
    // entity's own character, and every filter the attachments whose selection mask shares a bit with it:
    // -1 tests everything, 4 only the attachments of bit 4, -7 the body and the attachments of no bit but 2
    // and 4. A ray that starts inside a box hits the box's nearest edge point with nothing remaining.
    virtual bool RaycastCharacters(uint32_t entityId, fpVector2 start, fpVector2 displacement,
                                   CharacterRayHit& hit, int32_t filter) const = 0;

protected:
    IObjectCharacters() = default;
    IObjectCharacters(const IObjectCharacters&) = default;
    IObjectCharacters& operator=(const IObjectCharacters&) = default;
};

} // namespace vek
