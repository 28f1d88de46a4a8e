// A destroyed character breaking into loose pieces, and parts thrown off a character.
#include "engine/foundation/math/Polygon.h"
#include "engine/graphics/characters/RigidCharacter.h"
#include "engine/graphics/characters/RigidCharacterDefinition.h"
#include "game/battle/Simulator.h"
#include "game/battle/objects/HitTypes.h"
#include "game/battle/physics/PhysicsSimulator.h"
#include "game/battle/presentation/RigidCharacterSimulator.h"
#include "game/definitions/items/HatDefinition.h"
#include "game/definitions/objects/GameObjectDefinition.h"
#include "game/definitions/objects/PhysicalObjectDefinition.h"
#include "game/mission/entities/EntitySimulator.h"
#include "game/world/World.h"
#include "game/world/entities/Actor.h"
#include "game/world/entities/PhysicalObject.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <optional>

namespace vek {
namespace {

// Pieces this many bones from the hit or further get none of its push.
constexpr float kPushFalloffBones = 5.0f;
// Bones in another tree than the hit bone's.
constexpr int32_t kUnreached = std::numeric_limits<int32_t>::max() / 2;
// An attachment drawn before every shape of its carrier goes under it.
constexpr int32_t kUnderCarrier = -2;
constexpr const char* kBodyPartPrefix = "body_part_";
constexpr const char* kPlainBodyPart = "body_part";

fpVector2 Position(const AffineTransform& transform)
{
    return {transform.translation.x, transform.translation.y};
}

// An object's own rig takes precedence over its definition's. The pointer leads into the entity or
// its definition, and is null for other entity types.
const VisualRig* RigOf(const Entity& entity)
{
    if (entity.Type == EntityType::GameObject) {
        const auto& object = static_cast<const GameObject&>(entity);
        return object.OwnVisualRig ? &*object.OwnVisualRig : &object.Definition->visuals;
    }
    if (entity.Type == EntityType::PhysicalObject)
        return &static_cast<const PhysicalObject&>(entity).Definition->visuals;
    return nullptr;
}

// The physical object a shape breaks into: the entity's replacement for it, else one of the shape's own
// name, else the plain one.
std::string BodyPartName(const Entity& entity, const std::string& shape)
{
    if (entity.Type == EntityType::GameObject) {
        const auto& replacements = static_cast<const GameObject&>(entity).Definition->debrisReplacements;
        const auto found = replacements.find(const_string_ref(shape));
        if (found != replacements.end())
            return found->second.str();
    }
    std::string own = kBodyPartPrefix + shape;
    // A shape named "arm" looks for "body_part_arm" and settles for "body_part" when the table has
    // no such entry.
    return PhysicalObjectDefinition::GetTable().Find(own) ? own : kPlainBodyPart;
}

// The shape's quad as the piece draws it: the texture's region centred on the body, turned and scaled as
// the shape was, and set off by where the quad's centre lay from the shape's origin.
std::array<float, 12> PiecePlacement(const CharacterShape& shape, const Texture& texture,
                                     const AffineTransform& world)
{
    const fpVector2 region(texture.region.width, texture.region.height);
    // A zero source width selects the whole texture region, and a zero size on either axis takes
    // that axis from the source.
    const fpVector2 source =
        shape.source.width == 0.0f ? region : fpVector2(shape.source.width, shape.source.height);
    const fpVector2 size(shape.size.x == 0.0f ? source.x : shape.size.x,
                         shape.size.y == 0.0f ? source.y : shape.size.y);
    // The piece draws the full region, so the axes are stretched to the shape's size: a region 32
    // wide drawn 64 wide gives 2. An empty region keeps 1, which avoids dividing by zero.
    const float stretchX = region.x > 0.0f ? size.x / region.x : 1.0f;
    const float stretchY = region.y > 0.0f ? size.y / region.y : 1.0f;
    const std::array<float, 9>& m = world.linear;
    // The body stands at the shape's origin, not at the quad's middle. A size of (40, 20) with the
    // pivot at (10, 10) puts the centre at (10, 0), which is then turned by the shape's axes.
    const fpVector2 centre = size * 0.5f - shape.pivot;
    return {m[0] * stretchX,
            m[1] * stretchX,
            m[2] * stretchX,
            m[3] * stretchY,
            m[4] * stretchY,
            m[5] * stretchY,
            m[6],
            m[7],
            m[8],
            centre.x * m[0] + centre.y * m[3],
            centre.x * m[1] + centre.y * m[4],
            0.0f};
}

// Returns a copy, since adding flashes for the pieces grows the same list and could leave a
// pointer into it dangling.
std::optional<World::HitFlash> FlashOf(const World& world, uint32_t entityId)
{
    for (const World::HitFlash& flash : world.HitFlashes)
        if (flash.EntityId == entityId)
            return flash;
    return std::nullopt;
}

void CopyFlash(World& world, const std::optional<World::HitFlash>& flash, uint32_t entityId)
{
    if (flash)
        world.HitFlashes.push_back({entityId, flash->TimeLeft, flash->Duration});
}

} // namespace

// Finds the bone a hit landed on: the hit box named by the source if there is one, else the box
// with the smallest signed distance to the hit point. The point must be in the drawn frame of the
// bones. Returns -1 when no box has a placed bone.
int32_t RigidCharacterSimulator::FindHitBone(const RigidCharacter& character, const HitSource& source) const
{
    const RigidCharacterDefinition& definition = character.GetDefinition();
    const std::vector<CharacterHitBox>& boxes = definition.GetData().hitBoxes;
    if (const std::optional<int32_t> named = definition.FindHitBox(source.PartName))
        return boxes[size_t(*named)].BoneIndex();
    const std::vector<AffineTransform>& bones = character.GetBoneTransforms();
    int32_t nearest = -1;
    float nearestDistance = std::numeric_limits<float>::infinity();
    for (const CharacterHitBox& box : boxes) {
        if (box.BoneIndex() >= bones.size())
            continue;
        m_polygon.clear();
        for (const fpVector2& point : box.points)
            m_polygon.push_back(bones[box.BoneIndex()].Apply(point));
        const float distance = SignedDistanceToPolygon(m_polygon, source.HitPoint);
        if (distance < nearestDistance) {
            nearestDistance = distance;
            nearest = box.BoneIndex();
        }
    }
    return nearest;
}

// Fills, for each bone, its number of joints from the hit bone and the point where a push reaches
// it. The hit bone must be a valid index. With the chain hips, chest, arm and a head on the chest,
// a hit on the arm gives arm 0, chest 1, hips 2 and head 2.
void RigidCharacterSimulator::MeasureBreak(const RigidCharacter& character, int32_t hitBone,
                                           fpVector2 hitPoint)
{
    const std::vector<CharacterBone>& skeleton = character.GetDefinition().GetData().bones;
    const std::vector<AffineTransform>& bones = character.GetBoneTransforms();
    // The value -1 marks a bone not yet measured; the last loop relies on it to leave the hit bone
    // and its ancestors alone.
    m_boneDistances.assign(skeleton.size(), -1);
    m_pushPoints.assign(skeleton.size(), {});
    m_boneDistances[size_t(hitBone)] = 0;
    m_pushPoints[size_t(hitBone)] = hitPoint;
    // Up the chain, each ancestor is pushed where its child joins it.
    for (int32_t child = hitBone, parent = skeleton[size_t(hitBone)].parent; parent >= 0;
         child = parent, parent = skeleton[size_t(parent)].parent) {
        m_boneDistances[size_t(parent)] = m_boneDistances[size_t(child)] + 1;
        m_pushPoints[size_t(parent)] = Position(bones[size_t(child)]);
    }
    // Parents come before their children, so every other bone finds its parent measured.
    for (size_t bone = 0; bone < skeleton.size(); ++bone) {
        if (m_boneDistances[bone] >= 0)
            continue;
        const int16_t parent = skeleton[bone].parent;
        // Another root gets the unreached distance, and its descendants add one each. That
        // constant is half the integer range, so the additions have room and the push share still
        // comes out as 0.
        m_boneDistances[bone] = parent < 0 ? kUnreached : m_boneDistances[size_t(parent)] + 1;
        m_pushPoints[bone] = Position(bones[bone]);
    }
}

float RigidCharacterSimulator::PushShare(int32_t bone) const
{
    if (bone < 0 || size_t(bone) >= m_boneDistances.size())
        return 0.0f;
    return 1.0f - std::min(float(m_boneDistances[size_t(bone)]) / kPushFalloffBones, 1.0f);
}

// Breaks the character in two passes: the visible shapes that have a hit box become physical
// objects, then suitable attachments are thrown off whole. A splash or a zero impulse still makes
// the pieces, but they get no push from the hit.
void RigidCharacterSimulator::SpawnBodyParts(Entity& entity, int32_t damage, bool splash,
                                             const HitSource& source)
{
    const auto found = Registry.find(entity.Id);
    if (!m_world || found == Registry.end() || !found->second.character)
        return;
    // A shared owner is held because the references below lead into the character, which must
    // outlive the spawning even if the registry lets go of it.
    const std::shared_ptr<RigidCharacter> keep = found->second.character;
    const RigidCharacter& character = *keep;
    const RigidCharacterDefinition& definition = character.GetDefinition();
    const RigidCharacterData& data = definition.GetData();
    if (data.hitBoxes.empty())
        return;
    World& world = *m_world;
    EntitySimulator& entities = m_simulator->GetEntitySimulator();
    PhysicsSimulator& physics = m_simulator->GetPhysicsSimulator();
    // The character is drawn shifted with its ship; the pieces live in the world's own frame.
    const fpVector2 drawOffset = world.GetTileMapDrawOffset(entity);
    // A fixed impulse plus one that grows with damage: (10, 0) with (2, 0) per damage and 5 damage
    // gives (20, 0).
    const fpVector2 impulse = source.Impulse + source.ImpulsePerDamage * float(damage);
    const std::optional<World::HitFlash> flash = FlashOf(world, entity.Id);

    // The lists are members and still hold the previous break. They must be emptied, as an empty
    // distance list is what says below that there is no push.
    m_boneDistances.clear();
    m_pushPoints.clear();
    if (!splash && (impulse.x != 0.0f || impulse.y != 0.0f)) {
        // The hit point is given in the world's frame while the bones are in the drawn one, so a
        // shifted copy is used for the search and the measurement.
        HitSource drawn = source;
        drawn.HitPoint = source.HitPoint + drawOffset;
        const int32_t hitBone = FindHitBone(character, drawn);
        if (hitBone >= 0)
            MeasureBreak(character, hitBone, drawn.HitPoint);
    }
    const bool pushed = !m_boneDistances.empty();
    const int32_t renderPriority = RigOf(entity) ? RigOf(entity)->RenderPriority : 0;
    const RigidCharacter::HiddenMask& hidden = character.GetHiddenMask();
    const std::vector<AffineTransform>& bones = character.GetBoneTransforms();

    for (size_t index = 0; index < data.shapes.size(); ++index) {
        const CharacterShape& shape = data.shapes[index];
        // A shape without a valid hit box makes no piece, because the box supplies the piece's
        // outline.
        if (hidden[index] || shape.hitBox < 0 || size_t(shape.hitBox) >= data.hitBoxes.size())
            continue;
        const AffineTransform& placed = character.GetShapeTransform(index);
        const fpVector2 at = Position(placed);
        PhysicalObject* piece =
            entities.SpawnPhysicalObject(BodyPartName(entity, shape.name), at - drawOffset, false);
        if (!piece)
            continue;
        const Texture& texture = character.GetShapeTexture(int32_t(index));
        // An unnamed texture is identified by the definition's folder and the shape's own texture
        // name.
        piece->TextureName =
            texture.name.empty() ? const_string_ref(definition.GetFolder() + shape.texture) : texture.name;
        piece->Placement = PiecePlacement(shape, texture, placed);
        // Adding the shape's index keeps the pieces layered as the shapes were in the whole
        // character.
        piece->RenderPriority = renderPriority + int32_t(index);
        const CharacterHitBox& box = data.hitBoxes[size_t(shape.hitBox)];
        piece->Outline.clear();
        for (const fpVector2& point : box.points)
            piece->Outline.push_back(bones[box.BoneIndex()].Apply(point) - at);
        const PhysicalObjectDefinition& pieceDefinition = *piece->Definition;
        if (pushed) {
            const float share = PushShare(shape.bone);
            // With an impulse of (20, 0), a force factor of 0.5 and a bone two joints away, the
            // piece gets (6, 0). The push point loses the draw offset to match the piece's world
            // position.
            if (share > 0.0f)
                physics.ApplyImpulse(*piece, impulse * (pieceDefinition.hitForceFactor * share),
                                     m_pushPoints[shape.bone] - drawOffset, true);
        }
        // Upward is negative y. This lift does not depend on the hit, so pieces of a splash get it
        // too, and it acts at the piece's own origin.
        if (pieceDefinition.hitForceUpConstant != 0.0f)
            physics.ApplyImpulse(*piece, {0.0f, -pieceDefinition.hitForceUpConstant}, at - drawOffset, true);
        CopyFlash(world, flash, piece->Id);
    }

    for (const RigidCharacter::Attachment& attachment : character.GetAttachments()) {
        // An attachment is thrown only if its character has hit boxes and a physical object of the
        // attachment's name is defined.
        if (!attachment.child || attachment.child->GetDefinition().GetData().hitBoxes.empty() ||
            !PhysicalObjectDefinition::GetTable().Find(attachment.name))
            continue;
        const size_t bone = size_t(attachment.bone);
        const fpVector2 point = (pushed ? m_pushPoints[bone] : Position(bones[bone])) - drawOffset;
        // The force factor is left out here because detaching applies the thrown object's own.
        const fpVector2 push = pushed ? impulse * PushShare(attachment.bone) : fpVector2();
        if (PhysicalObject* thrown =
                DetachPart(entity, const_string_ref(attachment.name), point, push, false)) {
            thrown->HasReplacement = false;
            CopyFlash(world, flash, thrown->Id);
        }
    }
}

// Takes a named part off an entity and, where possible, throws it as a physical object. The
// impulse acts at the given point in the world's frame; pop adds the definition's upward push. The
// result is null when nothing was spawned, yet the part is still removed from the entity.
PhysicalObject* RigidCharacterSimulator::DetachPart(Entity& entity, const_string_ref part, fpVector2 point,
                                                    fpVector2 impulse, bool pop)
{
    PhysicalObject* thrown = nullptr;
    const auto found = Registry.find(entity.Id);
    RigidCharacter::Attachment* attachment = found != Registry.end() && found->second.character
                                                 ? found->second.character->FindAttachment(part.view())
                                                 : nullptr;
    if (m_world && attachment && attachment->child) {
        const RigidCharacter& carrier = *found->second.character;
        const AffineTransform& bone = carrier.GetBoneTransforms()[size_t(attachment->bone)];
        const fpVector2 drawOffset = m_world->GetTileMapDrawOffset(entity);
        const fpVector2 at = Position(bone) - drawOffset;
        thrown = m_simulator->GetEntitySimulator().SpawnPhysicalObject(part.view(), at, false);
        if (thrown) {
            const std::array<float, 9>& m = bone.linear;
            // The length of the bone's x axis serves as the scale of both axes.
            const float scale = std::hypot(m[0], m[1]);
            // A negative determinant means that the axes are mirrored, as with an x axis of (-1,
            // 0) and a y axis of (0, 1).
            const float mirror = m[0] * m[4] - m[1] * m[3] < 0.0f ? -1.0f : 1.0f;
            const float angle = std::atan2(m[1], m[0]);
            constexpr float kQuarter = std::numbers::pi_v<float> / 2.0f;
            thrown->VisualName = attachment->child->GetDefinition().GetName();
            thrown->VisualScale = {mirror * scale, scale};
            // Unmirrored, this is the bone's angle itself. Mirrored, it is half a turn minus the
            // angle, because the negative x scale already accounts for the flip: an x axis of (-1,
            // 0) has an angle of half a turn and gives 0.
            thrown->Body.SetAngle(mirror * (angle - kQuarter) + kQuarter);
            const VisualRig* rig = RigOf(entity);
            const int32_t priority = rig ? rig->RenderPriority : 0;
            // The priority just past the carrier's last shape puts the part over all of them. With
            // a priority of 10 and six shapes the pieces use 10 to 15, so the part gets 16, or 8
            // when it belongs underneath.
            thrown->RenderPriority = attachment->shapeBehind >= 0
                                         ? priority + int32_t(carrier.GetDefinition().GetData().shapes.size())
                                         : priority + kUnderCarrier;
            // The hat's definition is looked up through the actor's hat, so this must come before
            // that field is cleared below.
            if (pop && entity.IsActor() && part.view() == "Hat")
                if (const auto hat = HatDefinition::GetTable().Find(static_cast<const Actor&>(entity).Hat))
                    thrown->SimName = hat->GetName();
            PhysicsSimulator& physics = m_simulator->GetPhysicsSimulator();
            const float factor = thrown->Definition->hitForceFactor;
            // A zero impulse is skipped, so an unpushed part is only spawned, unless pop lifts it.
            if (impulse.x != 0.0f || impulse.y != 0.0f)
                physics.ApplyImpulse(*thrown, impulse * factor, point, true);
            const float up = thrown->Definition->hitForceUpConstant;
            if (pop && up > 0.0f)
                physics.ApplyImpulse(*thrown, {0.0f, -up}, at, true);
        }
    }
    // Clearing the hat and the visual part happens even if no object was thrown. It comes last,
    // after the final use of the attachment and of the actor's hat.
    if (entity.IsActor() && part.view() == "Hat")
        static_cast<Actor&>(entity).Hat = {};
    if (entity.Type == EntityType::GameObject)
        static_cast<GameObject&>(entity).RemoveVisualPart(part);
    return thrown;
}

} // namespace vek
