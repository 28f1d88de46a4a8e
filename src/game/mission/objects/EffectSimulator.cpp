#include "game/mission/objects/EffectSimulator.h"

#include "game/world/World.h"
#include "game/world/entities/Effect.h"

#include <algorithm>

namespace vek {

void EffectSimulator::Update(const UpdateInfo&)
{
    std::erase_if(m_attachments, [this](const Attachment& attachment) {
        Entity* effect = m_world.Registry.FindEntity(attachment.effectId);
        const Entity* carrier = m_world.Registry.FindEntity(attachment.carrierId);
        if (!effect || !carrier || effect->RemovalState != 0 || carrier->RemovalState != 0)
            return true;
        effect->Body.SetPosition(carrier->Body.GetPosition());
        return false;
    });
}

void EffectSimulator::AttachEffect(Effect& effect, Entity& carrier)
{
    DetachEffect(effect.Id);
    m_attachments.push_back({effect.Id, carrier.Id});
}

void EffectSimulator::DetachEffect(uint32_t effectId)
{
    std::erase_if(m_attachments, [effectId](const Attachment& a) { return a.effectId == effectId; });
}

uint32_t EffectSimulator::GetCarrier(uint32_t effectId) const
{
    const auto found = std::find_if(m_attachments.begin(), m_attachments.end(),
                                    [effectId](const Attachment& a) { return a.effectId == effectId; });
    return found == m_attachments.end() ? 0 : found->carrierId;
}

} // namespace vek
