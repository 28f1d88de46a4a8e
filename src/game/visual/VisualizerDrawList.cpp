// The world pass's draw list: everything of the battle to draw this frame, in one back-to-front order.
#include "game/visual/Visualizer.h"

#include "engine/foundation/color/Color4.h"
#include "engine/foundation/settings/LogHandler.h"
#include "engine/graphics/batches/DrawContext.h"
#include "engine/graphics/batches/QuadBatch.h"
#include "engine/graphics/characters/RigidCharacter.h"
#include "engine/graphics/particles/ParticleEffect.h"
#include "game/definitions/actors/ActorDefinition.h"
#include "game/definitions/encounters/EnvironmentDefinition.h"
#include "game/definitions/items/ProjectileDefinition.h"
#include "game/definitions/objects/GameObjectDefinition.h"
#include "game/definitions/presentation/EffectDefinition.h"
#include "game/definitions/presentation/TrailDefinition.h"
#include "game/visual/Culling.h"
#include "game/world/World.h"
#include "game/world/entities/Actor.h"
#include "game/world/entities/Effect.h"
#include "game/world/entities/PhysicalObject.h"
#include "game/world/entities/Projectile.h"
#include "game/world/paths/Graph.h"
#include "game/world/tilemap/TileCell.h"
#include "game/world/tilemap/TileMap.h"
#include "game/world/tilemap/TileMapLayer.h"

#include <boost/format.hpp>

#include <algorithm>
#include <cmath>

