// Step sounds from the frame markers of the characters' clips.
#include "game/battle/presentation/RigidCharacterSimulator.h"
#include "game/definitions/actors/ActorDefinition.h"
#include "game/definitions/presentation/AnimationMarkerDefinition.h"
#include "game/world/World.h"
#include "game/world/entities/Actor.h"

#include <algorithm>

namespace vek {

// Called through the callback that AddCharacter installs. A character holds one entry per marker
// name, which counts repeats until its timer runs out; unknown markers get no entry.
void RigidCharacterSimulator::OnFrameMarker(const std::string& marker, uint32_t entityId)
{
    const auto found = Registry.find(entityId);
    if (found == Registry.end())
        return;
    std::vector<FrameMarker>& entries = found->second.frameMarkers;
    const auto entry =
        std::find_if(entries.begin(), entries.end(), [&](const FrameMarker& e) { return e.name == marker; });
    if (entry != entries.end()) {
        ++entry->count;
        // The timer runs down from resetTime, so this compares the time left: with a reset of 1.0
        // and a minimum of 0.8, a repeat is accepted from 0.2 s on. An earlier repeat still raises
        // the count.
        if (entry->timer <= entry->definition->minRepeatTime)
            PlayStepSound(*entry, entityId);
        return;
    }
    const AnimationMarkerDefinition* definition = AnimationMarkerDefinition::GetTable().FindRecord(marker);
    if (!definition)
        return;
    entries.push_back({marker, 0.0f, 1, definition});
    PlayStepSound(entries.back(), entityId);
}

void RigidCharacterSimulator::PlayStepSound(FrameMarker& entry, uint32_t entityId)
{
    const AnimationMarkerDefinition& definition = *entry.definition;
    // Set before the early returns, so a skipped or silent step also keeps the entry alive.
    entry.timer = definition.resetTime;
    // With a skip count of 1 the first marker is silent and the second one sounds.
    if (entry.count <= definition.frameSkipCount || !m_world)
        return;
    const Actor* actor = m_world->Registry.FindActor(entityId);
    if (!actor || !actor->ActorDef)
        return;
    const ActorDefinition& actorDefinition = *actor->ActorDef;
    const const_string_ref sound = definition.actorProperty == AnimationMarkerDefinition::kClimbSound
                                       ? actorDefinition.climbSound
                                       : actorDefinition.walkSound;
    m_world->PlaySoundAtEntity(sound, *actor, 1.0f, 1.0f);
}

void RigidCharacterSimulator::UpdateFrameMarkers(CharacterRecord& record, float dt)
{
    std::vector<FrameMarker>& entries = record.frameMarkers;
    for (FrameMarker& entry : entries)
        entry.timer -= dt;
    // Dropping the entry also drops its count, so the skipping starts afresh.
    std::erase_if(entries, [](const FrameMarker& entry) { return entry.timer <= 0.0f; });
}

} // namespace vek
