#pragma once

#include "engine/foundation/text/const_string_ref.h"
#include "game/script/Sequence.h"
#include "game/script/SequenceFields.h"

#include <memory>
#include <string>

namespace vek {

class BasicPopup;

// A change shown on an actor: hit points won or lost, a text and an icon, a sound, perhaps a tutorial popup.
// The state is 0 while it waits and 1 once applied.
class SequenceActorEffect : public Sequence
{
public:
    SequenceActorEffect() : Sequence("actorEffect") {}

    uint32_t ActorId = 0;
    int32_t EffectKind = 0;
    int32_t HitPointChange = 0;
    std::string Text;
    const_string_ref WorldText;
    const_string_ref Icon;
    const_string_ref Sound;
    bool Attachments = false;
    bool PlayerFaction = false;
    std::string Tutorial;
    // The open tutorial popup; not saved.
    std::shared_ptr<BasicPopup> TutorialPopup;

protected:
    void VisitFields(SequenceFields& fields) override
    {
        fields.Fields(ActorId, EffectKind, HitPointChange, Text, WorldText, Icon, Sound, Attachments,
                      PlayerFaction, Tutorial);
    }
};

} // namespace vek
