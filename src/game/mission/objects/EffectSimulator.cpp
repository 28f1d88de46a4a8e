/*
 * Keeps attached effects at their carriers' positions. The link itself is stored in the effect,
 * while m_attached only lists the ids the update has to visit. Attaching and detaching change
 * both, and the update drops ids whose link has ended.
 */
#include "game/mission/objects/EffectSimulator.h"

#include "game/world/World.h"
#include "game/world/entities/Effect.h"

#include <algorithm>

namespace vek {

// Gives null for an unknown id and also for an entity that is not an effect.
Effect* EffectSimulator::FindEffect(uint32_t effectId) const
{
    return dynamic_cast<Effect*>(m_world.Registry.FindEntity(effectId));
}

void EffectSimulator::Update(const UpdateInfo&)
{
    // The predicate does the moving as well: true drops the id from the list, false keeps it after
    // the effect was moved.
    std::erase_if(m_attached, [this](uint32_t effectId) {
        Effect* effect = FindEffect(effectId);
        if (!effect || effect->RemovalState != 0 || effect->AttachedEntityId == 0)
            return true;
        const Entity* carrier = m_world.Registry.FindEntity(effect->AttachedEntityId);
        if (!carrier || carrier->RemovalState != 0) {
            // Clears the link so that GetCarrier answers 0; the effect stays where it was last
            // placed.
            effect->AttachedEntityId = 0;
            effect->AttachLocator = const_string_ref();
            return true;
        }
        effect->Body.SetPosition(carrier->Body.GetPosition());
        return false;
    });
}

void EffectSimulator::AttachEffect(Effect& effect, const Entity& carrier, const_string_ref bone)
{
    effect.AttachedEntityId = carrier.Id;
    effect.AttachLocator = bone;
    // Attaching again only changes the carrier and bone; a second entry would move the effect
    // twice per update.
    if (std::find(m_attached.begin(), m_attached.end(), effect.Id) == m_attached.end())
        m_attached.push_back(effect.Id);
}

void EffectSimulator::DetachEffect(uint32_t effectId)
{
    if (Effect* effect = FindEffect(effectId)) {
        effect->AttachedEntityId = 0;
        effect->AttachLocator = const_string_ref();
    }
    std::erase(m_attached, effectId);
}

uint32_t EffectSimulator::GetCarrier(uint32_t effectId) const
{
    const Effect* effect = FindEffect(effectId);
    return effect ? effect->AttachedEntityId : 0;
}

} // namespace vek
