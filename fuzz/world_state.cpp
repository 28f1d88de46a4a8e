// Arbitrary bytes as the world state of a save, read against the sample definitions with one fake
// sequence kind. Reading must either give a world whose saved state reads back to a record of the same
// size (hash containers may come back in another order), or fail with the archive's error; never crash or
// read outside the bytes.
#include "game/world/World.h"

#include "WorldStateSession.h"

#include <cstdlib>
#include <memory>
#include <vector>

namespace {

bool Load(vek::World& world, const uint8_t* data, size_t size)
{
    vek::ByteBuffer buffer(size);
    buffer.Append(data, size);
    vek::InputArchive in(std::move(buffer));
    try {
        world.LoadState(in);
        return true;
    } catch (const vek::InputArchive::CorruptData&) {
        return false;
    }
}

std::vector<uint8_t> Save(const vek::World& world)
{
    vek::OutputArchive out;
    world.SaveState(out);
    return std::vector<uint8_t>(out.Buffer().Data(), out.Buffer().Data() + out.Size());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    vek::GameSession& session = WorldStateSession();
    vek::World world(&session);
    if (!Load(world, data, size))
        return 0;
    const std::vector<uint8_t> saved = Save(world);
    vek::World again(&session);
    if (!Load(again, saved.data(), saved.size()) || Save(again).size() != saved.size())
        std::abort();
    return 0;
}
