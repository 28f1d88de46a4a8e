// Arbitrary bytes as a ".le" patch set held in memory: reading must either throw the reader's own error or
// give layers whose tiles fill exactly their size within the limit, whose records save and read back.
#include "engine/foundation/settings/CheckReleaseError.h"
#include "engine/foundation/archive/InputArchive.h"
#include "engine/foundation/archive/OutputArchive.h"
#include "game/world/levels/Patchset.h"

#include <cstdlib>
#include <string_view>

namespace {

void CheckLayer(const vek::Patchset::Layer& layer)
{
    const bool tileLayer = !layer.tiles.empty() || layer.size.x == 0 || layer.size.y == 0;
    if (layer.size.x < 0 || layer.size.y < 0 || layer.size.x > 4096 || layer.size.y > 4096 || !tileLayer ||
        layer.tiles.size() != static_cast<size_t>(layer.size.x) * static_cast<size_t>(layer.size.y))
        std::abort();
    vek::OutputArchive out;
    layer.Save(out);
    vek::InputArchive in(std::move(out.Buffer()));
    vek::Patchset::Layer read;
    try {
        read.Load(in);
    } catch (const vek::InputArchive::CorruptData&) {
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    try {
        const vek::Patchset set("Patchsets/fuzz.le", std::string_view(reinterpret_cast<const char*>(data), size));
        for (const auto& [name, patch] : set.GetPatches()) {
            if (patch.owner != &set || name != patch.name || name.starts_with("wip_"))
                std::abort();
            for (const auto& layer : patch.layers)
                CheckLayer(*layer);
        }
    } catch (const vek::CheckReleaseError&) {
    }
    return 0;
}
