// Arbitrary bytes as the space map's camera record, then its actors record, over the sample definitions: a
// load either gives a world whose records, saved and read back, save the same, or throws CorruptData and
// leaves no actor behind.
#include "SampleStages.h"
#include "engine/foundation/archive/InputArchive.h"
#include "engine/foundation/archive/OutputArchive.h"
#include "game/session/campaign/Persistent.h"
#include "game/session/game/GameSession.h"
#include "game/space/SpaceWorld.h"

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

struct Fixture
{
    SampleStages stages;
    vek::GameSession session{std::make_shared<vek::Persistent>()};
};

std::vector<uint8_t> SavedRecords(const vek::SpaceWorld& world)
{
    vek::OutputArchive out;
    world.SaveCamera(out);
    world.SaveActors(out);
    return std::vector<uint8_t>(out.Buffer().Data(), out.Buffer().Data() + out.Size());
}

void LoadRecords(vek::SpaceWorld& world, const uint8_t* data, size_t size)
{
    vek::ByteBuffer buffer(size);
    buffer.Append(data, size);
    vek::InputArchive in(std::move(buffer));
    world.LoadCamera(in);
    world.LoadActors(in);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static Fixture fixture;
    vek::SpaceWorld world(fixture.session);
    int64_t held = 0;
    const vek::ConnectionHandle added = world.actorAddedEvent.Connect([&](vek::SpaceActor&) { ++held; });
    const vek::ConnectionHandle removed = world.actorRemovedEvent.Connect([&](vek::SpaceActor&) { --held; });
    try {
        LoadRecords(world, data, size);
    } catch (const vek::InputArchive::CorruptData&) {
        if (held != 0)
            std::abort();
        return 0;
    }
    const std::vector<uint8_t> saved = SavedRecords(world);
    vek::SpaceWorld reloaded(fixture.session);
    LoadRecords(reloaded, saved.data(), saved.size()); // a throw here escapes and is reported
    if (SavedRecords(reloaded) != saved)
        std::abort();
    return 0;
}
