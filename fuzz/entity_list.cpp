// Arbitrary bytes as the entity list of a save, read against the sample definitions with the game's perk
// kinds (actors keep their perks' records) and fake action kinds. Reading must either give entities whose
// saved list reads back to a list of the same size (hash containers may come back in another order), or fail
// with the archive's error; never crash or read outside the bytes.
#include "../tests/support/SampleEntityKinds.h"
#include "engine/foundation/math/Random.h"
#include "game/mission/perks/PerkData.h"
#include "game/world/EntityList.h"

#include <cstdlib>
#include <memory>
#include <vector>

namespace {

// Stands in for a ship's tile map: the base record alone.
class FuzzTileMap : public vek::Entity
{
public:
    explicit FuzzTileMap(vek::Random& random) : Entity(vek::EntityType::TileMap, random) {}
};

std::unique_ptr<vek::Entity> MakeTileMap(vek::Random& random)
{
    return std::make_unique<FuzzTileMap>(random);
}

std::vector<std::unique_ptr<vek::Entity>> LoadList(const uint8_t* data, size_t size, bool& loaded)
{
    vek::ByteBuffer buffer(size);
    buffer.Append(data, size);
    vek::InputArchive in(std::move(buffer));
    loaded = false;
    try {
        auto entities = vek::LoadEntityList(in, MakeTileMap, vek::Random::GetGlobal());
        loaded = true;
        return entities;
    } catch (const vek::InputArchive::CorruptData&) {
        return {};
    }
}

std::vector<uint8_t> SaveList(const std::vector<std::unique_ptr<vek::Entity>>& entities)
{
    std::vector<const vek::Entity*> pointers;
    for (const auto& entity : entities)
        pointers.push_back(entity.get());
    vek::OutputArchive out;
    vek::SaveEntityList(out, pointers);
    return std::vector<uint8_t>(out.Buffer().Data(), out.Buffer().Data() + out.Size());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool ready = (vek::Random::InitGlobal(1), vek::test::LoadSampleEntityKinds(),
                               vek::PerkData::RegisterTypes(), true);
    (void)ready;
    bool loaded = false;
    const auto entities = LoadList(data, size, loaded);
    if (!loaded)
        return 0;
    const std::vector<uint8_t> saved = SaveList(entities);
    const auto again = LoadList(saved.data(), saved.size(), loaded);
    if (!loaded || SaveList(again).size() != saved.size())
        std::abort();
    return 0;
}
