#pragma once

#include "engine/foundation/containers/Event.h"
#include "engine/foundation/math/fpRect.h"
#include "engine/foundation/math/fpVector2.h"
#include "engine/graphics/textures/Texture.h"
#include "engine/ui/menus/MenuItem.h"
#include "game/hud/minimap/MiniMapCells.h"
#include "game/hud/minimap/MiniMapShipImage.h"

#include <cstdint>
#include <map>
#include <unordered_map>
#include <utility>
#include <vector>

namespace vek {

class Entity;
class GameObject;
class MiniMapFrame;
class RenderTarget;
class TileMap;
class World;

// The battle's minimap, the layout part "mapui": every docked ship as an image of its cells (unexplored
// parts solid), icons of objects, zones, pointers and crew, the walk target and the corners of the
// camera's view. Active (expanded or on the second screen), a drag moves the camera and holding at the
// edge pans; inactive, a tap jumps the camera there. Without a battle behind its context it is a plain
// widget. Main thread only.
class MiniMapRenderer : public MenuItem
{
public:
    // Icon flags, copied from the object's "MapIcon".
    struct IconEntry
    {
        Texture icon;
        Texture disabled;
        bool hideWhenActive = false;
        bool hideWhenDisabled = false;
        bool centre = false;
        bool anchor = false;
        bool rotate = false;
        bool visible = false;
    };
    // Drawn lowest first; ties by the object.
    using IconKey = std::pair<int32_t, const GameObject*>;

    static constexpr float kReturnSeconds = 0.25f;
    static constexpr float kJumpSeconds = 0.001f;

    MiniMapRenderer(MenuComponents* context, MenuItem* parent, const MenuItemDesc& desc, Sprite* node);
    ~MiniMapRenderer() override;

    void SetScale(float scale) { m_scale = scale; }
    float GetScale() const { return m_scale; }
    void SetClip(bool clip) { m_clip = clip; }
    // Ends a drag; activated with a view of its own, the view is brought inside the widget.
    void SetActive(bool active);
    bool IsActive() const { return m_active; }
    bool IsPanning() const { return !hidden && m_active && m_dragging && !m_dragCancelled; }
    // A tap on the inactive map: the camera moves there at the next update.
    void JumpCameraTo(const fpVector2& position);
    bool HasUserView() const { return m_userView; }
    const fpVector2& GetUserViewCentre() const { return m_userCentre; }
    const std::map<IconKey, IconEntry>& GetIcons() const { return m_icons; }

    bool HandleInput(UserInput& input) override;
    void Update(const UpdateInfo& info) override;
    void Draw(DrawContext& context) override;

    // Whether the point's cell and its four neighbours on that ship are all unexplored; false off the ship.
    static bool IsHiddenByFog(const World& world, const fpVector2& point, uint32_t tileMapId);
    // The draw order of an object's icon.
    static int32_t IconPriority(const GameObject& object);

private:
    struct Ship
    {
        TileMap* map = nullptr;
        RenderTarget* target = nullptr;
        MiniMapCells::CellSize cellSize;
    };

    void OnEntityAdded(Entity& entity);
    void OnEntityRemoved(Entity& entity);
    fpRect DrawingArea(const DrawContext* context) const;
    fpVector2 ViewCentre() const;
    MiniMapFrame MakeFrame(const DrawContext* context) const;
    fpVector2 ClampToShips(const fpVector2& point) const;
    void SetCamera(const fpVector2& point);
    void UpdateShipsRect();
    void UpdateUserView();
    void UpdateIconVisibility();
    void UpdateShipsMoving();
    // Where the entity is drawn: its ship's draw offset added while ships move.
    fpVector2 DrawnAt(const Entity& entity, const fpVector2& point) const;
    void ClampViewToWidget(float margin);
    void RedrawShipMaps(DrawContext& context);
    void DrawShips(DrawContext& context, const MiniMapFrame& frame, uint32_t color);
    using DrawnIcons = std::vector<std::pair<const GameObject*, const IconEntry*>>;
    void DrawIcons(DrawContext& context, const MiniMapFrame& frame, const DrawnIcons& icons, float alpha);
    void DrawPointerIcons(DrawContext& context, const MiniMapFrame& frame, uint32_t color);
    void DrawWalkTarget(DrawContext& context, const MiniMapFrame& frame, uint32_t color);
    void DrawCameraCorners(DrawContext& context, const MiniMapFrame& frame, uint32_t color);
    Texture LoadCached(const char* name) const;

    World* m_world = nullptr;
    std::vector<Event<Entity&>::ConnectionHandle> m_connections;
    std::map<IconKey, IconEntry> m_icons;
    std::unordered_map<const GameObject*, Texture> m_staticIcons;
    // Refilled every frame; kept so that a frame does not allocate them again.
    DrawnIcons m_crewDrawn;
    DrawnIcons m_othersDrawn;
    std::vector<Ship> m_ships;
    MiniMapCellTextures m_cellTextures;
    Texture m_cameraCorner;
    Texture m_selection;
    Texture m_evac;
    Texture m_objectiveZone;
    Texture m_marker;
    bool m_shipsMoving = false;
    bool m_clip = true;
    bool m_active = false;
    bool m_userView = false;
    bool m_dragging = false;
    bool m_dragCancelled = false;
    bool m_animating = false;
    fpVector2 m_userCentre;
    fpVector2 m_animationStart;
    fpVector2 m_animationTarget;
    fpVector2 m_panDirection;
    fpVector2 m_lastPointer;
    fpRect m_shipsRect;
    fpRect m_lastCamera;
    float m_scale = 1.0f;
    float m_timer = 0.0f;
    bool m_forceRedraw = false;
    bool m_pixelSnap = false;
    float m_cornerScale = 1.0f;
    bool m_loggedShipWithoutImage = false;
};

} // namespace vek
