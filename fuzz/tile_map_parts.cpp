// Arbitrary bytes as the records of a tile map's parts: each selector byte picks the next record (a shared
// layer, a room, a zone or a crew position), all read through one archive so that layers share its object
// table. Reading must either succeed, and then save and read back, or fail with the archive's error; never
// crash, read outside the bytes or allocate more cells than the bytes hold.
#include "RecordRoundTrip.h"
#include "engine/foundation/archive/InputArchive.h"
#include "engine/foundation/archive/OutputArchive.h"
#include "game/world/tilemap/CrewPosition.h"
#include "game/world/tilemap/RoomInfo.h"
#include "game/world/tilemap/TileMapLayer.h"
#include "game/world/tilemap/TileMapZone.h"

#include <cstdlib>
#include <memory>

namespace {

template <typename Record> void ReadRecord(vek::InputArchive& in)
{
    Record record;
    record.Load(in);
    CheckSavesAndReadsBack(record);
}

void ReadOne(vek::InputArchive& in, uint8_t selector)
{
    switch (selector % 4) {
    case 0: {
        std::shared_ptr<vek::TileMapLayer> layer;
        in.ReadShared(layer, [](vek::InputArchive& archive, vek::TileMapLayer& read) { read.Load(archive); });
        if (layer) {
            if (layer->tileset && layer->cells.size() != size_t(layer->width) * size_t(layer->height))
                std::abort();
            CheckSavesAndReadsBack(*layer);
        }
        break;
    }
    case 1: ReadRecord<vek::RoomInfo>(in); break;
    case 2: ReadRecord<vek::TileMapZone>(in); break;
    default: ReadRecord<vek::CrewPosition>(in); break;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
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
