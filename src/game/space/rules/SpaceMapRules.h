#pragma once

#include "engine/foundation/containers/Event.h"
#include "engine/foundation/math/fpVector2.h"

#include <string_view>

namespace vek {

class AchievementProgress;
class AssetHandler;
class SpaceMapMarks;
class SpaceWorld;
struct SpaceMapNode;
struct UserInput;

// Derives the current territory's node states from the campaign record: the encounters after quest
// replacements, the quest locks, the reputation earned in the territory and the gates it opens, the quest
// pointers and the camera's bounds. It also loads the territory's map. Main thread.
class SpaceMapRules
{
public:
    // Margins of the camera bounds around the nodes, map units.
    static constexpr float kBoundsMarginX = 1440.0f;
    static constexpr float kBoundsMarginY = 960.0f;

    // Refreshes the reputation, achievements included, whenever the session reports a rise.
    SpaceMapRules(AssetHandler& assets, SpaceWorld& world, SpaceMapMarks& marks,
                  AchievementProgress& achievements);
    SpaceMapRules(const SpaceMapRules&) = delete;
    SpaceMapRules& operator=(const SpaceMapRules&) = delete;

    // Once per frame: the quest pointers, unless a jump is leaving the territory.
    void Update();
    // The rules take no input.
    bool HandleInput(UserInput&) { return false; }

    // Loads the map of the campaign's territory, then the bounds. A territory no definition has is logged
    // and leaves the map empty. Throws AssetLoadError when the map's files cannot be read.
    void LoadTerritoryMap();
    // The nodes' extent with the origin always inside, plus the margins.
    void ComputeBounds();
    // Each node's encounter after quest replacements, and whether its quests lock it.
    void UpdateNodeQuests();
    // Sums the boarding locations' earned and maximum reputation; with revealGates, stores them in the
    // session and queues a camera stop at every revealed gate the rise opened; reopens the gates the
    // campaign opened before.
    void UpdateReputation(bool applyAchievements, bool revealGates);
    // Shows the pointers of the available quests and presents each new one once.
    void UpdateQuestMarkers();
    // Hides every node until the next flood.
    void ClearReachability();

    // The first node, in list order, of that name, or whose encounter has that name or shared location.
    const SpaceMapNode* FindNodeForEncounter(std::string_view name) const;
    // The unit vector towards the other end of the node's first edge; (0, 0) when there is none on the map.
    fpVector2 GetExitDirection(const SpaceMapNode& node) const;

private:
    // Queues a stop of the camera tour; the first stop of a tour is the ship's own position, visited last.
    void AddCameraStop(const fpVector2& position);

    AssetHandler& m_assets;
    SpaceWorld& m_world;
    SpaceMapMarks& m_marks;
    AchievementProgress& m_achievements;
    ConnectionHandle m_reputationConnection;
};

} // namespace vek
