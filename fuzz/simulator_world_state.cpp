// Arbitrary bytes as the simulator's part of a save (the world state, then the entity list), read into a
// fresh world against the sample definitions with one fake sequence kind. Reading must either give a world
// whose saved part reads back into another with as many entities, or fail with the archive's error; never
// crash, read outside the bytes or add an entity whose id is taken.
#include "engine/foundation/math/Random.h"
#include "engine/runtime/system/SystemComponents.h"
#include "game/battle/Simulator.h"
#include "game/hud/UserInterface.h"
#include "game/world/World.h"

#include "WorldStateSession.h"

#include <cstdlib>
#include <memory>
#include <vector>

namespace {

// A world with its simulators, as the game object builds them.
struct Battle
{
    explicit Battle(vek::GameSession& session)
        : world(&session), hud(components, world), simulator(world, hud)
    {
        simulator.CreateSimulators();
    }

    bool Load(const uint8_t* data, size_t size)
    {
        vek::ByteBuffer buffer(size);
        buffer.Append(data, size);
        vek::InputArchive in(std::move(buffer));
        try {
            simulator.LoadState(in, random);
            return true;
        } catch (const vek::InputArchive::CorruptData&) {
            return false;
        }
    }
    std::vector<uint8_t> Save() const
    {
        vek::OutputArchive out;
        simulator.SaveState(out);
        return std::vector<uint8_t>(out.Buffer().Data(), out.Buffer().Data() + out.Size());
    }

    vek::Random random{1};
    vek::SystemComponents components;
    vek::World world;
    vek::UserInterface hud;
    vek::Simulator simulator;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    vek::GameSession& session = WorldStateSession();
    Battle battle(session);
    if (!battle.Load(data, size))
        return 0;
    const std::vector<uint8_t> saved = battle.Save();
    Battle again(session);
    if (!again.Load(saved.data(), saved.size()) ||
        again.world.Registry.Size() != battle.world.Registry.Size())
        std::abort();
    return 0;
}
