/*
 * Draws the battle's ships, their zones and icons, pointers, the walk target and the camera's
 * corners on a minimap widget, and turns drags on it into camera moves. World events fill the ship
 * and icon lists; Update then settles the view centre, runs the timed glides and edge pans, and
 * refreshes icon visibility. Draw first repaints ship images that need it, then builds one
 * MiniMapFrame and draws everything through it, so all layers share one mapping. HandleInput,
 * Update and Draw meet in the drag flags, m_userView with m_userCentre, and the world's View
 * control, whose PanLocked decides whether the player's view stays or glides back to the camera.
 */
#include "game/hud/minimap/MiniMapRenderer.h"

#include "engine/foundation/color/Color4.h"
#include "engine/foundation/settings/LogHandler.h"
#include "engine/foundation/settings/SettingsHandler.h"
#include "engine/graphics/batches/DrawContext.h"
#include "engine/graphics/batches/QuadBatch.h"
#include "engine/graphics/device/Framebuffer.h"
#include "engine/graphics/device/RenderTarget.h"
#include "engine/graphics/device/Scissor.h"
#include "engine/graphics/view/Camera.h"
#include "engine/runtime/assets/AssetHandler.h"
#include "engine/runtime/input/UserInput.h"
#include "engine/runtime/system/UpdateInfo.h"
#include "engine/ui/menus/MenuComponents.h"
#include "game/battle/Simulator.h"
#include "game/definitions/objects/GameObjectDefinition.h"
#include "game/definitions/objects/SpecialType.h"
#include "game/definitions/presentation/MenuDefinition.h"
#include "game/hud/GameUIComponents.h"
#include "game/hud/PointerVisual.h"
#include "game/hud/minimap/MiniMapFrame.h"
#include "game/hud/minimap/MiniMapTargets.h"
#include "game/hud/minimap/MiniMapWalkTarget.h"
#include "game/mission/presentation/CameraSimulator.h"
#include "game/session/game/GameSession.h"
#include "game/visual/Culling.h"
#include "game/world/World.h"
#include "game/world/entities/GameObject.h"
#include "game/world/tilemap/ShipExtent.h"
#include "game/world/tilemap/TileCell.h"
#include "game/world/tilemap/TileMap.h"
#include "game/world/tilemap/WorldUnits.h"

#include <algorithm>
#include <cmath>

