/*
 * Each floating text lives through the same path: a spawn call checks the definition name, has the
 * entity simulator create the WorldText and sets its text, icon, delay and attachment, and Update
 * then waits out the delay before it moves, scales, spreads and fades the text until it is
 * removed. Texts above one object queue through that object's WorldTextDelay, which SpawnAbove
 * raises and Update counts down. Both countdowns use the frame's dt, so the gaps hold as long as
 * Update runs every frame.
 */
#include "game/battle/presentation/WorldTextSimulator.h"

#include "engine/foundation/settings/LogHandler.h"
#include "engine/runtime/system/UpdateInfo.h"
#include "game/battle/Simulator.h"
#include "game/definitions/presentation/WorldTextDefinition.h"
#include "game/mission/entities/EntitySimulator.h"
#include "game/world/World.h"
#include "game/world/entities/GameObject.h"
#include "game/world/entities/WorldText.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace vek {

namespace {

// How hard two overlapping texts push each other, per second at full overlap.
constexpr float kPushStrength = 25.0f;

// The middle of the top edge of the entity's collision box.
fpVector2 TopCentre(const Entity& entity)
{
    const PhysicsBody& body = entity.Body;
    return body.GetPosition() + body.BoxOrigin + fpVector2(body.BoxSize.x * 0.5f, 0.0f);
}

// The direction one text is pushed away from another: sideways at least half as much as at all, so
// texts stacked straight above each other still spread out.
fpVector2 PushDirection(fpVector2 away, float distance)
{
    // Two texts at the very same point have no direction, and dividing by zero would spoil the
    // position. The one handled first goes left; the next then finds it on its left and goes
    // right.
    if (distance <= 0.0f)
        return {-0.5f, 0.0f};
    float x = away.x / distance;
    if (x > 0.0f && x < 0.5f)
        x = 0.5f;
    else if (x <= 0.0f && x > -0.5f)
        x = -0.5f;
    // An away of (0, 10) gives (-0.5, 0.5), and (3, 4) gives (0.6, 0.4). The vertical part is
    // halved, so the result is not a unit vector.
    return {x, away.y / distance * 0.5f};
}

} // namespace

WorldTextSimulator::WorldTextSimulator(Simulator& owner, World& world) : m_owner(owner), m_world(world) {}

const WorldTextDefinition* WorldTextSimulator::FindDefinition(const_string_ref name)
{
    const std::shared_ptr<const WorldTextDefinition> definition = WorldTextDefinition::GetTable().Find(name);
    // The insert succeeds just the first time a name is missing, so a spawn repeated every frame
    // does not flood the log.
    if (!definition && m_reportedMissing.insert(name.str()).second)
        LogHandler::Log(LogChannel::kDefinitions, LogHandler::kWarning,
                        "Battle: no world text definition '" + name.str() + "'");
    // The raw pointer does not keep the definition alive; callers use it at once and do not store
    // it.
    return definition.get();
}

WorldText* WorldTextSimulator::Spawn(const_string_ref definition, fpVector2 position, const std::string& text)
{
    if (!FindDefinition(definition))
        return nullptr;
    WorldText* spawned = m_owner.GetEntitySimulator().SpawnWorldText(definition.view(), position, true);
    if (spawned)
        spawned->text = text;
    return spawned;
}

WorldText* WorldTextSimulator::SpawnWithIcon(const_string_ref definition, fpVector2 position,
                                             const std::string& text, const_string_ref icon)
{
    WorldText* spawned = Spawn(definition, position, text);
    // An empty icon keeps the definition's own.
    if (spawned && !icon.empty())
        spawned->iconName = icon.str();
    return spawned;
}

WorldText* WorldTextSimulator::SpawnAbove(GameObject& object, const_string_ref name)
{
    const WorldTextDefinition* definition = FindDefinition(name);
    if (!definition)
        return nullptr;
    // Drops the text when the queue is too long: with IgnoreWhenOver at 1, a counter of 1.5 gives
    // null. A negative SpawnDelay skips this test.
    if (definition->SpawnDelay >= 0.0f && object.WorldTextDelay > definition->IgnoreWhenOver)
        return nullptr;
    WorldText* spawned = m_owner.GetEntitySimulator().SpawnWorldText(name.view(), TopCentre(object), true);
    if (!spawned)
        return nullptr;
    // From a counter of 0 and with a SpawnDelay of 0.5, three texts in one frame wait 0, 0.5 and
    // 1.0, and the counter ends at 1.5. The text takes the value from before the increase, and a
    // failed spawn above leaves no gap.
    spawned->delay = object.WorldTextDelay;
    object.WorldTextDelay = object.WorldTextDelay > 0.0f ? object.WorldTextDelay + definition->SpawnDelay
                                                         : definition->SpawnDelay;
    // The id is kept instead of a pointer, so Move can notice that the object is gone.
    if (definition->AttachToEntity)
        spawned->attachedEntityId = object.Id;
    return spawned;
}

