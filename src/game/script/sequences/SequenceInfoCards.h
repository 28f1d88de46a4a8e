#pragma once

#include "game/script/Sequence.h"
#include "game/script/SequenceFields.h"

#include <string>

namespace vek {

// Shows a set of info cards once (state 1 once shown) and holds the queue until the player has paged
// through them.
class SequenceInfoCards : public Sequence
{
public:
    SequenceInfoCards() : Sequence("infoCards") {}

    std::string CardSet;

protected:
    void VisitFields(SequenceFields& fields) override { fields.Fields(CardSet); }
};

} // namespace vek
