/*
 * Advances the registered characters each frame in two passes. The first moves the clock, works
 * out what is greyed out and which area is in view, and then updates the characters that no one
 * carries; the attached pass relies on all of that and on the carriers' fresh tints, so it has to
 * come second. An updated character is placed, coloured and animated, and actors then get feet and
 * blinking on top of the finished pose. The bounds stored at the end feed the view test of the
 * next frame.
 */
#include "game/battle/presentation/RigidCharacterSimulator.h"

#include "engine/graphics/characters/RigidCharacter.h"
#include "engine/runtime/behavior/BehaviorMachine.h"
#include "game/battle/Simulator.h"
#include "game/battle/turns/TurnSimulator.h"
#include "game/definitions/actors/ActorDefinition.h"
#include "game/definitions/campaign/Constants.h"
#include "game/definitions/objects/GameObjectDefinition.h"
#include "game/definitions/objects/GameObjectModes.h"
#include "game/definitions/objects/PhysicalObjectDefinition.h"
#include "game/visual/Culling.h"
#include "game/visual/RigidCharacterFactory.h"
#include "game/world/World.h"
#include "game/world/entities/Actor.h"
#include "game/world/entities/PhysicalObject.h"

#include <algorithm>
#include <cmath>

namespace vek {
namespace {

// Characters just outside the camera still animate, so that nothing pops in at the edge.
constexpr float kViewMargin = 60.0f;
constexpr float kHoverHeight = -60.0f;

fpRect Grown(const fpRect& rect, float margin)
{
    return fpRect(rect.x - margin, rect.y - margin, rect.width + 2.0f * margin, rect.height + 2.0f * margin);
}

fpRect Moved(const fpRect& rect, fpVector2 by)
{
    return fpRect(rect.x + by.x, rect.y + by.y, rect.width, rect.height);
}

fpVector2 ShakeOf(const World& world, uint32_t id)
{
    for (const World::HitShake& shake : world.HitShakes)
        if (shake.EntityId == id)
            return shake.Offset;
    return fpVector2();
}

// Share of the flash still left, from 1 down to 0: 0.1 s left of 0.4 s gives 0.25. A zero duration
// yields no flash instead of a division by zero.
float FlashOf(const World& world, uint32_t id)
{
    for (const World::HitFlash& flash : world.HitFlashes)
        if (flash.EntityId == id)
            return flash.Duration > 0.0f ? flash.TimeLeft / flash.Duration : 0.0f;
    return 0.0f;
}

Color4 Blend(const Color4& from, const Color4& to, float by)
{
    return Color4(from.r + (to.r - from.r) * by, from.g + (to.g - from.g) * by, from.b + (to.b - from.b) * by,
                  from.a + (to.a - from.a) * by);
}

// Stops at the target, so a large step cannot overshoot: 0.9 towards 1.0 with a step of 0.3 gives
// 1.0.
float MoveTowards(float value, float target, float step)
{
    return value < target ? std::min(value + step, target) : std::max(value - step, target);
}

} // namespace

void RigidCharacterSimulator::UpdateFirstPass(float dt)
{
    if (!m_world)
        return;
    m_clock += dt;
    RebuildGrayedOut();
    m_view = Grown(m_world->Camera.visibleRect, kViewMargin);
    for (auto& [id, record] : Registry)
        if (!record.attached)
            UpdateRecord(id, record, 0);
}

// The step is not needed here: the first pass has already moved the clock, and UpdateRecord
// derives each character's own step from it.
void RigidCharacterSimulator::UpdateAttachedPass(float /*dt*/)
{
    if (!m_world)
        return;
    for (const auto& [id, attachment] : m_world->Attachments) {
        const auto found = Registry.find(id);
        if (found != Registry.end())
            UpdateRecord(id, found->second, attachment.CarrierId);
    }
}

// Outside the player's turn both sets stay empty, so characters fade back to their normal level.
void RigidCharacterSimulator::RebuildGrayedOut()
{
    m_grayedOutIds.clear();
    m_grayedOutFaction.clear();
    if (m_simulator->GetTurnSimulator().CurrentFaction() != m_world->PlayerFaction)
        return;
    // What a shot in flight will pass through shows greyed out.
    m_world->Registry.Projectiles.ForEach([this](const Projectile& projectile) {
        for (const int32_t id : projectile.IgnoredIds)
            m_grayedOutIds.insert(static_cast<uint32_t>(id));
        // There is room for one faction, so with several projectiles the last one visited that
        // names a faction decides.
        if (!projectile.Faction.empty())
            m_grayedOutFaction = projectile.Faction.str();
    });
}

// Uses the bounds of the last update first, then the same box moved to where the entity is now, so
// that a character which has moved into view since is picked up. A pending animation change lets a
// game object through even off screen.
bool RigidCharacterSimulator::IsInView(const Entity& entity, const CharacterRecord& record) const
{
    if (OverlapsStrictly(record.worldBounds, m_view) ||
        std::binary_search(m_world->AlwaysAnimateIds.begin(), m_world->AlwaysAnimateIds.end(), entity.Id))
        return true;
    const fpVector2 placement = entity.Body.GetPosition() + m_world->GetTileMapDrawOffset(entity);
    if (OverlapsStrictly(Moved(record.bounds, placement), m_view))
        return true;
    return entity.Type == EntityType::GameObject && static_cast<const GameObject&>(entity).AnimationChanged;
}

void RigidCharacterSimulator::UpdateRecord(uint32_t id, CharacterRecord& record, uint32_t parentId)
{
    Entity* entity = m_world->Registry.FindEntity(id);
    if (!entity || !record.character || !IsInView(*entity, record))
        return;
    // A character left alone off screen catches up in one step.
    const float dt = static_cast<float>(m_clock - record.lastUpdateTime);
    // Reached by updated characters alone; a skipped one keeps its old time, so five seconds off
    // screen come back as a dt of 5.
    record.lastUpdateTime = m_clock;
    if (entity->Type == EntityType::GameObject)
        UpdateGameObject(static_cast<GameObject&>(*entity), record, dt, parentId);
    else if (entity->Type == EntityType::PhysicalObject)
        UpdatePhysicalObject(static_cast<PhysicalObject&>(*entity), record, dt, parentId);
    StoreBounds(record);
}

void RigidCharacterSimulator::StoreBounds(CharacterRecord& record)
{
    const RigidCharacter& character = *record.character;
    record.worldBounds = RigidCharacterFactory::GetRigidCharacterBounds(character, -1);
    // Stored relative to the character's position, so that IsInView can move the box to a new
    // placement.
    record.bounds = Moved(record.worldBounds, fpVector2() - character.position);
}

// The order matters: state, grey level and placement come first, the talking overrides go in
// before the animation update, and the feet are planted after it because they work on the bones it
// leaves behind.
void RigidCharacterSimulator::UpdateGameObject(GameObject& object, CharacterRecord& record, float dt,
                                               uint32_t parentId)
{
    RigidCharacter& character = *record.character;
    const fpVector2 drawOffset = m_world->GetTileMapDrawOffset(object);
    const float flash = FlashOf(*m_world, object.Id);
    if (object.AnimationMachine) {
        SyncState(object, record);
        SyncEveryFrame(object, record);
    }
    // Has to precede SetColour, which reads the new grey amount.
    UpdateGrayedAmount(object, record, dt);
    PlaceGameObject(object, record, ShakeOf(*m_world, object.Id));
    // A Fade of 0.25 leaves 0.75 of the alpha; zero or below leaves it whole.
    const float fade = object.Fade > 0.0f ? 1.0f - object.Fade : 1.0f;
    SetColour(record, flash, object.FadeCountdown.Evaluate() * fade, parentId);
    if (object.VisualsDirty) {
        object.VisualsDirty = false;
        AttachVisualParts(object, character);
    }
    Actor* actor = object.IsActor() ? static_cast<Actor*>(&object) : nullptr;
    // Called for silent actors too, so that the mouth of one who has just stopped talking fades
    // shut.
    if (actor)
        UpdateTalk(record, object.Id == SpeakTarget(), m_clock, dt);
    AnimationPlayer& player = character.GetAnimationPlayer();
    // Remembered so that "done" is raised on the update in which the base layer finishes, and not
    // again on each later one.
    const bool wasDone = player.IsLayerDone(0);
    RigidCharacterFactory::Update(character, drawOffset, dt);
    if (!wasDone && player.IsLayerDone(0) && object.AnimationMachine)
        object.AnimationMachine->RaiseEvent("done");
    UpdateFrameMarkers(record, dt);
    if (!actor)
        return;
    if (!GetDebugFlags().noFootPlanting)
        PlantFeet(record, *actor, drawOffset, dt);
    UpdateBlink(record, dt);
}

void RigidCharacterSimulator::UpdatePhysicalObject(PhysicalObject& object, CharacterRecord& record, float dt,
                                                   uint32_t parentId)
{
    RigidCharacter& character = *record.character;
    const VisualRig& rig = object.Definition->visuals;
    const fpVector2 drawOffset = m_world->GetTileMapDrawOffset(object);
    character.position = object.Body.GetPosition() + drawOffset + ShakeOf(*m_world, object.Id) + rig.Offset;
    character.rotation = object.Body.GetAngle() + rig.Rotation;
    character.scale = fpVector2(object.VisualScale.x * rig.Scale.x, object.VisualScale.y * rig.Scale.y);
    SetColour(record, FlashOf(*m_world, object.Id), object.FadeCountdown.Evaluate(), parentId);
    RigidCharacterFactory::Update(character, drawOffset, dt);
}

// Moves the grey amount towards its target at a fixed speed; a speed of 2 and a dt of 0.05 move it
// by 0.1. The faction match spares the actor whose turn it is, while a match by id does not.
void RigidCharacterSimulator::UpdateGrayedAmount(const GameObject& object, CharacterRecord& record,
                                                 float dt) const
{
    const Constants& constants = Constants::GetDefault();
    const Actor* actor = object.IsActor() ? static_cast<const Actor*>(&object) : nullptr;
    float target = actor ? actor->GreyLevel : 0.0f;
    const bool ignored = m_grayedOutIds.contains(object.Id) ||
                         (!m_grayedOutFaction.empty() && object.Faction.view() == m_grayedOutFaction &&
                          &object != m_simulator->GetTurnSimulator().CurrentActor());
    // Exempt actors are not brightened: they keep heading for their own GreyLevel.
    const bool exempt = actor && (GetDebugFlags().disableActorDarkening || actor->Waiting);
    if (ignored && !exempt)
        target = constants.grayedOutAmountIgnored;
    record.grayedAmount = MoveTowards(record.grayedAmount, target, constants.grayedOutFadeSpeed * dt);
}

void RigidCharacterSimulator::PlaceGameObject(const GameObject& object, CharacterRecord& record,
                                              fpVector2 shake) const
{
    RigidCharacter& character = *record.character;
    const VisualRig& rig = object.OwnVisualRig ? *object.OwnVisualRig : object.Definition->visuals;
    fpVector2 offset = rig.Offset;
    // Negative y is up. The sine keeps the factor between 0.25 and 0.55, so the object floats 15
    // to 33 units high, and the id shifts the phase so that neighbours do not bob in step.
    if (rig.HoverEffect)
        offset.y +=
            kHoverHeight *
            (0.4f + 0.15f * std::sin(0.9f * static_cast<float>(m_clock) + static_cast<float>(object.Id)));
    character.position = offset + shake + m_world->GetTileMapDrawOffset(object) + object.Body.GetPosition();
    character.scale = rig.Scale;
    character.rotation = rig.Rotation;
    // Scale and rotation were just reset from the rig, so the facing is applied afresh and does
    // not add up over frames. Flipping objects mirror x by its absolute value; the rest turn by
    // the angle of their facing.
    if (object.Definition->directionMode == kDirectionFlipX) {
        character.scale.x =
            object.Facing.x >= 0.0f ? std::fabs(character.scale.x) : -std::fabs(character.scale.x);
    } else {
        character.rotation += std::atan2(object.Facing.y, object.Facing.x);
    }
}

void RigidCharacterSimulator::SetColour(CharacterRecord& record, float flash, float alpha,
                                        uint32_t parentId) const
{
    // The flash goes on first and the grey over it, so a fully greyed character shows no red. With
    // both at 0.5, white becomes (1, 0.5, 0.5) and then (0.5, 0.25, 0.25).
    Color4 colour = Blend(Color4White(), Color4(1.0f, 0.0f, 0.0f, 1.0f), flash);
    colour = Blend(colour, Color4(0.0f, 0.0f, 0.0f, 1.0f), record.grayedAmount);
    colour.a *= alpha;
    // A parent id of 0 means no carrier. A carrier without a record leaves the colour as it is.
    if (const CharacterRecord* parent = parentId != 0 ? FindCharacter(parentId) : nullptr) {
        const Color4& by = parent->tint;
        colour = Color4(colour.r * by.r, colour.g * by.g, colour.b * by.b, colour.a * by.a);
    }
    // Kept in the record because carried characters multiply their own colour by it.
    record.tint = colour;
    record.character->tint = colour;
}

} // namespace vek
