#pragma once

#include "engine/foundation/containers/Event.h"
#include "game/space/SpaceMapDirectionMarkers.h"
#include "game/space/SpaceMapDrawList.h"
#include "game/space/SpaceMapTextures.h"
#include "game/space/VisualSpaceActor.h"
#include "game/space/VisualSpaceMapNode.h"
#include "game/visual/Letterbox.h"
#include "game/visual/RigidCharacterFactory.h"

#include <cstdint>
#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

namespace vek {

class AssetHandler;
class ColorTextureOverlay;
class Font;
class GameSession;
class ParticleManager;
class QuadBatch;
class SpaceActor;
struct SpaceMapNode;
class SpaceWorld;
struct DrawContext;

// Draws the space map: glowing ribbons between the reachable nodes, each node's marker, figure, effects and
// reputation icons, the ships, the markers of the ways on from the ship's node, and letterbox bars while
// the map is busy. Everything is culled against the camera's visible rectangle and drawn in one
// depth-sorted pass under a perspective camera, so a figure's depth gives it parallax. Main thread.
class VisualSpaceMap
{
public:
    static constexpr float kLineHalfWidth = 10.0f;
    static constexpr float kLineDepth = 60.0f;
    // Packed, red in the low byte: (54, 215, 255, 255).
    static constexpr uint32_t kLineColor = 0xFFFFD736u;

    // Textures and the font are taken from the caches only (the in-game asset set has loaded them). The
    // node visuals are built at the first update, and again after each reset or entry of the map, or
    // before the next update or draw once the map was loaded again.
    VisualSpaceMap(AssetHandler& assets, SpaceWorld& world);
    VisualSpaceMap(const VisualSpaceMap&) = delete;
    VisualSpaceMap& operator=(const VisualSpaceMap&) = delete;
    ~VisualSpaceMap();

    // Main thread, before the first draw: the ribbons' overlay effect. Without it no ribbon is drawn.
    void InitGraphics();
    // Seconds.
    void Update(float dt);
    // Screen 0 only; leaves the batch with the screen's orthographic camera.
    void Draw(DrawContext& context);

    // In the map's node order.
    const std::vector<VisualSpaceMapNode>& GetNodeVisuals() const { return m_nodeVisuals; }
    // Null when the node has none.
    const VisualSpaceMapNode* FindNodeVisual(int32_t nodeId) const;
    const std::map<uint32_t, VisualSpaceActor>& GetActorVisuals() const { return m_actorVisuals; }
    const SpaceMapDirectionMarkers& GetDirectionMarkers() const { return m_markers; }
    // As the last draw sorted it.
    const SpaceMapDrawList& GetDrawList() const { return m_drawList; }
    float GetTime() const { return m_time; }

private:
    void OnActorAdded(SpaceActor& actor);
    void OnActorRemoved(SpaceActor& actor);
    void MarkDirty() { m_dirty = true; }
    // When dirty, or when the map was loaded again since the last build, whose node pointers are then stale.
    void RebuildIfNeeded();
    void RebuildNodes();
    void RebuildRibbons();
    void UpdateNodes(float dt, int32_t shipNode);
    void UpdateActors(float dt);
    void UpdateMarkers(float dt, int32_t shipNode);
    void DrawLines(QuadBatch& batch);
    void CollectEntries();

    AssetHandler& m_assets;
    SpaceWorld& m_world;
    GameSession& m_session;
    RigidCharacterFactory m_characters;
    std::unique_ptr<ParticleManager> m_particles;
    Letterbox m_letterbox;
    SpaceMapTextures m_textures;
    std::shared_ptr<Font> m_font;
    std::unique_ptr<ColorTextureOverlay> m_lineEffect;

    float m_time = 0.0f;
    int32_t m_shipNodeId = -1;
    bool m_dirty = true;
    uint32_t m_builtLoadCount = 0;
    bool m_reputationCapLogged = false;
    std::map<uint32_t, VisualSpaceActor> m_actorVisuals;
    std::vector<VisualSpaceMapNode> m_nodeVisuals;
    std::unordered_map<int32_t, size_t> m_nodeVisualIndex;
    // Each edge from its first node to an existing other end, in node then edge order, found once per
    // rebuild rather than looked up every frame.
    struct Ribbon
    {
        const SpaceMapNode* from = nullptr;
        const SpaceMapNode* to = nullptr;
    };
    std::vector<Ribbon> m_ribbons;
    SpaceMapDirectionMarkers m_markers;
    SpaceMapDrawList m_drawList;
    // Last, so that they are released first and no handler outlives what it reaches.
    std::vector<ConnectionHandle> m_connections;
};

} // namespace vek
