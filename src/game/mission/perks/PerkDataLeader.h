#pragma once

#include "game/mission/perks/PerkData.h"

#include <cstdint>
#include <vector>

namespace vek {

// The leader perk: the actors within its "LeaderRange", who hold its modifier and whom a leader's heal
// reaches.
class PerkDataLeader : public PerkData
{
public:
    using PerkData::PerkData;

    // A version byte 0, then the member ids.
    void Save(OutputArchive& out) const override;
    void Load(InputArchive& in) override;

    std::vector<uint32_t> Members;
};

} // namespace vek
