#pragma once

#include "game/mission/perks/PerkData.h"

namespace vek {

// A perk whose changes all live in its definition, which the crew assembly folds into the actor; it keeps
// no state of its own in battle. Its record is a version byte 0.
class PerkDataPassive : public PerkData
{
public:
    using PerkData::PerkData;

    void Save(OutputArchive& out) const override;
    void Load(InputArchive& in) override;
};

// The flanker perk: the flanking bonus and critical come from its definition; the kind marks the perk.
class PerkDataFlanker : public PerkDataPassive
{
public:
    using PerkDataPassive::PerkDataPassive;
};

} // namespace vek
