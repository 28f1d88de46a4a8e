#pragma once

#include "engine/foundation/math/fpVector2.h"
#include "game/definitions/presentation/DialogDefinition.h"
#include "game/script/Sequence.h"
#include "game/script/SequenceFields.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace vek {

// A conversation; the conversation simulator plays it and the talk box shows it. Only the hold is saved:
// the dialogs are picked when it starts, so a loaded conversation ends at once instead of replaying.
class SequenceConversation : public Sequence
{
public:
    SequenceConversation() : Sequence("conversation") {}

    // While set the talk display waits.
    bool Hold = false;

    // Set when the last line has been left or the conversation was skipped.
    bool Finished = false;
    std::vector<std::shared_ptr<DialogDefinition>> Dialogs;
    // The line shown; -1 before the first.
    int32_t EntryIndex = -1;
    int32_t LineIndex = -1;
    // Where the camera is heading for the line.
    fpVector2 FocusPoint;
    // The actor speaking the line; 0 for none.
    uint32_t SpeakerId = 0;
    // Off on the space map.
    bool PointerAllowed = true;
    // Asked by the talk box: show the next line whole.
    bool CompleteTyping = false;
    std::string FactionName;

protected:
    void VisitFields(SequenceFields& fields) override { fields.Fields(Hold); }
};

} // namespace vek
