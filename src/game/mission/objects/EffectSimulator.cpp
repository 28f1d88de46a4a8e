#include "game/mission/objects/EffectSimulator.h"

#include "game/world/entities/Effect.h"

namespace vek {

void EffectSimulator::AttachEffect(Effect& effect, const Entity& carrier, const_string_ref bone)
{
    effect.AttachedEntityId = carrier.Id;
    effect.AttachLocator = bone;
}

} // namespace vek
