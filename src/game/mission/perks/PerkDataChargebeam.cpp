/*
 * Saves and loads the charge count of a perk behind a version number.
 */
#include "game/mission/perks/PerkDataChargebeam.h"

#include "engine/foundation/archive/InputArchive.h"
#include "engine/foundation/archive/OutputArchive.h"

namespace vek {
namespace {

constexpr uint32_t kRecordVersion = 0;

} // namespace

void PerkDataChargebeam::Save(OutputArchive& out) const
{
    out.WriteVarint(kRecordVersion);
    // The width of the field written here must stay in step with ReadInt32 in Load.
    out.WriteRaw(Charges);
}

void PerkDataChargebeam::Load(InputArchive& in)
{
    in.ReadVersion(kRecordVersion);
    Charges = in.ReadInt32();
}

} // namespace vek
