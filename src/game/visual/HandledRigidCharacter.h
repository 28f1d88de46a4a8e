#pragma once

#include "engine/graphics/characters/RigidCharacter.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace vek {

class EffectDefinition;
class ParticleEffect;
struct EffectParticle;

// A particle effect riding on one emitter point of a character, with the effect-definition entry it was
// made from (whose flags and ordering its drawers read).
struct EmitterAttachment
{
    std::shared_ptr<ParticleEffect> effect;
    // Index of the point in the character definition.
    uint32_t point = 0;
    // Holds the entry.
    std::shared_ptr<const EffectDefinition> definition;
    const EffectParticle* entry = nullptr;
};

// A rigid character with the particle effects its emitter points name, made only by a
// RigidCharacterFactory. Recognised by its kind tag, not by a run-time type query. Main thread.
class HandledRigidCharacter : public RigidCharacter
{
public:
    static constexpr uint64_t kKindTag = 0x6a58cfb5u;

    explicit HandledRigidCharacter(std::shared_ptr<const RigidCharacterDefinition> definition);
    ~HandledRigidCharacter() override;

    // The character when it is handled, else null.
    static HandledRigidCharacter* Of(RigidCharacter& character);
    static const HandledRigidCharacter* Of(const RigidCharacter& character);

    // In creation order.
    const std::vector<EmitterAttachment>& GetAttachments() const { return m_attachments; }
    void AddAttachment(EmitterAttachment attachment);
    // Whether an attached entry is a light.
    bool HasLightEmitter() const { return m_hasLightEmitter; }

private:
    std::vector<EmitterAttachment> m_attachments;
    bool m_hasLightEmitter = false;
};

} // namespace vek
