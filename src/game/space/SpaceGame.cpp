#include "game/space/SpaceGame.h"

#include "engine/foundation/archive/InputArchive.h"
#include "engine/foundation/archive/OutputArchive.h"

namespace vek {

namespace {

constexpr uint32_t kRecordVersion = 0;

} // namespace

void SpaceGame::Save(OutputArchive& out) const
{
    out.WriteVarint(kRecordVersion);
}

void SpaceGame::Load(InputArchive& in)
{
    in.ReadVersion(kRecordVersion);
}

} // namespace vek
