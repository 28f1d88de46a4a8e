// Arbitrary bytes as the world's sequence queue in a save, read with every sequence kind registered. Reading
// must either give a queue whose saved bytes read back and save to the same bytes, or fail with the
// archive's error and leave the queue it was to fill as it was; never crash or read outside the bytes.
#include "engine/foundation/archive/InputArchive.h"
#include "engine/foundation/archive/OutputArchive.h"
#include "game/script/ScriptTypes.h"
#include "game/script/Sequence.h"

#include <cstdlib>
#include <memory>
#include <vector>

namespace {

std::vector<uint8_t> SaveList(const std::vector<vek::SequencePtr>& sequences)
{
    vek::OutputArchive out;
    vek::SaveSequenceList(out, sequences);
    return std::vector<uint8_t>(out.Buffer().Data(), out.Buffer().Data() + out.Size());
}

bool LoadList(const uint8_t* data, size_t size, std::vector<vek::SequencePtr>& sequences)
{
    vek::ByteBuffer buffer(size);
    buffer.Append(data, size);
    vek::InputArchive in(std::move(buffer));
    try {
        vek::LoadSequenceList(in, sequences);
        return true;
    } catch (const vek::InputArchive::CorruptData&) {
        return false;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool ready = (vek::RegisterSequenceTypes(), true);
    (void)ready;
    // A queue that holds something already, so that a failed read shows if it touched it.
    std::vector<vek::SequencePtr> sequences{vek::CreateSequence("wait")};
    const std::vector<uint8_t> before = SaveList(sequences);
    if (!LoadList(data, size, sequences)) {
        if (SaveList(sequences) != before)
            std::abort();
        return 0;
    }
    const std::vector<uint8_t> saved = SaveList(sequences);
    std::vector<vek::SequencePtr> again;
    if (!LoadList(saved.data(), saved.size(), again) || SaveList(again) != saved)
        std::abort();
    return 0;
}
