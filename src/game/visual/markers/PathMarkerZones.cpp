// The zones' slots and counters, and the free-fire aim's gizmo: drawn beside the path visuals, also while
// those are hidden.
#include "game/visual/markers/PathMarkers.h"

#include "engine/foundation/color/Color4.h"
#include "engine/graphics/batches/QuadBatch.h"
#include "engine/graphics/sprites/SpriteManager.h"
#include "game/actions/attacks/ActionFreeFire.h"
#include "game/script/Sequence.h"
#include "game/world/World.h"
#include "game/world/entities/Actor.h"
#include "game/world/tilemap/TileMap.h"

#include <algorithm>
#include <cmath>

namespace vek {

namespace {

constexpr float kTileWidth = 120.0f;
constexpr float kTileHeight = 60.0f;
// The counters' row stands this far above the zone entity's tile.
constexpr float kCounterRise = 240.0f;
// Alpha change per unit of dt: a step of 0.02 moves it by 0.14.
constexpr float kGizmoFadeSpeed = 7.0f;

const char* SlotSpriteName(ZoneType type)
{
    return type == ZoneType::Type1 ? "triggerzone_slot" : "evaczone_slot";
}

const char* CounterSpriteName(ZoneType type)
{
    return type == ZoneType::Type1 ? "triggerzone_bot" : "evaczone_bot";
}

std::string CurrentAnimation(const Sprite& sprite)
{
    return sprite.GetAnimationNameAtFrame(sprite.currentFrame);
}

// A state is one frame of the root, held there while its parts run their own timelines.
void PlayState(Sprite& sprite, const std::string& name)
{
    sprite.PlayAnimation(name);
    sprite.playing = false;
}

// Playing a state restarts it, so a sprite already in it keeps running.
void SwitchState(Sprite& sprite, const std::string& name)
{
    if (CurrentAnimation(sprite) != name)
        sprite.PlayAnimation(name);
    sprite.playing = false;
}

void SetAlpha(Sprite& sprite, float alpha)
{
    sprite.SetColor(Color4(1.0f, 1.0f, 1.0f, alpha));
}

// The part the gizmo's current animation shows, from its first frame: once, or looping.
void RestartActivePart(Sprite& gizmo, bool once)
{
    // Which part is active depends on the gizmo's current frame, so the state has to be played
    // before this call.
    Sprite* part = gizmo.GetActiveChild();
    if (!part)
        return;
    part->playing = true;
    part->stopAtEnd = once;
    part->finished = false;
    part->currentFrame = 0;
    part->time = 0.0f;
}

} // namespace

// Marks every zone unseen, lets each zone still in play mark itself and refresh its sprites, then
// drops the unmarked ones. The visuals are made on first need and kept between frames.
void PathMarkers::UpdateZones(float dt)
{
    for (auto& [id, zone] : m_zones)
        zone.seen = false;
    const Sequence* head = m_world.FirstUnfinishedSequence();
    // While the first unfinished sequence is an evac, slots and counters turn fully transparent
    // but keep updating, so they need no rebuilding afterwards.
    const float alpha = head && head->GetTypeName() == "evac" ? 0.0f : 1.0f;
    const size_t units = m_world.CrewIds.size();
    m_world.Registry.TileMaps.ForEach([&](const TileMap& map) {
        for (const TileMapZone& record : map.zones) {
            const Entity* entity = m_world.Registry.FindEntity(static_cast<uint32_t>(record.entityId));
            // A skipped zone stays unseen, so its visual is erased at the end of this call and
            // would be made anew if the zone returned.
            if (!entity || m_world.IsEntityTileClear(*entity, false))
                continue;
            ZoneVisual& zone = m_zones[record.entityId];
            zone.seen = true;
            const int32_t inside = m_world.CountUnitsOnTiles(record.tiles);
            // Slots are made only while there are none, one at the centre of each tile: tile (2,
            // 1) gives (300, 90). If the sprite is not available, the next update tries again.
            if (zone.slots.empty() && m_sprites && m_sprites->HasSprite(SlotSpriteName(record.type)))
                for (const iVector2& tile : record.tiles) {
                    SpritePtr slot = m_sprites->CreateSprite(SlotSpriteName(record.type));
                    slot->SetPosition(
                        fpVector2(static_cast<float>(tile.x) * kTileWidth + kTileWidth / 2.0f,
                                  static_cast<float>(tile.y) * kTileHeight + kTileHeight / 2.0f));
                    slot->Reset();
                    zone.slots.push_back(slot);
                }
            for (const SpritePtr& slot : zone.slots) {
                SetAlpha(*slot, alpha);
                slot->Update(dt);
            }
            // Counters are only ever added. When the crew shrinks, the surplus ones are made
            // transparent further down.
            while (zone.counters.size() < units && m_sprites &&
                   m_sprites->HasSprite(CounterSpriteName(record.type)))
                zone.counters.push_back(m_sprites->CreateSprite(CounterSpriteName(record.type)));
            // The first counter's bounds stand for all of them, so the row's spacing assumes equal
            // widths.
            const fpRect bounds = zone.counters.empty() ? fpRect() : zone.counters.front()->GetBounds();
            const iVector2 tile = entity->GetTilePosition();
            // Centres the row on the entity's tile: with tile x 2, four units and a width of 30,
            // left is 300 - 60 = 240. If bounds.x is -15, the counters go to 240, 270, 300 and
            // 330.
            const float left = static_cast<float>(tile.x) * kTileWidth + kTileWidth / 2.0f -
                               static_cast<float>(units) * bounds.width / 2.0f;
            for (size_t i = 0; i < zone.counters.size(); ++i) {
                Sprite& counter = *zone.counters[i];
                if (i < units) {
                    // The counters do not belong to particular units: with two inside, the first
                    // two are active.
                    SwitchState(counter, static_cast<int32_t>(i) < inside ? "active" : "inactive");
                    SetAlpha(counter, alpha);
                    counter.SetPosition(fpVector2(std::ceil(bounds.x + bounds.width / 2.0f + left +
                                                            bounds.width * static_cast<float>(i)),
                                                  std::ceil(static_cast<float>(tile.y) * kTileHeight -
                                                            kCounterRise + bounds.height / 3.0f)));
                } else {
                    SetAlpha(counter, 0.0f);
                }
                counter.Update(dt);
            }
        }
    });
    // Done after ForEach, when all tile maps have had their chance to mark a zone.
    std::erase_if(m_zones, [](const auto& entry) { return !entry.second.seen; });
}

// Starts the intro when aiming begins, follows the aim point, fades, and picks a looping state
// once the intro is over.
void PathMarkers::UpdateAimGizmo(float dt, const Actor& actor)
{
    if (!m_aimGizmo)
        return;
    Sprite& gizmo = *m_aimGizmo;
    // The free-fire action keeps the gizmo's shown flag, its grab and its place on the actor.
    const bool aiming = actor.AimGizmoShown;
    // Passed once per aim. The flag is cleared as soon as aiming stops, so the next aim plays the
    // intro again.
    if (aiming && !m_gizmoStarted) {
        m_gizmoStarted = true;
        PlayState(gizmo, "intro");
        RestartActivePart(gizmo, true);
        const auto* freeFire = dynamic_cast<const ActionFreeFire*>(actor.CurrentAction.get());
        // Any action other than free fire leaves the gizmo at its normal size.
        const float scale = freeFire ? freeFire->GizmoScale : 1.0f;
        gizmo.SetRootScale(fpVector2(scale, scale));
    }
    // The position is taken only while aiming, so the gizmo fades out at the last point aimed at.
    if (aiming)
        m_gizmoPosition = actor.AimTargetPoint;
    else
        m_gizmoStarted = false;
    m_gizmoAlpha = std::clamp(m_gizmoAlpha + (aiming ? kGizmoFadeSpeed : -kGizmoFadeSpeed) * dt, 0.0f, 1.0f);
    // Without a part to wait for, the intro is over at once.
    const Sprite* part = gizmo.GetActiveChild();
    // The intro's finished flag is read before this frame's gizmo update, so it reflects the
    // previous one.
    if (CurrentAnimation(gizmo) != "intro" || !part || part->finished) {
        m_gizmoGrabbed = actor.AimGizmoDragging;
        // A grab takes precedence over the touch flag, and idle is what remains.
        const char* wanted = m_gizmoGrabbed ? "active" : m_world.AimingTouchFlags[1] ? "hover" : "idle";
        // Restarting only on a change lets the looping part run on; otherwise it would be set back
        // to its first frame each update.
        if (CurrentAnimation(gizmo) != wanted) {
            PlayState(gizmo, wanted);
            RestartActivePart(gizmo, false);
        }
    }
    SetAlpha(gizmo, m_gizmoAlpha);
    gizmo.SetPosition(m_gizmoPosition);
    gizmo.Update(dt);
}

// Within a zone the slots are submitted after the counters, and the gizmo comes after all zones.
// Nothing is skipped for being transparent; alpha alone hides a sprite.
void PathMarkers::DrawZonesAndGizmo(QuadBatch& quads)
{
    for (const auto& [id, zone] : m_zones) {
        for (const SpritePtr& counter : zone.counters)
            counter->Draw(quads);
        for (const SpritePtr& slot : zone.slots)
            slot->Draw(quads);
    }
    if (m_aimGizmo)
        m_aimGizmo->Draw(quads);
}

} // namespace vek
