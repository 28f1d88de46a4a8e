/*
 * Draws the space map: the lines between nodes, then nodes, ships and route markers sorted in one
 * list, then the letterbox. Ship visuals follow the world's actor events, while node visuals and
 * lines are rebuilt when the map is marked dirty or its load count changes. Those visuals point
 * into the session's nodes, so both Update and Draw check for a rebuild before using them. Update
 * advances animation and decides which ships are visible, and Draw relies on that result.
 */
#include "game/space/VisualSpaceMap.h"

#include "engine/graphics/batches/ColorTextureOverlay.h"
#include "engine/graphics/batches/DrawContext.h"
#include "engine/graphics/batches/QuadBatch.h"
#include "engine/graphics/batches/TexturedShapes.h"
#include "engine/graphics/device/BlendMode.h"
#include "engine/graphics/particles/ParticleManager.h"
#include "engine/graphics/view/Camera.h"
#include "engine/graphics/view/MatrixMath.h"
#include "engine/runtime/assets/AssetHandler.h"
#include "game/session/game/GameSession.h"
#include "game/space/SpaceActor.h"
#include "game/space/SpaceMapView.h"
#include "game/space/SpaceWorld.h"
#include "game/visual/ParticleSetLoading.h"

#include <array>
#include <cmath>

namespace vek {
namespace {

constexpr const char* kLabelFont = "ingame_small";

bool IsEmpty(const fpRect& rect)
{
    // Written as negated comparisons so that a NaN size counts as empty too.
    return !(rect.width > 0.0f) || !(rect.height > 0.0f);
}

// What a plane at the depth shows: the rectangle grown about its centre by the ratio of the distances.
fpRect VisibleAtDepth(const fpRect& visible, float depth)
{
    // The viewing distance is taken to equal the visible width: at width 1000 and depth 500 the
    // factor is 1.5, so 1500 units are seen. The width must not be zero, which Draw ensures by
    // returning early.
    const float k = (visible.width + depth) / visible.width;
    const float cx = visible.x + visible.width / 2.0f, cy = visible.y + visible.height / 2.0f;
    return fpRect(cx - k * visible.width / 2.0f, cy - k * visible.height / 2.0f, k * visible.width,
                  k * visible.height);
}

} // namespace

VisualSpaceMap::VisualSpaceMap(AssetHandler& assets, SpaceWorld& world)
    : m_assets(assets), m_world(world), m_session(world.GetSession()), m_characters(assets),
      m_particles(LoadParticleSet(assets, RigidCharacterFactory::kParticleSet, "VisualSpaceMap")),
      m_textures(SpaceMapTextures::Find(assets)), m_font(assets.FindFont(const_string_ref(kLabelFont)))
{
    // Only actors added from now on are announced here; the constructor makes no visuals for ones
    // already in the world.
    m_connections.push_back(m_world.actorAddedEvent.Connect(this, &VisualSpaceMap::OnActorAdded));
    m_connections.push_back(m_world.actorRemovedEvent.Connect(this, &VisualSpaceMap::OnActorRemoved));
    m_connections.push_back(m_session.spaceMapResetEvent.Connect(this, &VisualSpaceMap::MarkDirty));
    m_connections.push_back(m_session.spaceMapEnteredEvent.Connect(this, &VisualSpaceMap::MarkDirty));
}

VisualSpaceMap::~VisualSpaceMap() = default;

void VisualSpaceMap::InitGraphics()
{
    // Until this has run there is no line effect, and DrawLines draws nothing.
    m_lineEffect = std::make_unique<ColorTextureOverlay>();
}

const VisualSpaceMapNode* VisualSpaceMap::FindNodeVisual(int32_t nodeId) const
{
    const auto found = m_nodeVisualIndex.find(nodeId);
    return found == m_nodeVisualIndex.end() ? nullptr : &m_nodeVisuals[found->second];
}

void VisualSpaceMap::OnActorAdded(SpaceActor& actor)
{
    // Replaces a visual left under the same id. The visual keeps a pointer to the actor.
    m_actorVisuals.insert_or_assign(actor.id, VisualSpaceActor::Make(actor, m_characters));
}

void VisualSpaceMap::OnActorRemoved(SpaceActor& actor)
{
    // Must happen during the event, because the world destroys the actor soon after and the visual
    // would point to freed memory.
    m_actorVisuals.erase(actor.id);
}

void VisualSpaceMap::RebuildNodes()
{
    m_nodeVisuals.clear();
    m_nodeVisualIndex.clear();
    for (SpaceMapNode& node : m_session.spaceMap.GetNodes()) {
        // The size before the insertion is the index the new visual will get. List and index are
        // always refilled together, so a found index is valid.
        m_nodeVisualIndex[node.id] = m_nodeVisuals.size();
        m_nodeVisuals.push_back(VisualSpaceMapNode::Make(node, m_textures, m_session.GetPersistent(),
                                                         m_particles.get(), m_characters));
    }
    RebuildRibbons();
}

void VisualSpaceMap::RebuildRibbons()
{
    m_ribbons.clear();
    const SpaceMap& map = m_session.spaceMap;
    // An edge is taken only from its first end, so an edge between 3 and 7 gives one ribbon, at
    // node 3. Taking it from both ends would draw it twice, and additive blending would make it
    // brighter.
    for (const SpaceMapNode& node : map.GetNodes())
        for (const SpaceMapEdge& edge : map.GetEdgesOf(node.id))
            if (const SpaceMapNode* other = edge.first == node.id ? map.GetOtherEnd(node, edge) : nullptr)
                m_ribbons.push_back({&node, other});
}

void VisualSpaceMap::RebuildIfNeeded()
{
    const uint32_t loads = m_session.spaceMap.GetLoadCount();
    // The load count catches a map loaded without either event; the flag catches a reset that
    // loads nothing.
    if (!m_dirty && loads == m_builtLoadCount)
        return;
    m_dirty = false;
    m_builtLoadCount = loads;
    RebuildNodes();
}

void VisualSpaceMap::Update(float dt)
{
    RebuildIfNeeded();
    m_time += dt;
    const SpaceActor* ship = m_world.GetPlayerShip();
    // Minus one stands for no ship, or a ship without a node.
    const int32_t shipNode = ship && ship->node ? ship->node->id : -1;
    UpdateNodes(dt, shipNode);
    UpdateActors(dt);
    UpdateMarkers(dt, shipNode);
    m_markers.UpdateFading(dt);
    m_letterbox.SetActive(m_world.IsBusy() ? Letterbox::kNormal : Letterbox::kOff);
    m_letterbox.Update(dt);
    // Stored last, because UpdateMarkers compares it with the node of the frame before.
    m_shipNodeId = shipNode;
}

void VisualSpaceMap::UpdateNodes(float dt, int32_t shipNode)
{
    const fpRect& visible = m_world.camera.visibleRect;
    const SpaceMapNodeContext context{m_assets,
                                      m_textures,
                                      m_font.get(),
                                      m_session.GetPersistent(),
                                      m_time,
                                      SpaceMapView::Aspect(m_world.camera.viewport),
                                      m_reputationCapLogged};
    for (VisualSpaceMapNode& visual : m_nodeVisuals) {
        const SpaceMapNode& node = *visual.node;
        if (!node.revealed && !node.pointerShown)
            continue;
        // The ship's node and nodes asking for a refresh are updated even outside the view; the
        // others only while their rectangle is in it.
        if (node.id == shipNode || visual.refresh)
            visual.Update(context, dt, true);
        else if (SpaceMapView::Overlaps(SpaceMapView::Moved(visual.cullRect, node.position), visible))
            visual.Update(context, dt, false);
    }
}

void VisualSpaceMap::UpdateActors(float dt)
{
    const fpRect& visible = m_world.camera.visibleRect;
    for (auto& [id, visual] : m_actorVisuals) {
        // Tested with the bounds of the last update. A ship out of view is not animated, but its
        // placed bounds still move with it.
        visual.visible = SpaceMapView::Overlaps(visual.GetPlacedBounds(), visible);
        if (visual.visible)
            visual.Update(m_time, dt);
    }
}

void VisualSpaceMap::UpdateMarkers(float dt, int32_t shipNode)
{
    // When the ship goes from node 4 to 5, this frame fades the old markers; the next one finds 5
    // stored and runs the markers for it.
    if (shipNode != m_shipNodeId || m_world.IsBusy()) {
        m_markers.Fade();
        return;
    }
    const SpaceActor* ship = m_world.GetPlayerShip();
    if (ship && ship->node && FindNodeVisual(shipNode))
        m_markers.Run(dt, m_session.spaceMap, *ship->node, ship->moving, m_particles.get());
}

void VisualSpaceMap::Draw(DrawContext& context)
{
    if (context.screenIndex != 0 || !context.quadBatch)
        return;
    const fpRect& visible = m_world.camera.visibleRect;
    if (IsEmpty(visible) || IsEmpty(context.GetScreen().visibleRect))
        return;
    // The map may have been loaded since the last Update, and the old visuals would then point to
    // nodes that are gone.
    RebuildIfNeeded();
    QuadBatch& batch = *context.quadBatch;
    const float w = visible.width;
    // The near and far planes scale with the zoom: a visible width of 1000 gives 500 and 2000.
    batch.GetCamera() = Camera::CreatePerspective(context, SpaceMapView::MakeViewMatrix(visible),
                                                  SpaceMapView::kHorizontalFieldOfView, w / 2.0f, 2.0f * w);
    // Lines go first, outside the sorted list, so that nodes and ships are drawn over them.
    DrawLines(batch);
    CollectEntries();
    m_drawList.Sort();
    m_drawList.Draw(batch);
    batch.End();
    m_letterbox.Draw(context);
    // Replaces the map's perspective with the screen's flat projection, so that later users of the
    // shared batch do not inherit it.
    Camera::SetOrthoForScreen(batch.GetCamera(), fpMatrix4::Identity(), context.GetScreen(), true, -1024.0f,
                              1024.0f);
}

void VisualSpaceMap::DrawLines(QuadBatch& batch)
{
    const Texture& overlay = m_textures.lineOverlay;
    // Without the effect or either texture just the lines are left out; the rest of the map still
    // draws.
    if (!m_lineEffect || overlay.IsEmpty() || m_textures.blob.IsEmpty())
        return;
    const float t = m_time;
    // Two cosines of different speed sway the overlay sideways by at most 19.5 units, in a pattern
    // that does not look like a plain swing.
    const float dx = 13.0f * std::cos(0.56f * t) + 6.5f * std::cos(0.89f * t);
    // Wraps at the overlay's height to keep the offset small: at height 256 and 30 seconds, 300
    // becomes 44. The height test avoids a division by zero.
    const float dy = overlay.region.height > 0.0f ? std::fmod(10.0f * t, overlay.region.height) : 0.0f;
    m_lineEffect->SetOverlayTexture(overlay);
    m_lineEffect->SetOverlayTexGen(
        MultiplyMatrix4(MakeTranslation(dx, dy, 0.0f),
                        MakeScale(overlay.physical->inverseWidth, overlay.physical->inverseHeight, 1.0f)));

    // Lines at their depth show more than the visible rectangle.
    const fpRect seen = VisibleAtDepth(m_world.camera.visibleRect, kLineDepth);
    batch.Begin(kBlendAdditive, m_lineEffect.get(), MakeTranslation(0.0f, 0.0f, kLineDepth));
    for (const Ribbon& ribbon : m_ribbons) {
        const SpaceMapNode& from = *ribbon.from;
        const SpaceMapNode& to = *ribbon.to;
        // A line needs both ends revealed; one blocked end still leaves it drawn, two hide it.
        if (!from.revealed || !to.revealed || (from.blocked && to.blocked))
            continue;
        const fpRect box = fpRect::FromCorners(from.position, to.position);
        // A level or upright line has a box without height or width, so the box is grown by the
        // line's half width to cover what is really drawn.
        const fpRect grown(box.x - kLineHalfWidth, box.y - kLineHalfWidth, box.width + 2.0f * kLineHalfWidth,
                           box.height + 2.0f * kLineHalfWidth);
        if (!SpaceMapView::Overlaps(grown, seen))
            continue;
        const std::array<PolylinePoint, 2> points = {PolylinePoint{from.position, kLineColor},
                                                     PolylinePoint{to.position, kLineColor}};
        DrawTexturedPolyline(batch, m_textures.blob, points, kLineHalfWidth, 0);
    }
    batch.End();
}

void VisualSpaceMap::CollectEntries()
{
    const fpRect& visible = m_world.camera.visibleRect;
    m_drawList.Clear();
    for (const VisualSpaceMapNode& visual : m_nodeVisuals)
        if (SpaceMapView::Overlaps(SpaceMapView::Moved(visual.cullRect, visual.node->position), visible))
            visual.Collect(m_drawList, m_font.get());
    for (const auto& [id, visual] : m_actorVisuals)
        if (visual.visible && visual.character)
            m_drawList.AddCharacter(*visual.character);
    for (const std::shared_ptr<ParticleEffect>& marker : m_markers.GetMarkers())
        m_drawList.AddEffect(*marker, VisualSpaceMapNode::kDefaultDepth);
    for (const std::shared_ptr<ParticleEffect>& marker : m_markers.GetFading())
        m_drawList.AddEffect(*marker, VisualSpaceMapNode::kDefaultDepth);
}

} // namespace vek
