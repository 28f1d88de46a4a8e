// Arbitrary bytes as a saved game session record and, from the start again, as a saved camera tween.
// Each load must either succeed, and then save a record that loads back and saves the same, or fail with
// the archive's error; never crash or read outside the bytes.
#include "RecordRoundTrip.h"
#include "SampleStages.h"
#include "game/session/camera/CameraTween.h"
#include "game/session/game/GameSession.h"
#include "game/session/campaign/Persistent.h"

#include <memory>

namespace {

void CheckSession(const uint8_t* data, size_t size)
{
    // A campaign record holds the quest state, which needs the quest definitions.
    static const SampleStages samples;
    const auto persistent = std::make_shared<vek::Persistent>();
    vek::GameSession session(persistent);
    if (!LoadFromBytes(session, data, size))
        return;
    const std::vector<uint8_t> saved = SavedBytes(session);
    vek::GameSession reloaded(persistent);
    if (!LoadFromBytes(reloaded, saved.data(), saved.size()) || SavedBytes(reloaded) != saved ||
        !reloaded.locationText.empty())
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CheckSession(data, size);
    return LoadRecordsAndSaveThemBack<vek::CameraTween>(data, size);
}
