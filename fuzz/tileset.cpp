// Arbitrary bytes as a tile-set XML file held in memory, and as a saved tile-set record: reading must
// either throw the reader's own error or give a set whose tile 0 is the empty tile, whose index points at
// its tiles and whose record reads back.
#include "engine/foundation/settings/CheckReleaseError.h"
#include "engine/foundation/archive/InputArchive.h"
#include "engine/foundation/archive/OutputArchive.h"
#include "game/world/levels/Tileset.h"

#include <cstdlib>
#include <string_view>

namespace {

void CheckSet(const vek::Tileset& set, bool fromXml)
{
    const auto& tiles = set.GetTiles();
    if (fromXml && (tiles.empty() || !tiles[0].name.empty() || !tiles[0].file.empty()))
        std::abort();
    for (size_t i = 0; i < tiles.size(); ++i) {
        const int32_t found = set.FindTileIndex(tiles[i].name, -1);
        if (tiles[i].index != static_cast<int32_t>(i) || found < static_cast<int32_t>(i) ||
            tiles[static_cast<size_t>(found)].name != tiles[i].name)
            std::abort();
    }
    vek::OutputArchive out;
    set.Save(out);
    vek::InputArchive in(std::move(out.Buffer()));
    vek::Tileset read;
    try {
        read.Load(in);
    } catch (const vek::InputArchive::CorruptData&) {
        std::abort();
    }
    if (read.GetTiles().size() != tiles.size())
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    try {
        CheckSet(vek::Tileset("Tilesets/fuzz.xml", bytes), true);
    } catch (const vek::CheckReleaseError&) {
    }
    vek::ByteBuffer buffer(size);
    buffer.Append(data, size);
    vek::InputArchive in(std::move(buffer));
    try {
        vek::Tileset record;
        record.Load(in);
        CheckSet(record, false);
    } catch (const vek::InputArchive::CorruptData&) {
    }
    return 0;
}
