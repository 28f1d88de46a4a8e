/*
 * Marks each handled character with a kind tag in its constructor, so that Of can test the tag and
 * downcast with a plain static_cast, and gathers the attached effects together with a running
 * light flag.
 */
#include "game/visual/HandledRigidCharacter.h"

#include "engine/graphics/particles/ParticleEffect.h"
#include "game/definitions/presentation/EffectDefinition.h"

namespace vek {

HandledRigidCharacter::HandledRigidCharacter(std::shared_ptr<const RigidCharacterDefinition> definition)
    : RigidCharacter(std::move(definition))
{
    m_kindTag = kKindTag;
}

// The effects go before the base.
HandledRigidCharacter::~HandledRigidCharacter() = default;

HandledRigidCharacter* HandledRigidCharacter::Of(RigidCharacter& character)
{
    return character.GetKindTag() == kKindTag ? static_cast<HandledRigidCharacter*>(&character) : nullptr;
}

const HandledRigidCharacter* HandledRigidCharacter::Of(const RigidCharacter& character)
{
    return character.GetKindTag() == kKindTag ? static_cast<const HandledRigidCharacter*>(&character)
                                              : nullptr;
}

void HandledRigidCharacter::AddAttachment(EmitterAttachment attachment)
{
    // The entry must not be null, and its flags are read before the attachment is moved from. The
    // flag only ever turns on, as attachments are not removed here.
    m_hasLightEmitter = m_hasLightEmitter || (attachment.entry->flags & EffectParticle::kIsLight) != 0;
    m_attachments.push_back(std::move(attachment));
}

} // namespace vek
