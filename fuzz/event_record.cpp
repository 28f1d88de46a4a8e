// Arbitrary bytes as saved level event steps.
#include "RecordRoundTrip.h"
#include "game/definitions/encounters/EventDefinition.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return LoadRecordsAndSaveThemBack<vek::EventDefinition>(data, size);
}
