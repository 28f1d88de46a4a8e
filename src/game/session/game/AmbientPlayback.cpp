/*
 * Saves and restores what the ambient player is playing and its cross-fade progress, as untagged
 * fields that both methods must visit in the same order.
 */
#include "game/session/game/AmbientPlayback.h"

#include "engine/foundation/archive/InputArchive.h"
#include "engine/foundation/archive/OutputArchive.h"

namespace vek {

void AmbientPlayback::Save(OutputArchive& out) const
{
    out.WriteVarint(0);
    out.WriteCString(name);
    out.WriteCString(track);
    out.WriteRaw(duration);
    out.WriteRaw(elapsed);
    out.WriteByte(mode);
    out.WriteBool(done);
}

void AmbientPlayback::Load(InputArchive& in)
{
    in.ReadVersion(0);
    name = in.ReadInternedString();
    track = in.ReadInternedString();
    in.ReadRaw32(duration);
    in.ReadRaw32(elapsed);
    mode = in.ReadByte();
    done = in.ReadBool();
    // Runs after the fields are assigned, so a failed load leaves the record overwritten.
    InputArchive::Check(mode < kPlaybackModeCount, "Invalid PlaybackMode");
}

} // namespace vek
