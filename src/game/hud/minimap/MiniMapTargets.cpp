/*
 * Shares the two large render targets among minimaps by counting the users of each ship's image. A
 * claim joins the slot that already holds the ship or takes one without users, and the last
 * release frees the slot.
 */
#include "game/hud/minimap/MiniMapTargets.h"

#include "game/session/game/GameGraphics.h"

#include <array>
#include <cstdint>

namespace vek {
namespace {

struct Slot
{
    // The target the slot's claims were made on; targets made anew hold nothing yet.
    RenderTarget* target = nullptr;
    const TileMap* ship = nullptr;
    int32_t users = 0;
};

std::array<Slot, 2>& Slots()
{
    static std::array<Slot, 2> slots;
    // Checked at each access: a slot whose target was replaced loses its ship and count, so the
    // next claim reports the image as fresh.
    for (size_t i = 0; i < slots.size(); ++i)
        if (slots[i].target != GetLargeRenderTarget(static_cast<int32_t>(i)))
            slots[i] = Slot{GetLargeRenderTarget(static_cast<int32_t>(i)), nullptr, 0};
    return slots;
}

} // namespace

MiniMapTargetClaim ClaimMiniMapTarget(const TileMap& ship)
{
    std::array<Slot, 2>& slots = Slots();
    Slot* free = nullptr;
    for (Slot& slot : slots) {
        if (slot.target == nullptr)
            continue;
        if (slot.users > 0 && slot.ship == &ship) {
            ++slot.users;
            return {slot.target, false};
        }
        // The search goes on past a free slot, since the other one may already hold this ship.
        if (slot.users == 0 && free == nullptr)
            free = &slot;
    }
    if (free == nullptr)
        return {};
    free->ship = &ship;
    free->users = 1;
    return {free->target, true};
}

void ReleaseMiniMapTarget(const TileMap& ship)
{
    for (Slot& slot : Slots())
        if (slot.users > 0 && slot.ship == &ship && --slot.users == 0)
            slot.ship = nullptr;
}

} // namespace vek
