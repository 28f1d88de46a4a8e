#pragma once

#include "engine/foundation/containers/Event.h"
#include "engine/foundation/math/fpMatrix4.h"
#include "engine/foundation/math/iVector2.h"
#include "engine/foundation/math/iVector2Hash.h"
#include "engine/graphics/batches/TexturedShapes.h"
#include "engine/graphics/sprites/Sprite.h"
#include "engine/graphics/textures/Texture.h"
#include "game/visual/markers/PathAnchors.h"
#include "game/world/paths/TilePath.h"

#include <map>
#include <memory>
#include <set>
#include <unordered_map>
#include <vector>

namespace vek {

class Actor;
class AssetHandler;
class ColorTextureOverlay;
class QuadBatch;
class SpriteManager;
class World;
struct DrawContext;
struct GraphNode;
struct PathPreviewEntry;

// Shows the selected crew member where it can go and what happens there: the reachable area as thin
// lines along the walkable surfaces, the pending walk as a thick line (walk and run part apart), boxes
// round the doors and covers it can reach, a marker at the destination and a warning when the move costs
// the shot. Rebuilt only when the reachable area or the walk changes; it changes no game state but for
// the warning's sound.
class PathMarkers
{
public:
    // Marker keys; bit 0 selects the run variant.
    enum MarkerKey : int32_t
    {
        kForbidden = 0,
        kPlain = 2,
        kCover = 4,
        kInteraction = 8,
        kMelee = 16,
        kRunBit = 1,
    };

    // The switch of the debug option "disablePath": the path visuals are not drawn, zones and the gizmo
    // still are. Nothing in the game sets it, a developer's tool may.
    struct DebugFlags
    {
        bool disablePath = false;
    };
    static DebugFlags& GetDebugFlags();

    // "UI/ui" must be loaded for the sprites; without it they do not exist and are not drawn.
    PathMarkers(AssetHandler& assets, World& world);
    PathMarkers(const PathMarkers&) = delete;
    PathMarkers& operator=(const PathMarkers&) = delete;
    ~PathMarkers();

    // The line's overlay effect, made anew with the renderer's batches.
    void RecreateEffect();
    void Update(float dt);
    // Into the context's quad batch, begun by the caller with blend mode 1 and no transform; may end it
    // and leave a new one begun so. toWorld takes the world camera's model-view positions back to the world,
    // for the lines' overlay.
    void Draw(DrawContext& context, const fpMatrix4& toWorld);

    // The marker for a destination record: occupied, interaction, melee, cover or plain, run or walk.
    static int32_t ChooseEndMarker(const PathPreviewEntry& record, const World& world);

    // Read by the tests.
    const std::unordered_map<iVector2, TileAnchors>& GetTileAnchors() const { return m_tiles; }
    const std::vector<PolylinePoint>& GetWalkLine() const { return m_walkLine; }
    const std::vector<PolylinePoint>& GetRunLine() const { return m_runLine; }
    const std::vector<PolylinePoint>& GetStartSurface() const { return m_startSurface; }
    const std::vector<PolylinePoint>& GetEndSurface() const { return m_endSurface; }
    const std::set<uint32_t>& GetWalkObjects() const { return m_walkObjects; }
    const std::set<uint32_t>& GetRunObjects() const { return m_runObjects; }
    // Null without one.
    const Sprite* GetEndMarker() const { return m_endMarker.get(); }
    int32_t GetEndMarkerKey() const { return m_endMarkerKey; }
    const Sprite* GetMarker(int32_t key) const;
    const Sprite* GetCannotShootIcon() const { return m_cannotShoot.get(); }
    bool IsCannotShootShown() const { return m_cannotShootShown; }
    double GetTime() const { return m_time; }

    // A zone's slot sprites on its tiles and its row of counters, one per crew member.
    struct ZoneVisual
    {
        std::vector<SpritePtr> slots;
        std::vector<SpritePtr> counters;
        bool seen = false;
    };
    // By the zone's entity id.
    const std::map<int32_t, ZoneVisual>& GetZones() const { return m_zones; }
    // Null without "aim_gizmo" in the set.
    const Sprite* GetAimGizmo() const { return m_aimGizmo.get(); }
    float GetAimGizmoAlpha() const { return m_gizmoAlpha; }

private:
    void OnMovementOptionsChanged();
    Actor* FindSelectedActor() const;
    bool IsPlayerTurn() const;
    const PathPreviewEntry* FindRecord(const GraphNode* node) const;
    const PathPreviewEntry* FindStartRecord() const;
    bool HasPathTree() const;

