// Arbitrary bytes as a profile's save file, read as the profile list reads it: the envelope, then the
// campaign header against the sample difficulties. A read must either give a header or fail with the
// archive's error, and a header read must save and read back the same.
#include "RecordRoundTrip.h"
#include "SampleStages.h"
#include "SaveEnvelope.h"
#include "game/session/saves/PersistentHeader.h"
#include "game/session/saves/SaveFile.h"

#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const SampleStages samples;
    for (const std::vector<uint8_t>& bytes : SaveFileVariants(data, size)) {
        HeaderRecord record;
        try {
            uint32_t formatVersion = 0;
            record.Load(*vek::SaveFile::OpenEnvelope(BufferOf(bytes), formatVersion));
        } catch (const vek::InputArchive::CorruptData&) {
            continue;
        }
        const std::vector<uint8_t> saved = SavedBytes(record);
        HeaderRecord reloaded;
        if (!LoadFromBytes(reloaded, saved.data(), saved.size()) || SavedBytes(reloaded) != saved)
            std::abort();
    }
    return 0;
}