WorldText* WorldTextSimulator::SpawnAtActor(GameObject& object, const_string_ref definition)
{
    return SpawnAbove(object, definition);
}

WorldText* WorldTextSimulator::SpawnForActor(GameObject& object, const_string_ref definition,
                                             const std::string& text)
{
    // The text replaces the definition's even when it is empty, whereas an empty icon is ignored.
    WorldText* spawned = SpawnAbove(object, definition);
    if (spawned)
        spawned->text = text;
    return spawned;
}

WorldText* WorldTextSimulator::SpawnForActorWithIcon(GameObject& object, const_string_ref definition,
                                                     const std::string& text, const_string_ref icon)
{
    WorldText* spawned = SpawnForActor(object, definition, text);
    if (spawned && !icon.empty())
        spawned->iconName = icon.str();
    return spawned;
}

void WorldTextSimulator::Update(const UpdateInfo& frame)
{
    const float dt = frame.dt;
    m_world.Registry.GameObjects.ForEach([dt](GameObject& object) {
        if (object.WorldTextDelay > 0.0f)
            object.WorldTextDelay -= dt;
    });
    // In spawn order, so that texts at one point part the same way every time.
    std::vector<WorldText*> texts;
    texts.reserve(m_world.Registry.WorldTexts.Size());
    // Gathered into a list first, so that removing a faded text below does not happen while
    // ForEach walks the registry.
    m_world.Registry.WorldTexts.ForEach([&texts](WorldText& text) {
        if (text.RemovalState == 0)
            texts.push_back(&text);
    });
    std::sort(texts.begin(), texts.end(),
              [](const WorldText* a, const WorldText* b) { return a->Id < b->Id; });
    for (WorldText* text : texts) {
        // A waiting text neither moves nor fades, so its whole fade is still ahead when its turn
        // comes.
        if (text->delay > 0.0f) {
            text->delay -= dt;
            continue;
        }
        const WorldTextDefinition& definition = *text->definition;
        Move(*text, dt);
        if (definition.ScaleTime > 0.0f) {
            // The timer stops at ScaleTime, so the scale ends exactly on Scale: from 2 to 1 over
            // 0.5 seconds, it is 1.5 after 0.25.
            text->scaleTimer = std::min(text->scaleTimer + dt, definition.ScaleTime);
            text->currentScale = definition.ScaleStart + text->scaleTimer / definition.ScaleTime *
                                                             (definition.Scale - definition.ScaleStart);
        }
        if (definition.PopTime > 0.0f)
            text->popTimer = std::min(text->popTimer + dt, definition.PopTime);
        if (definition.PushApartDistance > 0.0f)
            PushApart(*text, dt);
        text->fade.Update(dt);
        if (text->fade.IsFinished())
            m_owner.GetEntitySimulator().RemoveEntity(*text, false);
    }
}

void WorldTextSimulator::Move(WorldText& text, float dt) const
{
    const Entity* carrier =
        text.attachedEntityId != 0 ? m_world.Registry.FindEntity(text.attachedEntityId) : nullptr;
    // Once the carrier is gone, the text drops the link for good and drifts on from where it last
    // stood.
    if (!carrier) {
        text.attachedEntityId = 0;
        text.Body.SetPosition(text.Body.GetPosition() + text.velocity * dt);
        return;
    }
    text.accumulatedOffset = text.accumulatedOffset + text.velocity * dt;
    text.Body.SetPosition(TopCentre(*carrier) + text.definition->Offset + text.accumulatedOffset);
}

void WorldTextSimulator::PushApart(WorldText& text, float dt) const
{
    const float reach = text.definition->PushApartDistance;
    const fpVector2 at = text.Body.GetPosition();
    fpVector2 push;
    m_world.Registry.WorldTexts.ForEach([&](const WorldText& other) {
        // The reach is this text's own, and the other needs just a positive one, so with unequal
        // distances one text may be pushed while the other is not.
        if (&other == &text || other.RemovalState != 0 || other.definition->PushApartDistance <= 0.0f)
            return;
        const fpVector2 away = at - other.Body.GetPosition();
        const float distance = std::sqrt(away.x * away.x + away.y * away.y);
        if (distance > reach)
            return;
        // The push fades with distance: at 5 of a reach of 20, the factor is 0.75, or 18.75 per
        // second before the direction is applied. Several neighbours add up.
        push = push + PushDirection(away, distance) * (dt * (1.0f - distance / reach) * kPushStrength);
    });
    if (push.x == 0.0f && push.y == 0.0f)
        return;
    text.Body.SetPosition(at + push);
    // An attached text is placed from its offset each frame; the push has to last.
    if (text.attachedEntityId != 0)
        text.accumulatedOffset = text.accumulatedOffset + push;
}

} // namespace vek