namespace vek {

namespace {

// Among entries of equal depth a larger order is drawn later, so these values stack the passes.
// With a foreground layer at -1000 or -1002, -1003 and -1030 fall just behind it but still in
// front of the layers listed after it, which start near -21000.
constexpr int32_t kOrderOnNodeKind1 = -1030;
constexpr int32_t kOrderBehindTiles = -1000000;
constexpr int32_t kOrderBehind = -1003;
constexpr int32_t kOrderInFront = 1000000;
constexpr int32_t kOrderBeam = -1003;
// Above ordinary entries of equal depth, yet below kOrderHull at 999999 and kOrderInFront at
// 1000000, so those two are drawn over the darkness.
constexpr int32_t kOrderDarkness = 999997;
constexpr int32_t kOrderShipLayer = -1000;
constexpr int32_t kOrderPlayerShipLayer = -1002;
// Each layer listed before the foreground one is drawn this much later among equal depths.
constexpr int32_t kOrderPerLayer = 20000;
// Other ships' hulls cover nearly everything at their depth, while the player's hull at -1001
// comes right after that ship's own foreground tiles at -1002.
constexpr int32_t kOrderHull = 999999;
constexpr int32_t kOrderPlayerHull = -1001;
constexpr float kTileWidth = 120.0f;
constexpr float kTileHeight = 60.0f;

fpVector2 BodyCentre(const Entity& entity, const fpVector2& offset)
{
    // BoxOrigin is relative to the body's position: position 100, origin -20 and size 40 give a
    // centre of 100. The offset then moves the point from where the body is to where it is drawn.
    const PhysicsBody& body = entity.Body;
    return body.GetPosition() + body.BoxOrigin + body.BoxSize * 0.5f + offset;
}

fpVector2 Centre(const fpRect& rect)
{
    return fpVector2(rect.x + rect.width / 2.0f, rect.y + rect.height / 2.0f);
}

DrawEntry MakeEntry(DrawKind kind, float depth, int32_t order, int32_t environment, const void* item)
{
    // Only the common fields are filled in; callers that need a scale, transform, colour or the
    // smoke and lit marks set them afterwards. The item is an untyped borrowed pointer, so the
    // kind must match what it points at, and the item must outlive the draw list.
    DrawEntry entry;
    entry.kind = kind;
    entry.depth = depth;
    entry.order = order;
    entry.environment = environment;
    entry.item = item;
    return entry;
}

// A game object's own rig when it has one, else its definition's.
const VisualRig* RigOf(const GameObject& object)
{
    if (object.OwnVisualRig)
        return &*object.OwnVisualRig;
    // Null when there is neither an own rig nor a definition; GatherGameObjects then uses priority
    // 0.
    return object.Definition ? &object.Definition->visuals : nullptr;
}

// The hit flash blends toward red, the fade takes the alpha.
uint32_t ObjectQuadColour(const World& world, const PhysicalObject& object)
{
    float flash = 0.0f;
    // The loop does not stop at a match, so with several flashes on one object the last one listed
    // counts. Flashes without a positive duration are skipped, which also keeps the division below
    // away from zero.
    for (const World::HitFlash& hit : world.HitFlashes)
        if (hit.EntityId == object.Id && hit.Duration > 0.0f)
            flash = std::clamp((hit.Duration - hit.TimeLeft) / hit.Duration, 0.0f, 1.0f);
    Color4 colour(1.0f, 1.0f - flash, 1.0f - flash, 1.0f);
    // The fade has to go in before packing, because premultiplying scales red, green and blue by
    // the final alpha.
    colour.a *= object.FadeCountdown.Evaluate();
    return Color4::ToPackedPremultiplied(colour);
}

} // namespace

// Rebuilds the frame's lists from the visuals that the per-frame updates have already positioned
// and culled. Each gather step adds entries through AddDrawEntry, and lights are set aside in
// their own two lists instead. All entries hold raw pointers into the visuals, so the result must
// be used before any of those are removed or rebuilt.
void Visualizer::GatherWorld()
{
    m_drawList.clear();
    m_lightParticles.clear();
    m_lightTrails.clear();
    m_visibleObjects.clear();
    m_visibleActors.clear();
    GatherTileMaps();
    GatherGameObjects();
    GatherEffects();
    GatherPhysicalObjects();
    GatherProjectiles();
    GatherTrailsAndBeams();
    AddDrawEntry(MakeEntry(DrawKind::Darkness, 0.0f, kOrderDarkness, 0, nullptr));
    // Sorting comes last because the steps above append by category, not by depth. std::sort does
    // not preserve the order of ties; the sequence number in each entry records the order in which
    // it was added.
    std::sort(m_drawList.begin(), m_drawList.end(), DrawsBefore);
}

void Visualizer::GatherTileMaps()
{
    for (const auto& [id, visual] : m_tileMapVisuals) {
        const TileMap& map = *visual.tileMap;
        // An id of 0 means there is no player ship, so it must not be compared with the map's id.
        const bool player = m_world.PlayerShipId != 0 && m_world.PlayerShipId == map.Id;
        const int32_t base = player ? kOrderPlayerShipLayer : kOrderShipLayer;
        for (const TileLayerVisual& layer : visual.layers) {
            // Light layers add neither tiles nor decals to this list.
            if (layer.lightLayer)
                continue;
            // With foreground index 2 on the player's ship, layer 0 gets -1002 + 40000 = 38998,
            // layer 2 gets -1002 and layer 3 gets -21002. Layers listed later therefore lie
            // further back.
            const int32_t order = base + kOrderPerLayer * (map.foregroundLayerIndex - layer.layerIndex);
            const float depth = map.layers[static_cast<size_t>(layer.layerIndex)]->depth;
            if (layer.spanTree || layer.fringeSet)
                AddDrawEntry(MakeEntry(DrawKind::TileLayer, depth, order, 0, &layer));
            // Adding the record count lifts the decals above their own tiles even when some have
            // small negative orders: order -1002 with 10 records and a decal order of -3 gives
            // -995.
            if (layer.spriteDecalTree)
                GatherLayerDecals(layer, m_viewRect, order + static_cast<int32_t>(layer.decalRecords.size()));
        }
        // The hull entry carries the whole TileMapVisual, unlike the tile entries, which point at
        // a single layer.
        if (map.hull)
            AddDrawEntry(MakeEntry(DrawKind::Hull, 0.0f, player ? kOrderPlayerHull : kOrderHull, 0, &visual));
    }
}

void Visualizer::DrawHullBackDecals(DrawContext& context)
{
    // These decals bypass the sorted list and are drawn at once, in a batch of their own, so the
    // caller's place in the frame decides what they lie behind. Without a quad batch nothing is
    // drawn.
    if (!context.quadBatch)
        return;
    context.quadBatch->Begin(kBlendAlpha, fpMatrix4::Identity());
    for (const auto& [id, visual] : m_tileMapVisuals)
        for (const HullDecal& decal : visual.hull.backDecals)
            DrawHullDecal(*context.quadBatch, decal, visual.tileMap->currentPosition, m_viewRect);
    context.quadBatch->End();
}

void Visualizer::GatherLayerDecals(const TileLayerVisual& layer, const fpRect& view, int32_t baseOrder)
{
    // The hit list is scratch space shared with UpdateDecals, so it is cleared before use and
    // means nothing after the call. Both trees yield indices into the same decalRecords, which is
    // why their hits can be gathered together.
    m_decalHits.clear();
    const fpVector2 at = layer.tileMap->currentPosition;
    QueryDecals(*layer.spriteDecalTree, view, at, m_decalHits);
    QueryDecals(*layer.characterDecalTree, view, at, m_decalHits);
    for (const int32_t index : m_decalHits) {
        const DecalRecord& record = layer.decalRecords[static_cast<size_t>(index)];
        if (record.sprite) {
            AddDrawEntry(MakeEntry(DrawKind::SpriteDecal, record.sprite->depth,
                                   baseOrder + record.sprite->order, 0, record.sprite));
        } else if (record.character) {
            const CharacterDecal& decal = *record.character;
            // Goes through AddDrawEntry like any character, so particle emitters on the decal's
            // character are collected too.
            AddDrawEntry(MakeEntry(DrawKind::Character, decal.character->depth, baseOrder + decal.order,
                                   decal.environmentNumber, decal.character.get()));
        }
    }
}

// The single way into the draw list. A character also brings in the particle effects attached to
// it, which re-enter this method through AddEffectEntry as Particles entries. Those return at the
// kind test, so the recursion is one level deep and m_emitters stays unchanged while it is being
// looped over.
void Visualizer::AddDrawEntry(const DrawEntry& entry)
{
    DrawEntry& added = m_drawList.emplace_back(entry);
    // Taken from the size after the append, so the first entry gets 0. It no longer matches the
    // entry's index once the list is sorted.
    added.sequence = static_cast<int32_t>(m_drawList.size() - 1);
    if (entry.kind != DrawKind::Character)
        return;
    // Copied: adding the effects below may move the list.
    const DrawEntry character = added;
    m_emitters.clear();
    RigidCharacterFactory::CollectEmitters(character.Item<RigidCharacter>(), m_emitters);
    for (const CollectedEmitter& emitter : m_emitters) {
        // Light emitters are kept whether or not IsEffectShown would pass them, and never become
        // draw entries.
        if ((emitter.entry->flags & EffectParticle::kIsLight) != 0)
            m_lightParticles.push_back(emitter.effect);
        else if (IsEffectShown(*emitter.effect, *emitter.entry, false, character.depth))
            AddEffectEntry(*emitter.effect, character.environment, fpVector2(1.0f, 1.0f), *emitter.entry,
                           character.depth);
    }
}

void Visualizer::AddEffectEntry(const ParticleEffect& effect, int32_t environment, const fpVector2& scale,
                                const EffectParticle& entry, float depth)
{
    // Any ordering other than the two tested below ends up in front.
    int32_t order = kOrderInFront;
    if (entry.ordering == EffectParticle::kBehindTiles)
        order = kOrderBehindTiles;
    else if (entry.ordering == EffectParticle::kBehind)
        order = kOrderBehind;
    DrawEntry added = MakeEntry(DrawKind::Particles, depth, order, environment, &effect);
    // The parent's scale applies only to entries that ask for it; the others are drawn at their
    // own size.
    added.scale = (entry.flags & EffectParticle::kScaleToParent) != 0 ? scale : fpVector2(1.0f, 1.0f);
    added.smoke = (entry.flags & EffectParticle::kUseSmokeOverlay) != 0;
    added.lit = (entry.flags & EffectParticle::kIsLit) != 0;
    AddDrawEntry(added);
}

bool Visualizer::IsEffectShown(const ParticleEffect& effect, const EffectParticle& entry, bool forced,
                               float depth) const
{
    // Only in-front effects at depth 0 can be hidden by the tile test. Forced effects, those
    // ordered behind something and those at another depth pass without it.
    if (depth != 0.0f || entry.ordering != EffectParticle::kInFront || forced)
        return true;
    const fpVector2 at = effect.GetSettings().spawnOffset - effect.position;
    // Flooring matters for negative coordinates: (250, -10) falls in tile (2, -1), while
    // truncation would put it in row 0.
    const iVector2 tile(FloorToTile(at.x / kTileWidth), FloorToTile(at.y / kTileHeight));
    // The four side neighbours count as well, so an effect just across the border of an open tile
    // still shows. Diagonal neighbours do not.
    for (const iVector2 step :
         {iVector2(0, 0), iVector2(0, -1), iVector2(0, 1), iVector2(-1, 0), iVector2(1, 0)})
        if (IsOpenOrExplored(tile + step))
            return true;
    return false;
}

// The same tile coordinates are tried in each tile map, and one match is enough.
bool Visualizer::IsOpenOrExplored(const iVector2& tile) const
{
    // The world's own tile lookup skips a ship's outside cells, whose mark is what counts here.
    for (const auto& [id, visual] : m_tileMapVisuals)
        if ((visual.tileMap->GetCellWord(tile) & TileCell::kOutsideOrHole) != 0)
            return true;
    return false;
}

// The first tile map whose body box holds the point decides the answer, even when that answer is
// 0; later maps are not tried. A point outside all boxes gets 0, no environment.
int32_t Visualizer::FindEnvironmentAt(const fpVector2& point) const
{
    for (const auto& [id, visual] : m_tileMapVisuals) {
        const TileMap& map = *visual.tileMap;
        const PhysicsBody& body = map.Body;
        // The point is given where things are drawn, so it is carried into the body's own space
        // first: point 500, map drawn at 300 and body at 1000 give 1200.
        const fpVector2 inBody = point - map.currentPosition + body.GetPosition();
        const fpVector2 corner = body.GetPosition() + body.BoxOrigin;
        // Left and top edges are inside, right and bottom edges outside, so two boxes that touch
        // never both claim a point.
        if (inBody.x < corner.x || inBody.y < corner.y || inBody.x >= corner.x + body.BoxSize.x ||
            inBody.y >= corner.y + body.BoxSize.y)
            continue;
        const fpVector2 local = point - map.currentPosition;
        const iVector2 tile(FloorToTile(local.x / kTileWidth), FloorToTile(local.y / kTileHeight));
        const TileMapLayer* layer = map.GetForegroundLayer();
        // Room 0 stays when there is no foreground layer or the tile lies outside it. A room index
        // beyond the room list gives environment 0 instead of reading past its end.
        uint32_t room = 0;
        if (layer && layer->Contains(tile))
            room = TileCell::RoomIndexOf(layer->cells[static_cast<size_t>(tile.x + tile.y * layer->width)]);
        const int32_t environment = room < map.rooms.size() ? map.rooms[room].environmentIndex : 0;
        // The negative test must come first, because the cast would turn -1 into a huge number.
        // Both 0 and kMaxEnvironments itself are accepted.
        if (environment >= 0 && static_cast<size_t>(environment) <= EnvironmentDefinition::kMaxEnvironments)
            return environment;
        // The light lookup has no row for it.
        if (m_reportedEnvironments.insert(environment).second)
            LogHandler::Log(
                LogChannel::kAssets, LogHandler::kWarning,
                (boost::format("Visualizer: environment number %1% has no row in the light lookup, "
                               "so it is lit as no environment") %
                 environment)
                    .str());
        return 0;
    }
    return 0;
}

void Visualizer::GatherGameObjects()
{
    const Actor* current = FindCurrentActor();
    for (const auto& [id, pointer] : m_gameObjectVisuals) {
        const GameObjectVisual& visual = *pointer;
        const GameObject& object = *visual.entity;
        // The visible mark comes from UpdateGameObjectVisuals, which has to run earlier in the
        // frame. Objects at 0 hit points or less disappear, except those marked as having none.
        if (!visual.visible || (object.HitPoints <= 0 && !object.NoHitPoints))
            continue;
        // Noted before the character is looked up, so an object with no character record is still
        // listed as visible.
        m_visibleObjects.push_back(&visual);
        if (object.IsActor())
            m_visibleActors.push_back(&visual);
        const RigidCharacterSimulator::CharacterRecord* record = FindCharacterRecord(id);
        if (!record || !record->character)
            continue;
        const VisualRig* rig = RigOf(object);
        int32_t order = rig ? rig->RenderPriority : 0;
        if (object.IsActor()) {
            const Actor& actor = static_cast<const Actor&>(object);
            // The node test takes precedence: the current actor standing on a node with the low
            // bit set gets -1030, not its special priority.
            if (actor.Node && (actor.Node->kindBits & 1) != 0)
                order = kOrderOnNodeKind1;
            else if (&actor == current && actor.ActorDef)
                order = actor.ActorDef->renderPriorityWhenCurrent;
        }
        // Lit by the room around the middle of its body, not by the body's position, which may lie
        // in another tile.
        const int32_t environment =
            FindEnvironmentAt(BodyCentre(object, m_world.GetTileMapDrawOffset(object)));
        AddDrawEntry(MakeEntry(DrawKind::Character, record->character->depth, order, environment,
                               record->character.get()));
    }
}

void Visualizer::GatherEffects()
{
    for (const auto& [id, pointer] : m_effectVisuals) {
        const EffectVisual& visual = *pointer;
        const fpRect rect(visual.position.x + visual.bounds.x, visual.position.y + visual.bounds.y,
                          visual.bounds.width, visual.bounds.height);
        const Effect& effect = *visual.entity;
        // Tested against the margin rectangle, as in UpdateEffectVisuals, so both use the same
        // area for culled effects.
        if (!OverlapsStrictly(rect, m_marginRect) || !effect.Definition)
            continue;
        const std::vector<EffectParticle>& entries = effect.Definition->particleEffects;
        // Effect i belongs to definition entry i. The lists may differ in length, so the loop
        // stops at the shorter one, and empty slots are skipped without shifting the pairing.
        for (size_t i = 0; i < visual.effects.size() && i < entries.size(); ++i) {
            ParticleEffect* particles = visual.effects[i].get();
            if (!particles)
                continue;
            const EffectParticle& entry = entries[i];
            if ((entry.flags & EffectParticle::kIsLight) != 0) {
                m_lightParticles.push_back(particles);
                continue;
            }
            // Only lit effects need the room lookup; for the others it is skipped and 0 is stored.
            const int32_t environment = (entry.flags & EffectParticle::kIsLit) != 0
                                            ? FindEnvironmentAt(particles->GetSettings().spawnOffset)
                                            : 0;
            if (IsEffectShown(*particles, entry, effect.AlwaysShown, effect.Depth))
                AddEffectEntry(*particles, environment, effect.Scale, entry, effect.Depth);
        }
    }
}

void Visualizer::GatherPhysicalObjects()
{
    for (const auto& [id, pointer] : m_physicalObjectVisuals) {
        const PhysicalObjectVisual& visual = *pointer;
        if (!visual.visible)
            continue;
        const PhysicalObject& object = *visual.entity;
        // Parts, character and quad share one order, so at equal depth only their sequence tells
        // them apart: parts first, then the character, then the quad.
        const int32_t order = object.RenderPriority;
        for (const PhysicalObjectVisual::Part& part : visual.parts)
            if (!part.texture.IsEmpty())
                AddDrawEntry(MakeEntry(DrawKind::ObjectPart, 0.0f, order, 0, &part));
        const RigidCharacterSimulator::CharacterRecord* record = FindCharacterRecord(id);
        if (record && record->character)
            AddDrawEntry(MakeEntry(DrawKind::Character, record->character->depth, order,
                                   FindEnvironmentAt(Centre(record->worldBounds)), record->character.get()));
        if (visual.texture.IsEmpty())
            continue;
        DrawEntry quad =
            MakeEntry(DrawKind::ObjectQuad, 0.0f, order,
                      FindEnvironmentAt(fpVector2(visual.transform.m[12], visual.transform.m[13])), &visual);
        quad.transform = &visual.transform;
        quad.colour = ObjectQuadColour(m_world, object);
        AddDrawEntry(quad);
    }
}

void Visualizer::GatherProjectiles()
{
    for (const auto& [id, pointer] : m_projectileVisuals) {
        const VisualProjectile& visual = *pointer;
        const Projectile& projectile = *visual.projectile;
        // Previews are not drawn here, and a projectile without a character may still show through
        // its trails.
        if (projectile.IsPreview || !visual.character)
            continue;
        const int32_t order = projectile.Definition ? projectile.Definition->Visuals.RenderPriority : 0;
        AddDrawEntry(MakeEntry(DrawKind::Character, visual.character->depth, order,
                               FindEnvironmentAt(visual.character->position), visual.character.get()));
    }
}

void Visualizer::GatherTrailsAndBeams()
{
    // Trails are gathered apart from their projectiles because they outlive them.
    for (const std::shared_ptr<VisualTrail>& trail : m_trails.GetTrails()) {
        if (trail->definition->IsLight)
            m_lightTrails.push_back(trail.get());
        else
            AddDrawEntry(MakeEntry(DrawKind::Trail, 0.0f, trail->definition->RenderPriority, 0, trail.get()));
    }
    // A beam is stored as a line but drawn with a thickness, so its box is padded by half the
    // texture's height. A level beam 200 long with a texture 32 high is tested as 232 by 32
    // instead of with zero height.
    const float reach = m_textures.shieldBeam.IsEmpty() ? 0.0f : m_textures.shieldBeam.region.height / 2.0f;
    for (const Beam& beam : m_beams.GetBeams()) {
        const fpRect span = fpRect::FromCorners(beam.start, beam.end);
        const fpRect grown(span.x - reach, span.y - reach, span.width + 2.0f * reach,
                           span.height + 2.0f * reach);
        if (OverlapsStrictly(grown, m_viewRect))
            AddDrawEntry(MakeEntry(DrawKind::Beam, 0.0f, kOrderBeam, 0, &beam));
    }
}

} // namespace vek
