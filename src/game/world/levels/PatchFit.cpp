/*
 * Decides whether a patch can stand in for a room built from a template. PatchFitsRoom finds the
 * main layer, compares the portals, then the main layer's size, and last tests each tiled layer's
 * rectangle against the main one, stopping at the first mismatch. It keeps no state and changes
 * neither argument.
 */
#include "game/world/levels/PatchFit.h"

#include "game/definitions/encounters/RoomTemplate.h"

#include <algorithm>
#include <unordered_set>

namespace vek {
namespace {

bool PortalsMatch(const Patchset::Patch& patch, const RoomTemplate& room)
{
    std::unordered_set<uint64_t> carried;
    for (const std::shared_ptr<Patchset::Layer>& layer : patch.layers) {
        if (layer->portal == 0)
            continue;
        // An id the template lacks counts 0 and one it lists twice counts 2; both reject the
        // patch.
        const auto inTemplate =
            std::count_if(room.Portals.begin(), room.Portals.end(),
                          [&](const RoomTemplate::Portal& portal) { return portal.Id == layer->portal; });
        if (inTemplate != 1 || !carried.insert(layer->portal).second)
            return false;
    }
    // Each carried id is distinct and in the template, so equal counts mean equal sets: one
    // carried portal against two in the template is 1 != 2.
    return carried.size() == room.Portals.size();
}

const Patchset::Layer* MainLayer(const Patchset::Patch& patch)
{
    const auto found = std::find_if(patch.layers.rbegin(), patch.layers.rend(), [](const auto& layer) {
        return layer->portal == 0 && layer->depth == 0.0f;
    });
    return found == patch.layers.rend() ? nullptr : found->get();
}

// In 64 bits: offsets and sizes read from the file may be anything.
bool Inside(const Patchset::Layer& layer, const Patchset::Layer& main)
{
    // Edges may touch: with a main span of 0 to 10, offset 8 and size 2 fits, while size 3 ends at
    // 11 and fails.
    const auto fits = [](int64_t offset, int64_t size, int64_t mainOffset, int64_t mainSize) {
        return offset >= mainOffset && offset + size <= mainOffset + mainSize;
    };
    return fits(layer.tileOffset.x, layer.size.x, main.tileOffset.x, main.size.x) &&
           fits(layer.tileOffset.y, layer.size.y, main.tileOffset.y, main.size.y);
}

} // namespace

bool PatchFitsRoom(const Patchset::Patch& patch, const RoomTemplate& room)
{
    const Patchset::Layer* main = MainLayer(patch);
    if (!main || !PortalsMatch(patch, room))
        return false;
    // A 2 x 1 room needs 7 x 4 tiles.
    if (main->size != iVector2(3 * room.Size.x + 1, 3 * room.Size.y + 1))
        return false;
    return std::all_of(patch.layers.begin(), patch.layers.end(),
                       [&](const auto& layer) { return layer->tiles.empty() || Inside(*layer, *main); });
}

} // namespace vek
