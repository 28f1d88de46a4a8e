/*
 * Saves and loads a bare version number, which is the whole record of a perk that has no state of
 * its own.
 */
#include "game/mission/perks/PerkDataPassive.h"

#include "engine/foundation/archive/InputArchive.h"
#include "engine/foundation/archive/OutputArchive.h"

namespace vek {
namespace {

constexpr uint32_t kRecordVersion = 0;

} // namespace

void PerkDataPassive::Save(OutputArchive& out) const
{
    out.WriteVarint(kRecordVersion);
}

void PerkDataPassive::Load(InputArchive& in)
{
    in.ReadVersion(kRecordVersion);
}

} // namespace vek