namespace vek {
namespace {

// The order must match MiniMapCells::Look: the constructor loads entry i into m_cellTextures[i],
// so Filled (0) comes first and SlopeOuter (6) last. Look::None is -1 and has no entry here.
constexpr const char* kCellTextureNames[MiniMapCells::kLookCount] = {
    "Textures/Minimap/filled",      "Textures/Minimap/inner",       "Textures/Minimap/ladder",
    "Textures/Minimap/platform",    "Textures/Minimap/slope_inner", "Textures/Minimap/slope_platform",
    "Textures/Minimap/slope_outer",
};

fpVector2 Centre(const fpRect& rect)
{
    return {rect.x + rect.width / 2.0f, rect.y + rect.height / 2.0f};
}

// All four edges count as inside. A rectangle of negative width or height holds no point, which
// happens to the drag rectangle in HandleInput when the camera's viewport outgrows the widget.
bool Contains(const fpRect& rect, const fpVector2& point)
{
    return point.x >= rect.x && point.y >= rect.y && point.x <= rect.Right() && point.y <= rect.Bottom();
}

// Shared edges count as contained, so a rectangle contains itself.
bool ContainsRect(const fpRect& outer, const fpRect& inner)
{
    return inner.x >= outer.x && inner.y >= outer.y && inner.Right() <= outer.Right() &&
           inner.Bottom() <= outer.Bottom();
}

// White tint, so only the opacity of a texture changes. The clamp matters to DrawIcons, whose fade
// goes negative while a countdown has more than a second left: 1 - 1.5 = -0.5 becomes 0.
uint32_t WithAlpha(float alpha)
{
    return PackColor(Color4(1.0f, 1.0f, 1.0f, std::clamp(alpha, 0.0f, 1.0f)));
}

// The texture's whole region with the point of it at anchor (a share of its size) on position.
void AddAnchored(QuadBatch& batch, const Texture& texture, const fpVector2& position, const fpVector2& anchor,
                 const fpVector2& scale, float angle, uint32_t color)
{
    // The pivot is measured in natural size before scaling: a 32 by 40 icon anchored at (0.5, 1)
    // turns and mirrors about (16, 40).
    const fpVector2 size = texture.GetNaturalSize();
    batch.AddTexture(texture, fpRect(0.0f, 0.0f, texture.region.width, texture.region.height), position,
                     color, fpVector2(size.x * anchor.x, size.y * anchor.y), scale, angle, 0.0f);
}

} // namespace

MiniMapRenderer::MiniMapRenderer(MenuComponents* context, MenuItem* parent, const MenuItemDesc& desc,
                                 Sprite* node)
    : MenuItem(context, parent, desc, node, kNeverFocusable)
{
    if (const MenuDefinition* menus = MenuDefinition::GetDefault()) {
        m_scale = menus->MiniMapScale;
        m_pixelSnap = menus->MiniMapPixelSnap;
        m_cornerScale = menus->MinimapCamCornerTextureScale;
    }
    GameUIComponents* battle = GameUIComponents::From(context);
    // Without a battle behind the context nothing is connected or loaded; Update, Draw and
    // HandleInput each test m_world before using it.
    if (!battle)
        return;
    m_world = &battle->world;
    // m_ships, m_icons and m_staticIcons keep plain pointers to entities, so the removal event has
    // to reach this object for as long as those lists are in use.
    m_connections.push_back(m_world->EntityAdded.Connect(this, &MiniMapRenderer::OnEntityAdded));
    m_connections.push_back(m_world->EntityRemoved.Connect(this, &MiniMapRenderer::OnEntityRemoved));
    if (AssetHandler* assets = context->assetHandler)
        for (int32_t i = 0; i < MiniMapCells::kLookCount; ++i)
            m_cellTextures[static_cast<size_t>(i)] = assets->GetTexture(kCellTextureNames[i]);
    m_cameraCorner = LoadCached("Textures/Minimap/camera_corner");
    m_selection = LoadCached("Textures/Minimap/icon_selection");
    m_evac = LoadCached("Textures/Minimap/icon_evac");
    m_objectiveZone = LoadCached("Textures/Minimap/icon_objective_zone");
    m_marker = LoadCached("Textures/Minimap/icon_marker");
    // Gives UpdateUserView a real rectangle to compare with, so its first frame does not see a
    // camera move that never took place.
    m_lastCamera = m_world->Camera.visibleRect;
    // Ships and objects already in the battle count as added now.
    m_world->Registry.TileMaps.ForEach([this](TileMap& map) { OnEntityAdded(map); });
    m_world->Registry.GameObjects.ForEach([this](GameObject& object) { OnEntityAdded(object); });
}

// Gives back the images still claimed. OnEntityRemoved does the same for a ship that leaves
// earlier and erases its entry, so no claim is released twice.
MiniMapRenderer::~MiniMapRenderer()
{
    for (const Ship& ship : m_ships)
        if (ship.target)
            ReleaseMiniMapTarget(*ship.map);
}

// Without a context or asset handler this gives an empty texture, which the users of these
// textures test for with IsEmpty.
Texture MiniMapRenderer::LoadCached(const char* name) const
{
    const AssetHandler* assets = GetContext() ? GetContext()->assetHandler : nullptr;
    return assets ? assets->FindTexture(name) : Texture();
}

// The number becomes the first half of the m_icons key and takes effect through the order in which
// Draw walks that container. An object without a definition ranks like one with no special type:
// 20 for an actor, 1 for anything else.
int32_t MiniMapRenderer::IconPriority(const GameObject& object)
{
    switch (object.Definition ? object.Definition->specialType : kSpecialTypeNone) {
    case kSpecialTypeNone:
        return object.ObjectType == GameObject::kActor ? 20 : 1;
    case kSpecialTypeLoot:
        return 40;
    case kSpecialTypeShieldGenerator:
        return 30;
    case kSpecialTypeZone:
        return 50;
    case kSpecialTypeTurret:
        return 10;
    default:
        return 0;
    }
}

void MiniMapRenderer::OnEntityAdded(Entity& entity)
{
    if (entity.Type == EntityType::TileMap) {
        // The image is claimed later, in RedrawShipMaps, so a new ship starts with a null target
        // and no cell size.
        m_ships.push_back({static_cast<TileMap*>(&entity), nullptr, {}});
        return;
    }
    if (entity.Type != EntityType::GameObject)
        return;
    const auto& object = static_cast<const GameObject&>(entity);
    const GameObjectDefinition* definition = object.Definition.get();
    if (!definition || definition->mapIcon.empty())
        return;
    const Texture icon = LoadCached(definition->mapIcon.c_str());
    if (icon.IsEmpty())
        return;
    // Static icons are handed to PaintShipImage and become part of the ship's image. They take no
    // part in UpdateIconVisibility, the priorities or the per-frame icon lists.
    if (definition->mapIconStatic) {
        m_staticIcons[&object] = icon;
        return;
    }
    IconEntry entry;
    entry.icon = icon;
    entry.disabled =
        definition->mapIconDisabled.empty() ? Texture() : LoadCached(definition->mapIconDisabled.c_str());
    // With this fallback DrawIcons can pick the disabled texture without testing whether it is
    // empty.
    if (entry.disabled.IsEmpty())
        entry.disabled = icon;
    entry.hideWhenActive = definition->mapIconHideWhenActive;
    entry.hideWhenDisabled = definition->mapIconHideWhenDisabled;
    entry.centre = definition->mapIconCenter;
    entry.anchor = definition->mapIconAnchor;
    entry.rotate = definition->mapIconRotate;
    // The pointer in the key keeps objects of equal priority apart.
    m_icons[IconKey(IconPriority(object), &object)] = entry;
}

void MiniMapRenderer::OnEntityRemoved(Entity& entity)
{
    if (entity.Type == EntityType::TileMap) {
        const auto it = std::find_if(m_ships.begin(), m_ships.end(),
                                     [&entity](const Ship& ship) { return ship.map == &entity; });
        if (it == m_ships.end())
            return;
        // Released before the erase, since the release needs the map pointer held in the entry.
        if (it->target)
            ReleaseMiniMapTarget(*it->map);
        m_ships.erase(it);
        return;
    }
    if (entity.Type != EntityType::GameObject)
        return;
    const auto* object = static_cast<const GameObject*>(&entity);
    m_staticIcons.erase(object);
    // Matched by the object alone, so the entry is found even if IconPriority would now give a
    // different number than when it was added.
    std::erase_if(m_icons, [object](const auto& icon) { return icon.first.second == object; });
}

// A drag never carries over a switch in either direction. A view the player had already moved is
// pulled in when the map becomes active, so that the camera rectangle sits at least 50 units
// inside the widget where there is room.
void MiniMapRenderer::SetActive(bool active)
{
    m_active = active;
    m_dragging = false;
    m_panDirection = {};
    if (active && m_userView)
        ClampViewToWidget(50.0f);
}

// Without a context, as for input and clamping, this is the widget's own rectangle. An unclipped
// map is drawn over the whole visible screen instead, and the frame's centre then comes from that
// larger area.
fpRect MiniMapRenderer::DrawingArea(const DrawContext* context) const
{
    if (m_clip || !context)
        return GetScreenRect();
    return context->GetScreen().visibleRect;
}

// The player's centre counts only while the map is active; otherwise the map follows the middle of
// the camera's visible rectangle.
fpVector2 MiniMapRenderer::ViewCentre() const
{
    if (m_active && m_userView)
        return m_userCentre;
    return m_world ? Centre(m_world->Camera.visibleRect) : fpVector2();
}

MiniMapFrame MiniMapRenderer::MakeFrame(const DrawContext* context) const
{
    return MiniMapFrame(m_scale, DrawingArea(context), ViewCentre(), m_pixelSnap);
}

fpVector2 MiniMapRenderer::ClampToShips(const fpVector2& point) const
{
    const fpRect& viewport = m_world->Camera.viewport;
    // The qualifier is needed because this member hides the free function of the same name.
    // m_shipsRect is refreshed by Update while the map is active, so the limit is as recent as
    // that call.
    return vek::ClampToShips(point, m_shipsRect, fpVector2(viewport.width, viewport.height));
}

void MiniMapRenderer::SetCamera(const fpVector2& point)
{
    // Through the battle camera, so that it keeps the place as a pan of the player's; it gets there at
    // its next update.
    if (GameUIComponents* battle = GameUIComponents::From(GetContext()))
        battle->simulator.GetCameraSimulator().PanTo(point, 0.0f);
}

void MiniMapRenderer::ClampViewToWidget(float margin)
{
    if (!m_world)
        return;
    // Measured against the widget's rectangle even when the map is drawn unclipped, so the camera
    // rectangle is kept within the widget rather than the screen.
    m_userCentre = ClampViewCentre(m_userCentre, m_world->Camera.visibleRect, DrawingArea(nullptr), margin,
                                   m_scale * MiniMapFrame::kUnitsPerPixel);
}

// Starts a timed move that Update plays out through SetCamera while m_userView is clear. On an
// active map UpdateUserView zeroes the timer whenever PanLocked is set, which ends the move. A
// point outside the widget, or a view already gliding back, leaves everything as it was.
void MiniMapRenderer::JumpCameraTo(const fpVector2& position)
{
    if (!m_world || !Contains(GetScreenRect(), position) || m_animating)
        return;
    m_world->View.PanLocked = true;
    const fpVector2 k = Centre(m_world->Camera.visibleRect);
    m_animationStart = k;
    // Dividing by minimap units per world pixel turns the offset from the widget's centre into
    // world pixels: at scale 1, a point 30 units to the right lies 30 / 0.15 = 200 pixels right of
    // the camera's centre.
    m_animationTarget = k + (position - Centre(GetScreenRect())) / (m_scale * MiniMapFrame::kUnitsPerPixel);
    m_timer = kJumpSeconds;
}

void MiniMapRenderer::UpdateShipsRect()
{
    fpRect ships;
    const bool any = DockedShipsRect(*m_world, ships);
    // A rectangle that grows around the old one keeps the player's view and drag. One that shrinks
    // or shifts, or the lack of any docked ship, drops both: from 0..1000 to 0..1500 across is
    // kept, to 0..800 is not. m_dragCancelled then holds until the next press.
    if (!any || (ships != m_shipsRect && !ContainsRect(ships, m_shipsRect))) {
        m_userView = false;
        m_dragCancelled = true;
    }
    m_shipsRect = ships;
}

void MiniMapRenderer::UpdateUserView()
{
    World::ViewControl& view = m_world->View;
    const fpRect& camera = m_world->Camera.visibleRect;
    const fpVector2 k = Centre(camera);
    if (m_userView && !view.PanLocked) {
        // The camera moved on its own: the view follows it back, then goes.
        if (!m_animating) {
            // The glide starts from where the player left the map. m_timer is counted down in
            // Update, and the branch below ends the glide on the first call that finds it used up.
            m_animating = true;
            m_timer = kReturnSeconds;
            m_animationStart = m_userCentre;
        } else if (m_timer <= 0.0f) {
            // Clearing m_userView makes ViewCentre return the camera's centre again, which is
            // where the glide has been heading.
            m_userView = false;
            m_animating = false;
            m_timer = 0.0f;
            m_lastCamera = camera;
            return;
        }
        // Renewed every frame, because the camera may still be moving; a target fixed at the start
        // would leave a jump at the end of the glide.
        m_animationTarget = k;
    } else {
        // While the pan is locked and no drag runs, the map can move along with the camera by the
        // same distance: a centre going from x 500 to 540 shifts the view by 40. That happens if
        // the view is marked as panned or the camera's centre lies outside the reach.
        if (m_userView && camera != m_lastCamera && !m_dragging) {
            const fpRect& viewport = m_world->Camera.viewport;
            // The same limit as ClampToShips: a viewport 2100 pixels wide extends the ships'
            // rectangle by 1000 on each side.
            const float gx = viewport.width / 2.1f;
            const float gy = viewport.height / 2.1f;
            const fpRect reach(m_shipsRect.x - gx, m_shipsRect.y - gy, m_shipsRect.width + 2.0f * gx,
                               m_shipsRect.height + 2.0f * gy);
            if (view.Panned || !Contains(reach, k))
                m_userCentre = m_userCentre + (k - Centre(m_lastCamera));
        }
        // A locked pan calls off a glide already under way. Otherwise the running timer would keep
        // Update from reaching its edge-pan branch.
        if (view.PanLocked) {
            m_animating = false;
            m_timer = 0.0f;
        }
    }
    // Stored whether or not the view was shifted, so the next difference covers one frame and not
    // a sum of skipped ones.
    m_lastCamera = camera;
}

void MiniMapRenderer::UpdateIconVisibility()
{
    for (auto& [key, entry] : m_icons) {
        const GameObject& object = *key.second;
        // Either flag alone hides the icon: one for a disabled object, the other for an active
        // one. Loot detection below lifts the fog but not these.
        const bool counted = !(entry.hideWhenDisabled && !object.Activation.Enabled) &&
                             !(entry.hideWhenActive && object.Activation.Active);
        // A carried object is where its carrier is.
        const Entity* at = &object;
        if (const auto carried = m_world->Attachments.find(object.Id); carried != m_world->Attachments.end())
            if (const Entity* carrier = m_world->Registry.FindEntity(carried->second.CarrierId))
                at = carrier;
        const bool detected =
            m_world->LootDetection && object.Definition && object.Definition->isLootCollected;
        // Position and parent map are both taken from the carrier when there is one; mixing the
        // two sources would test a cell on the wrong ship.
        entry.visible = counted && (detected || !IsHiddenByFog(*m_world, at->Body.GetBoxCentre(),
                                                               static_cast<uint32_t>(at->ParentMapId)));
    }
}

void MiniMapRenderer::UpdateShipsMoving()
{
    // More than one world pixel between shown and actual position counts as moving: an offset of
    // (1, 1) gives 2 and does, (1, 0) gives 1 and does not. A single moving ship switches the
    // whole map to drawn positions.
    m_shipsMoving = std::any_of(m_ships.begin(), m_ships.end(), [](const Ship& ship) {
        const fpVector2 offset = ship.map->currentPosition - ship.map->Body.GetPosition();
        return offset.x * offset.x + offset.y * offset.y > 1.0f;
    });
}

fpVector2 MiniMapRenderer::DrawnAt(const Entity& entity, const fpVector2& point) const
{
    return m_shipsMoving ? point + m_world->GetTileMapDrawOffset(entity) : point;
}

void MiniMapRenderer::Update(const UpdateInfo& info)
{
    MenuItem::Update(info);
    if (!m_world || m_world->GetSession().IsOnSpaceMap())
        return;
    const float dt = info.dt;
    if (m_active) {
        // Must come before UpdateUserView, which uses m_shipsRect for its reach and has nothing to
        // glide back once m_userView is cleared here.
        UpdateShipsRect();
        UpdateUserView();
    } else if (m_userView && !m_world->View.PanLocked) {
        // An inactive map drops the player's view without a glide, but keeps it for as long as the
        // pan stays locked.
        m_userView = false;
    }
    if (m_timer > 0.0f) {
        // Counted down before use, so the last step of a jump has the share (kJumpSeconds - 0) /
        // kJumpSeconds = 1 and ends exactly on the target. The return moves m_userCentre instead
        // of the camera; 0.1 seconds in, its factor is 0.4.
        m_timer = std::max(m_timer - dt, 0.0f);
        if (m_userView)
            m_userCentre = m_animationStart +
                           (m_animationTarget - m_animationStart) * ((kReturnSeconds - m_timer) * 4.0f);
        else
            SetCamera(m_animationStart +
                      (m_animationTarget - m_animationStart) * ((kJumpSeconds - m_timer) / kJumpSeconds));
    } else if (m_userView && m_panDirection != fpVector2()) {
        // Carries on an edge pan that HandleInput began, even if the pointer rests. The speed is
        // in world pixels per second; without settings it is 0 and the camera holds its place.
        const SettingsHandler* settings = SettingsHandler::Instance();
        const float speed = settings ? settings->GetFloat("Minimap.PanSpeed") : 0.0f;
        SetCamera(ClampToShips(m_world->View.FocusPoint + m_panDirection * (speed * dt)));
    }
    UpdateIconVisibility();
    UpdateShipsMoving();
}

bool MiniMapRenderer::IsHiddenByFog(const World& world, const fpVector2& point, uint32_t tileMapId)
{
    const TileMap* map = world.Registry.FindTileMap(tileMapId);
    // An unknown map or a point outside the ship's extent has no fog to hide it.
    if (!map || !Contains(ShipExtent(*map), point))
        return false;
    const iVector2 cell(FloorToTile(point.x / kTileWidth), FloorToTile(point.y / kTileHeight));
    for (const iVector2 step :
         {iVector2(0, -1), iVector2(-1, 0), iVector2(0, 0), iVector2(1, 0), iVector2(0, 1)}) {
        // One open cell among the five is enough to show the point, so something standing one cell
        // behind an open edge is visible, but not on the diagonal. Neighbours beyond the layer do
        // not count as open.
        const uint32_t word = map->GetCellWord(cell + step);
        if (word != TileCell::kOutsideLayer && (word & TileCell::kOutsideOrHole) != 0)
            return false;
    }
    return true;
}

// Has to run before Draw opens its batch and sets the scissor, since painting uses the same batch
// and other render targets.
void MiniMapRenderer::RedrawShipMaps(DrawContext& context)
{
    if (!context.quadBatch)
        return;
    std::vector<MiniMapStaticIcon> icons;
    icons.reserve(m_staticIcons.size());
    for (const auto& [object, texture] : m_staticIcons)
        icons.push_back({object, texture});
    // Passed to the painter, so fog over a static icon is judged when the image is painted and not
    // on each frame.
    const auto hidden = [this](const GameObject& object) {
        return IsHiddenByFog(*m_world, object.Body.GetBoxCentre(), static_cast<uint32_t>(object.ParentMapId));
    };
    bool drew = false;
    for (Ship& ship : m_ships) {
        bool paint = ship.map->minimapDirty || m_forceRedraw;
        const bool claiming = !ship.target;
        if (claiming) {
            const MiniMapTargetClaim claim = ClaimMiniMapTarget(*ship.map);
            // The claim is tried again every frame until an image comes free, while the warning is
            // logged once for the widget's lifetime.
            if (!claim.target) {
                if (!m_loggedShipWithoutImage)
                    LogHandler::Log(
                        LogChannel::kSystem, LogHandler::kWarning,
                        "The minimap has no image free for a ship; it shows only its zones and icons");
                m_loggedShipWithoutImage = true;
                continue;
            }
            ship.target = claim.target;
            // A fresh image has no content for this ship yet and must be painted even if the map
            // is not dirty.
            paint = paint || claim.fresh;
        }
        // Sized on a claim too: an image another minimap painted is drawn alike.
        if (claiming || paint) {
            const TileMapLayer* layer = ship.map->GetForegroundLayer();
            ship.cellSize = MiniMapCells::CellSizeFor(
                layer ? iVector2(layer->width, layer->height) : iVector2(), ship.target->GetSize());
        }
        if (!paint)
            continue;
        PaintShipImage(*ship.map, *ship.target, ship.cellSize, m_cellTextures, icons, hidden,
                       *context.quadBatch);
        ship.map->minimapDirty = false;
        drew = true;
    }
    // Painting has redirected drawing to ship images, so the screen's framebuffer and the batch's
    // camera are put back before the rest of Draw uses them.
    if (drew) {
        const Screen& screen = context.GetScreen();
        BindDefaultFramebuffer(screen);
        context.quadBatch->GetCamera() =
            Camera::CreateOrthoForScreen(fpMatrix4::Identity(), screen, true, -1024.0f, 1024.0f);
    }
    m_forceRedraw = false;
}

void MiniMapRenderer::DrawShips(DrawContext& context, const MiniMapFrame& frame, uint32_t color)
{
    QuadBatch& batch = *context.quadBatch;
    for (const Ship& ship : m_ships) {
        const TileMap& map = *ship.map;
        // A ship sliding in or away is drawn where the battle shows it, its icons with it.
        const fpVector2 origin = frame.ToMap(m_shipsMoving ? map.currentPosition : map.Body.GetPosition());
        const TileMapLayer* layer = map.GetForegroundLayer();
        // A ship without an image still gets its zones drawn below; one without a foreground layer
        // gets neither.
        if (ship.target && layer) {
            // Limited to the part of the target the layer fills. A layer of 40 by 30 cells at 9 by
            // 4.5 texels uses 360 by 135, and an image scale of 2 brings it to 720 by 270, the
            // same 18 by 9 units per cell the zone icons use.
            const fpRect region(0.0f, 0.0f, static_cast<float>(layer->width) * ship.cellSize.texels.x,
                                static_cast<float>(layer->height) * ship.cellSize.texels.y);
            batch.AddTexture(ship.target->GetTexture(), region, origin, color, fpVector2(),
                             ship.cellSize.imageScale * m_scale, 0.0f, 0.0f);
        }
        if (!layer)
            continue;
        const iVector2 mapTile = map.GetTilePosition();
        for (const TileMapZone& zone : map.zones) {
            const Texture& icon = zone.type == ZoneType::Type1 ? m_objectiveZone : m_evac;
            if (icon.IsEmpty())
                continue;
            for (const iVector2& tile : zone.tiles) {
                const iVector2 local = tile - mapTile;
                // The layer may start away from the ship's own tile, hence the second offset. Zone
                // tiles off the layer, and below those whose cell is not marked outside or hole,
                // are skipped.
                if (!layer->Contains(local - layer->tileOffset))
                    continue;
                if ((map.GetCellWord(tile) & TileCell::kOutsideOrHole) == 0)
                    continue;
                // The bottom centre of the cell: for local tile (2, 3) at scale 1 this is (2.5 *
                // 18, 4 * 9) = (45, 36) from the ship's origin.
                const fpVector2 at =
                    origin + fpVector2((static_cast<float>(local.x) + 0.5f) * 18.0f * m_scale,
                                       (static_cast<float>(local.y) + 1.0f) * 9.0f * m_scale);
                AddAnchored(batch, icon, at, {0.5f, 1.0f}, {m_scale, m_scale}, 0.0f, color);
            }
        }
    }
}

// Takes the alpha and not a packed colour, because each icon multiplies its own fade into it.
void MiniMapRenderer::DrawIcons(DrawContext& context, const MiniMapFrame& frame, const DrawnIcons& icons,
                                float alpha)
{
    QuadBatch& batch = *context.quadBatch;
    const uint32_t selectedId = static_cast<uint32_t>(
        m_world->SelectedTurnActor >= 0 && size_t(m_world->SelectedTurnActor) < m_world->TurnActorIds.size()
            ? m_world->TurnActorIds[size_t(m_world->SelectedTurnActor)]
            : 0u);
    for (const auto& [object, entry] : icons) {
        const fpVector2 p = DrawnAt(*object, object->Body.GetPosition());
        // Culled by the drawn position, so icons on a sliding ship appear and vanish where they
        // are seen.
        if (!frame.InCullWindow(p))
            continue;
        const fpVector2 at = frame.ToMap(p);
        // The selection texture needs both the selected id and the player's faction. Draw puts the
        // selected object on top by its id alone, whatever its faction.
        const bool selected = object->Id == selectedId && object->Faction.view() == m_world->PlayerFaction;
        const Texture& texture = selected && !m_selection.IsEmpty() ? m_selection
                                 : object->Activation.Enabled       ? entry->icon
                                                                    : entry->disabled;
        // An icon fades in over the last second of the countdown: with 0.25 left it has 0.75 of
        // its opacity, and with one second or more it is invisible.
        const float fade = object->FadeCountdown.Remaining();
        const uint32_t color = WithAlpha((fade > 0.0f ? 1.0f - fade : 1.0f) * alpha);
        // Centre wins over the object's own anchor if both are set; with neither, the icon stands
        // on its bottom centre.
        const fpVector2 anchor = entry->centre   ? fpVector2(0.5f, 0.5f)
                                 : entry->anchor ? object->Anchor
                                                 : fpVector2(0.5f, 1.0f);
        if (entry->rotate) {
            AddAnchored(batch, texture, at, anchor, {m_scale, m_scale},
                        std::atan2(object->Facing.y, object->Facing.x), color);
        } else if (object->Facing.x < 0.0f) {
            // Mirrored about the anchor, measured from the right edge.
            AddAnchored(batch, texture, at, anchor, {-m_scale, m_scale}, 0.0f, color);
        } else {
            AddAnchored(batch, texture, at, anchor, {m_scale, m_scale}, 0.0f, color);
        }
    }
}

void MiniMapRenderer::DrawPointerIcons(DrawContext& context, const MiniMapFrame& frame, uint32_t color)
{
    for (const auto& [key, pointer] : m_world->Pointers) {
        const Texture& icon = pointer->GetMinimapIcon();
        if (key.second == 0 || icon.IsEmpty())
            continue;
        const Entity* target = m_world->Registry.FindEntity(key.second);
        // Tests the target's own cell, without the neighbours IsHiddenByFog would accept, so a
        // pointer can be missing where its target's icon still shows.
        if (!target ||
            (m_world->GetTileFlagsAt(target->GetTilePosition(), 0u) & TileCell::kOutsideOrHole) == 0)
            continue;
        const fpVector2 p = DrawnAt(*target, target->Body.GetBoxCentre());
        if (frame.InCullWindow(p))
            AddAnchored(*context.quadBatch, icon, frame.ToMap(p), {0.5f, 1.0f}, {m_scale, m_scale}, 0.0f,
                        color);
    }
}

void MiniMapRenderer::DrawWalkTarget(DrawContext& context, const MiniMapFrame& frame, uint32_t color)
{
    iVector2 tile;
    // Neither culled nor passed through DrawnAt: the point comes straight from the tile grid.
    if (m_marker.IsEmpty() || !FindMiniMapWalkTarget(*m_world, tile))
        return;
    // The bottom centre of the tile.
    const fpVector2 point(static_cast<float>(tile.x * kTileWidth + kTileWidth / 2),
                          static_cast<float>(tile.y * kTileHeight + kTileHeight));
    AddAnchored(*context.quadBatch, m_marker, frame.ToMap(point), {0.5f, 1.0f}, {m_scale, m_scale}, 0.0f,
                color);
}

void MiniMapRenderer::DrawCameraCorners(DrawContext& context, const MiniMapFrame& frame, uint32_t color)
{
    if (m_cameraCorner.IsEmpty())
        return;
    // One texture serves all four corners. With the pivot at (0, 0), a negative size mirrors it
    // about the corner point, so each copy extends into the camera rectangle. The exact mapping
    // lets them move smoothly where snapped points would step.
    const float q = m_scale * m_cornerScale;
    const fpRect& k = m_world->Camera.visibleRect;
    struct Corner
    {
        fpVector2 world;
        fpVector2 size;
    };
    for (const Corner& corner :
         {Corner{{k.x, k.y}, {q, q}}, Corner{{k.Right(), k.y}, {-q, q}}, Corner{{k.x, k.Bottom()}, {q, -q}},
          Corner{{k.Right(), k.Bottom()}, {-q, -q}}})
        AddAnchored(*context.quadBatch, m_cameraCorner, frame.ToMapExact(corner.world), {0.0f, 0.0f},
                    corner.size, 0.0f, color);
}

void MiniMapRenderer::Draw(DrawContext& context)
{
    const auto* menu = dynamic_cast<const MenuItem*>(GetParent());
    const float parentAlpha = menu ? menu->GetColor().a : 1.0f;
    // The map fades ahead of its parent: the range 0.2 to 1 is stretched to 0 to 1, so a parent at
    // 0.6 gives 0.5 and one at 0.2 or less hides the map's contents.
    const float alpha = parentAlpha < 1.0f ? (parentAlpha > 0.2f ? (parentAlpha - 0.2f) / 0.8f : 0.0f) : 1.0f;
    MenuItem::Draw(context);
    if (!m_world || !context.quadBatch || hidden)
        return;
    RedrawShipMaps(context);
    // View.Panned set during a drag takes the camera away from the pointer; the drag stays
    // cancelled until the next press.
    if (m_active && m_userView && m_world->View.Panned && m_dragging) {
        m_dragCancelled = true;
        m_panDirection = {};
    }
    // Before MakeFrame, which copies the view centre; a later clamp would show one frame late.
    if (m_active && m_userView)
        ClampViewToWidget(0.0f);
    QuadBatch& batch = *context.quadBatch;
    const MiniMapFrame frame = MakeFrame(&context);
    batch.Begin(kBlendAlpha, fpMatrix4::Identity());
    if (m_clip) {
        const fpRect& r = frame.Area();
        SetScissorRect(fpRect(r.x, r.y, std::max(r.width, 0.0f), std::max(r.height, 0.0f)),
                       context.GetScreen());
    }
    const uint32_t color = WithAlpha(alpha);
    DrawShips(context, frame, color);

    // Held as members so their storage can be reused between frames. The entries point into
    // m_icons and are valid for this call alone, so both lists are rebuilt each time.
    DrawnIcons& crew = m_crewDrawn;
    DrawnIcons& others = m_othersDrawn;
    crew.clear();
    others.clear();
    const std::pair<const GameObject*, const IconEntry*>* selected = nullptr;
    const uint32_t selectedId = static_cast<uint32_t>(
        m_world->SelectedTurnActor >= 0 && size_t(m_world->SelectedTurnActor) < m_world->TurnActorIds.size()
            ? m_world->TurnActorIds[size_t(m_world->SelectedTurnActor)]
            : 0u);
    std::pair<const GameObject*, const IconEntry*> selectedEntry{};
    for (const auto& [key, entry] : m_icons) {
        if (!entry.visible)
            continue;
        const GameObject* object = key.second;
        if (object->Id == selectedId) {
            selectedEntry = {object, &entry};
            selected = &selectedEntry;
        } else if (object->ObjectType == GameObject::kActor &&
                   object->Faction.view() == m_world->PlayerFaction) {
            crew.emplace_back(object, &entry);
        } else {
            others.emplace_back(object, &entry);
        }
    }
    // Added last so that the selected object is drawn over the rest of the crew.
    if (selected)
        crew.push_back(*selected);
    // The order of these calls is the stacking order: other icons lowest, then pointers, the crew
    // above them, and the walk target and camera corners on top.
    DrawIcons(context, frame, others, alpha);
    DrawPointerIcons(context, frame, color);
    DrawIcons(context, frame, crew, alpha);
    DrawWalkTarget(context, frame, color);
    DrawCameraCorners(context, frame, color);
    // Ends before the scissor is lifted, so whatever the batch still submits here is clipped too.
    batch.End();
    if (m_clip)
        DisableScissor();
}

bool MiniMapRenderer::HandleInput(UserInput& input)
{
    if (hidden || !m_active || !m_world)
        return false;
    if (HandleChildrenInput(input))
        return true;
    PointerState& pointer = input.pointer;
    World::ViewControl& view = m_world->View;
    const fpRect area = DrawingArea(nullptr);
    const bool inside = Contains(area, pointer.position);
    if (!m_dragging) {
        // A press inside starts the drag and is used up, so later handlers do not see it. The view
        // starts from the camera's centre unless the player already moved it, which keeps the map
        // from jumping under the finger.
        if (inside && pointer.pressed) {
            m_dragging = true;
            if (!m_userView)
                m_userCentre = Centre(m_world->Camera.visibleRect);
            m_userView = true;
            pointer.pressed = false;
            m_dragCancelled = false;
            m_lastPointer = pointer.position;
            return true;
        }
        if (!inside && !view.PanLocked) {
            m_dragging = false;
            m_panDirection = {};
        }
        m_lastPointer = pointer.position;
        return false;
    }
    if (!pointer.down || m_dragCancelled)
        m_panDirection = {};
    if (pointer.down && !pointer.released && !m_dragCancelled) {
        // Set on every frame of the drag; without the lock UpdateUserView would start gliding the
        // view back.
        view.PanLocked = true;
        const float b = m_scale * MiniMapFrame::kUnitsPerPixel;
        const fpRect& viewport = m_world->Camera.viewport;
        const float ix = b * viewport.width / 2.0f;
        const float iy = b * viewport.height / 2.0f;
        // The widget shrunk by half the viewport in minimap units, so a camera centred on a point
        // in it stays within the widget. At scale 1 a viewport 1000 wide gives ix = 75, and a
        // widget 400 wide leaves 75 to 325.
        const fpRect drag(area.x + ix, area.y + iy, area.width - 2.0f * ix, area.height - 2.0f * iy);
        const MiniMapFrame frame = MakeFrame(nullptr);
        // std::clamp needs its lower bound not above its upper one. When the viewport is larger
        // than the widget the shrunk width is negative, and std::max then pins the point to the
        // left or top edge.
        const fpVector2 held(std::clamp(pointer.position.x, drag.x, std::max(drag.x, drag.Right())),
                             std::clamp(pointer.position.y, drag.y, std::max(drag.y, drag.Bottom())));
        const fpVector2 point = ClampToShips(frame.ToWorld(held));
        if (Contains(drag, pointer.position)) {
            SetCamera(point);
            m_panDirection = {};
        } else {
            // Each axis gives -1, 0 or 1 for the side the pointer has left by. Update reads it to
            // keep panning while the pointer stays out there.
            const fpVector2 direction(pointer.position.x > drag.Right() ? 1.0f
                                      : pointer.position.x < drag.x     ? -1.0f
                                                                        : 0.0f,
                                      pointer.position.y > drag.Bottom() ? 1.0f
                                      : pointer.position.y < drag.y      ? -1.0f
                                                                         : 0.0f);
            // The first frame past the edge places the camera at the held point. Repeating that on
            // the panned axis would pull the camera back to the edge and undo what Update has
            // added since.
            const bool starting = m_panDirection == fpVector2();
            m_panDirection = direction;
            if (starting) {
                SetCamera(point);
            } else if (pointer.position != m_lastPointer) {
                // Along an edge the pan moves the camera; across it, the pointer does.
                const fpVector2 current = m_world->View.FocusPoint;
                SetCamera(
                    {direction.x != 0.0f ? current.x : point.x, direction.y != 0.0f ? current.y : point.y});
            }
        }
        m_lastPointer = pointer.position;
        return true;
    }
    // Reached on release or after a cancelled drag. m_userView stays set, so the map remains where
    // the player left it until the pan lock goes or the ships' rectangle changes.
    m_dragging = false;
    m_panDirection = {};
    ClampViewToWidget(0.0f);
    m_lastPointer = pointer.position;
    return true;
}

} // namespace vek
