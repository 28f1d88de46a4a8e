#pragma once

#include "engine/foundation/containers/Event.h"
#include "game/space/navigation/SpaceNodeInteraction.h"

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace vek {

class AssetHandler;
class CameraPanController;
class ShipController;
class SpaceActorMover;
class SpaceMapRules;
class SpaceStatusUI;
class SpaceWorld;
struct SpaceMapNode;
struct UserInput;

// Runs the space map while it is shown: the camera (zoom, panning, following the ship, the tour), the jump
// between territories, what a node does when the ship acts on it, entering a territory and placing the
// ship. Owns the mover, the map rules and the ship controller. Main thread, except that the worker
// constructs it.
class SpaceSimulator final : public SpaceNodeInteraction
{
public:
    // Seconds of each half of a jump.
    static constexpr float kJumpHalf = 0.6f;
    // The player may leave the map while the view's centre is this close to the ship, map units.
    static constexpr float kLeaveDistance = 100.0f;
    // The zoom step of the held zoom actions, per frame.
    static constexpr float kZoomStep = 0.01f;

    // The map's own territory loads go through the asset handler.
    SpaceSimulator(AssetHandler& assets, SpaceWorld& world, SpaceStatusUI& status, int32_t screenIndex);
    SpaceSimulator(const SpaceSimulator&) = delete;
    SpaceSimulator& operator=(const SpaceSimulator&) = delete;
    ~SpaceSimulator() override;

    bool HandleInput(UserInput& input);
    // Seconds; nothing while the map is not shown.
    void Update(float dt);
    // At most once a frame; nothing during a tour.
    void InteractWithNode(const SpaceMapNode& node) override;

    // The node of that id, else the territory's start node. Throws CheckReleaseError when the constants'
    // "SpaceShip" names no space actor.
    void EnterTerritory(std::string_view territory, int32_t nodeId);
    // After a jump: the node of that name, else the territory's start node.
    void EnterTerritoryAtNode(std::string_view territory, std::string_view nodeName);
    // Settles the ship and the camera on the current map and derives its node states again.
    void Reset();
    void Refresh();
    // At rest on the campaign's current node, without a route; nothing when either is missing.
    void PutShipOnCurrentNode();

    ShipController& GetController() const { return *m_controller; }
    SpaceMapRules& GetRules() const { return *m_rules; }
    CameraPanController& GetPanController() const { return *m_panController; }
    // The node id of the exit being taken; -1 for none.
    int32_t GetPendingExitNode() const { return m_pendingExitNode; }
    float GetZoomMin() const { return m_zoomMin; }
    float GetZoomMax() const { return m_zoomMax; }

private:
    void SetTerritory(std::string_view territory);
    // Without a node (a map without nodes), no ship.
    void PlaceShip(const SpaceMapNode* node);
    // The territory's start node, else the first node, logged; null on a map without nodes.
    const SpaceMapNode* StartNode() const;
    void OnMapEntered();
    void LeaveMap();
    bool HandleCameraInput(UserInput& input);
    void UpdateJump(float dt);
    void StartPendingExit();
    void UpdateCamera(float dt);
    void OpenGate(SpaceMapNode& node);
    void RequestEncounter(const SpaceMapNode& node);
    void QueueCue(const char* cue);
    void AskNewGamePlus();

    AssetHandler& m_assets;
    SpaceWorld& m_world;
    SpaceStatusUI& m_status;
    std::unique_ptr<CameraPanController> m_panController;
    std::unique_ptr<SpaceActorMover> m_mover;
    std::unique_ptr<SpaceMapRules> m_rules;
    std::unique_ptr<ShipController> m_controller;
    bool m_interactionDone = false;
    int32_t m_screenIndex = 0;
    int32_t m_pendingExitNode = -1;
    float m_zoomMin = 1.0f;
    float m_zoomMax = 1.0f;
    // Last, so that no handler outlives what it reaches.
    std::vector<ConnectionHandle> m_connections;
};

} // namespace vek
