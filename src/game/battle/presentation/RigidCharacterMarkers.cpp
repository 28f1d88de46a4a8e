#include "game/battle/presentation/RigidCharacterSimulator.h"

#include "game/definitions/actors/ActorDefinition.h"
#include "game/definitions/presentation/AnimationMarkerDefinition.h"
#include "game/world/World.h"
#include "game/world/entities/Actor.h"

#include <algorithm>

namespace vek {

void RigidCharacterSimulator::OnFrameMarker(const std::string& marker, uint32_t entityId)
{
    const auto found = Registry.find(entityId);
    if (found == Registry.end())
        return;
    std::vector<FrameMarker>& markers = found->second.frameMarkers;
    const auto entry =
        std::ranges::find_if(markers, [&marker](const FrameMarker& known) { return known.name == marker; });
    FrameMarker* fired = nullptr;
    if (entry != markers.end()) {
        ++entry->count;
        if (entry->definition && entry->timer <= entry->definition->minRepeatTime)
            fired = &*entry;
    } else {
        const std::shared_ptr<const AnimationMarkerDefinition> definition =
            AnimationMarkerDefinition::GetTable().Find(marker);
        if (!definition)
            return;
        fired = &markers.emplace_back(FrameMarker{marker, 0.0f, 1, definition.get()});
    }
    if (!fired)
        return;
    const AnimationMarkerDefinition& definition = *fired->definition;
    fired->timer = definition.resetTime;
    const Actor* actor = m_world ? m_world->Registry.FindActor(entityId) : nullptr;
    if (fired->count <= definition.frameSkipCount || !actor)
        return;
    const ActorDefinition& actorDefinition = *actor->ActorDef;
    const const_string_ref sound = definition.actorProperty == AnimationMarkerDefinition::kClimbSound
                                       ? actorDefinition.climbSound
                                       : actorDefinition.walkSound;
    m_world->PlaySoundAt(sound, actor->Body.GetBoxCentre(), 1.0f, 1.0f);
}

} // namespace vek
