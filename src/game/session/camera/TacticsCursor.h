#pragma once

#include "engine/foundation/math/fpVector2.h"
#include "engine/foundation/math/iRect.h"
#include "engine/foundation/math/iVector2.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace vek {

class Actor;
class MenuDefinition;
class World;
struct GraphNode;
struct UserInput;

// The keyboard, gamepad and mouse cursor over the battle's tiles with which the player picks the selected
// crew member's walk target. Its owner activates it every frame it wants it; a direction step picks the
// best reachable tile that way along the ship's path graph. Tiles are world tiles, positions pixels.
// Main thread only.
class TacticsCursor
{
public:
    // Bits of the mode given at activation.
    enum ModeFlagType : uint32_t
    {
        kIgnorePointer = 1,
        // A step moves exactly one tile.
        kFreeSteps = 2,
        // Steps go to the reachable tiles as well as to the owner's; without it only to the owner's.
        kReachableTiles = 4,
        // Steps pass over tiles whose node is locked, the actor's own excepted.
        kSkipBlockedTiles = 8,
        // Kept for the owner.
        kOwnerFlag = 16,
        kDirectionBiased = 32,
    };
    // Rows looked at around a target (FindStandNode, GetTargetTile).
    static constexpr int32_t kSearchDepth = 4;
    static constexpr int32_t kStepLimit = 1;

    // The menu's "TapToConfirmMove" is read; null leaves it off.
    explicit TacticsCursor(World& world, const MenuDefinition* menu = DefaultMenu());
    TacticsCursor(const TacticsCursor&) = delete;
    TacticsCursor& operator=(const TacticsCursor&) = delete;

    // Arms the cursor for this frame's input; a newly active cursor jumps onto the selected crew member
    // once per change of that actor.
    void Activate(uint32_t modeFlags);
    void Deactivate();
    // A new frame: nothing has moved the cursor in it yet.
    void Update(float /*dt*/) { m_moved = false; }
    // A frame's input without Activate before it deactivates the cursor. Always false.
    bool HandleInput(UserInput& input);
    // The walk path, or the tiles allowed without kReachableTiles.
    void SetPath(std::vector<iVector2> tiles) { m_path = std::move(tiles); }

    // The column above the cursor's stand node that a target covers, or the cursor tile alone.
    iRect GetTargetTile() const;
    // The standing node at the tile or up to the step limit above it, else the first one below it within
    // the search depth; null without a ship there. Nodes blocked by the mask end the upward look.
    GraphNode* FindStandNode(iVector2 tile, int32_t mask) const;

    World& GetWorld() const { return m_world; }
    iVector2 GetTile() const { return m_tile; }
    iVector2 GetLastTile() const { return m_lastTile; }
    fpVector2 GetPosition() const { return m_position; }
    bool IsActive() const { return m_active; }
    // The pointer tapped in the last input that moved the cursor by mouse.
    bool WasClicked() const { return m_clicked; }
    void ClearClicked() { m_clicked = false; }
    // An owner that picks by pointer itself (the target list) reports the press of this frame.
    void MarkClicked() { m_clicked = true; }
    // Puts the cursor on the middle of the tile; the camera is left alone.
    void PlaceOn(iVector2 tile);
    // The owner's walk may start from the cursor's tile; the same flag as the world's MoveConfirmReady,
    // which the HUD reads.
    bool IsConfirmReady() const;
    void SetConfirmReady(bool ready);
    // A tap must confirm the pending tile before the walk starts.
    bool NeedsConfirmation() const { return m_needsConfirmation; }
    void SetNeedsConfirmation(bool needs) { m_needsConfirmation = needs; }
    iVector2 GetPendingTile() const { return m_pendingTile; }
    void SetPendingTile(iVector2 tile) { m_pendingTile = tile; }
    // Placed by a step or the pointer since the last Update.
    bool HasMoved() const { return m_moved; }
    bool IsMouseMode() const { return m_mouseMode; }
    bool HasFreeSteps() const { return m_freeSteps; }
    bool HasOwnerFlag() const { return m_ownerFlag; }

private:
    static const MenuDefinition* DefaultMenu();

    void FollowPointer(const UserInput& input);
    void Step(iVector2 direction, bool repeat);
    iVector2 SearchInDirection(fpVector2 direction, bool repeat);

    World& m_world;
    const MenuDefinition* m_menu;
    iVector2 m_lastTile;
    iVector2 m_tile;
    fpVector2 m_position;
    bool m_clicked = false;
    bool m_freeSteps = false;
    bool m_ownerFlag = false;
    bool m_moved = false;
    uint32_t m_actorId = 0;
    bool m_mouseMode = false;
    uint32_t m_modeFlags = 0;
    bool m_active = false;
    bool m_inputArmed = false;
    bool m_ownerTilesOnly = true;
    std::vector<iVector2> m_path;
    bool m_needsConfirmation = false;
    iVector2 m_pendingTile{-1, -1};
};

} // namespace vek
