#pragma once

#include "game/mission/perks/PerkData.h"

#include <cstdint>

namespace vek {

// The charge perk: the charges its actor has built up, which the charge beam and the charge heal spend.
class PerkDataChargebeam : public PerkData
{
public:
    using PerkData::PerkData;

    // A version byte 0, then the charges.
    void Save(OutputArchive& out) const override;
    void Load(InputArchive& in) override;

    int32_t Charges = 0;
};

} // namespace vek
