/*
 * Saves and loads a leader's member ids behind a version number.
 */
#include "game/mission/perks/PerkDataLeader.h"

#include "engine/foundation/archive/InputArchive.h"
#include "engine/foundation/archive/OutputArchive.h"

namespace vek {
namespace {

constexpr uint32_t kRecordVersion = 0;

} // namespace

void PerkDataLeader::Save(OutputArchive& out) const
{
    out.WriteVarint(kRecordVersion);
    out.WritePodVector(Members);
}

void PerkDataLeader::Load(InputArchive& in)
{
    in.ReadVersion(kRecordVersion);
    // The loaded ids stand until the next aura update clears and refills the list.
    in.ReadPodVector(Members);
}

} // namespace vek