    // Outside combat only the roaming walk's destination is marked.
    void UpdateRoamMarker(float dt, const Actor& actor);
    void UpdateLine(float dt, Actor& actor);
    void RebuildArea();
    void AddTileSurfaces(const iVector2& tile);
    void AddReachableObjects(const PathPreviewEntry& record);
    void AddCoverObject(const PathPreviewEntry& record, uint32_t objectId);
    void BuildPathLine(const std::vector<iVector2>& tiles);
    void AppendChainPoints(const iVector2& tile, const iVector2& from, const iVector2& to, bool prevRun);
    void AddSurfacePoints(const iVector2& tile, std::vector<PolylinePoint>& list);
    TileAnchors& AnchorsOf(const iVector2& tile) { return m_tiles[tile]; }
    void PlaceEndMarker(int32_t key, const fpVector2& position);
    void UpdateCannotShootIcon(const Actor& actor, const PathPreviewEntry* destination, bool hasSteps,
                               uint32_t target, const iVector2& destinationTile);
    void UpdateIconPulse(float dt);

    void UpdateZones(float dt);
    void UpdateAimGizmo(float dt, const Actor& actor);
    bool IsPathShown(const Actor* actor) const;
    void DrawPath(QuadBatch& quads);
    void DrawZonesAndGizmo(QuadBatch& quads);
    void SetLineEffect(const Texture& overlay);
    void DrawArea(QuadBatch& quads);
    void DrawObjectBoxes(QuadBatch& quads, const std::set<uint32_t>& ids, const Texture& corner,
                         const Texture& box);

    AssetHandler& m_assets;
    World& m_world;
    Event<>::ConnectionHandle m_connection;
    double m_time = 0.0;
    std::shared_ptr<SpriteManager> m_sprites;
    std::map<int32_t, SpritePtr> m_markers;
    SpritePtr m_endMarker;
    int32_t m_endMarkerKey = -1;
    SpritePtr m_cannotShoot;
    bool m_cannotShootShown = false;
    bool m_cannotShootPulsing = false;
    float m_cannotShootScale = 1.0f;
    SpritePtr m_aimGizmo;
    bool m_gizmoStarted = false;
    bool m_gizmoGrabbed = false;
    fpVector2 m_gizmoPosition;
    float m_gizmoAlpha = 0.0f;
    std::map<int32_t, ZoneVisual> m_zones;

    struct PathTextures
    {
        Texture activeWalk;
        Texture activeRun;
        Texture areaWalk;
        Texture areaRun;
        Texture activeOverlay;
        Texture areaOverlay;
        Texture walkBoxCorner;
        Texture runBoxCorner;
        Texture walkBox;
        Texture runBox;
    };
    PathTextures m_textures;
    std::unique_ptr<ColorTextureOverlay> m_effect;
    fpMatrix4 m_toWorld = fpMatrix4::Identity();

    bool m_dirty = false;
    bool m_hasCachedPath = false;
    std::vector<const GraphNode*> m_cachedSteps;
    uint32_t m_cachedTarget = 0;
    bool m_startRun = false;
    bool m_destinationRun = false;

    // The records by node, refreshed with the area.
    std::unordered_map<const GraphNode*, const PathPreviewEntry*> m_records;
    std::unordered_map<iVector2, TileAnchors> m_tiles;
    // The order tiles were first added in, so that drawing is the same in every build.
    std::vector<iVector2> m_tileOrder;
    std::vector<PolylinePoint> m_walkLine;
    std::vector<PolylinePoint> m_runLine;
    std::vector<PolylinePoint> m_startSurface;
    std::vector<PolylinePoint> m_endSurface;
    std::set<uint32_t> m_walkObjects;
    std::set<uint32_t> m_runObjects;
    // Kept between uses.
    std::vector<iVector2> m_chain;
    std::vector<iVector2> m_reachable;
    std::vector<PolylinePoint> m_scratch;
};

} // namespace vek
