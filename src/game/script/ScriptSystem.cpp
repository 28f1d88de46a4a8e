/*
 * Writes a ship's script graph as a version number alone and, on load, checks that number and
 * changes no state.
 */
#include "game/script/ScriptSystem.h"

#include "engine/foundation/archive/InputArchive.h"
#include "engine/foundation/archive/OutputArchive.h"

#include <cstdint>

namespace vek {
namespace {

constexpr uint32_t kRecordVersion = 0;

} // namespace

void ScriptSystem::Save(OutputArchive& out) const
{
    out.WriteVarint(kRecordVersion);
}

void ScriptSystem::Load(InputArchive& in)
{
    in.ReadVersion(kRecordVersion);
}

} // namespace vek
