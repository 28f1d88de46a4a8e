// Arbitrary bytes as saved visual rigs (the optional rig of a saved game object).
#include "RecordRoundTrip.h"
#include "game/definitions/presentation/VisualRig.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return LoadRecordsAndSaveThemBack<vek::VisualRig>(data, size);
}
