// Arbitrary bytes as a saved campaign record, read against the sample definitions: the header alone, as a
// profile slot reads it, and the whole record. A load must either succeed, and then save a record that
// loads back and saves the same, or fail with the archive's error; never crash or read outside the bytes.
#include "RecordRoundTrip.h"
#include "SampleStages.h"
#include "game/session/campaign/Persistent.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const SampleStages samples;
    CheckMadeRecordRoundTrip([] { return HeaderRecord(); }, data, size);
    CheckMadeRecordRoundTrip([] { return vek::Persistent(); }, data, size);
    return 0;
}
