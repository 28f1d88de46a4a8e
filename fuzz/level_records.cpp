// Arbitrary bytes as the level records of a save: each selector byte picks the next record (a source layer,
// a shared patch layer, a decal or an entity's base record), all read through one archive so that they
// share its object table. Reading must either succeed, and then save and read back, or fail with the
// archive's error; never crash or read outside the bytes.
#include "RecordRoundTrip.h"
#include "engine/foundation/archive/InputArchive.h"
#include "engine/foundation/archive/OutputArchive.h"
#include "engine/foundation/math/Random.h"
#include "game/world/entities/Entity.h"
#include "game/world/levels/Patchset.h"
#include "game/world/tilemap/SourceLayer.h"

#include <cstdlib>
#include <memory>

namespace {

class FuzzEntity : public vek::Entity
{
public:
    FuzzEntity() : Entity(vek::EntityType::Effect, vek::Random::GetGlobal()) {}
};

void ReadOne(vek::InputArchive& in, uint8_t selector)
{
    switch (selector % 4) {
    case 0: {
        vek::SourceLayer layer;
        layer.Load(in);
        CheckSavesAndReadsBack(layer);
        break;
    }
    case 1: {
        std::shared_ptr<vek::Patchset::Layer> layer;
        in.ReadShared(layer,
                      [](vek::InputArchive& archive, vek::Patchset::Layer& read) { read.Load(archive); });
        if (layer)
            CheckSavesAndReadsBack(*layer);
        break;
    }
    case 2: {
        vek::Patchset::Decal decal;
        decal.Load(in);
        CheckSavesAndReadsBack(decal);
        break;
    }
    default: {
        FuzzEntity entity;
        entity.Load(in);
        CheckSavesAndReadsBack(entity);
        break;
    }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool randomReady = (vek::Random::InitGlobal(1), true);
    (void)randomReady;
    vek::ByteBuffer buffer(size);
    buffer.Append(data, size);
    vek::InputArchive in(std::move(buffer));
    try {
        while (in.Buffer().Remaining() > 0)
            ReadOne(in, in.ReadByte());
    } catch (const vek::InputArchive::CorruptData&) {
    }
    return 0;
}
