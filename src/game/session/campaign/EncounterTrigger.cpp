/*
 * Stores a pending encounter request in a save and reads its four fields back in the order they
 * were written.
 */
#include "game/session/campaign/EncounterTrigger.h"

#include "engine/foundation/archive/InputArchive.h"
#include "engine/foundation/archive/OutputArchive.h"

namespace vek {

void EncounterTrigger::Save(OutputArchive& out) const
{
    out.WriteVarint(0);
    out.WriteString(encounter);
    out.WriteString(location);
    out.WriteBool(restart);
    out.WriteBool(transitionStarted);
}

void EncounterTrigger::Load(InputArchive& in)
{
    in.ReadVersion(0);
    // Fields are assigned directly, so a failed read leaves the trigger partly changed.
    encounter = in.ReadString();
    location = in.ReadString();
    restart = in.ReadBool();
    transitionStarted = in.ReadBool();
}

} // namespace vek
