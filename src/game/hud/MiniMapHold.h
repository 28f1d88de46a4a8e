#pragma once

namespace vek {

class World;

// What the HUD tells the minimap every drawn frame.
struct MiniMapHoldFlags
{
    // SetFaded.
    bool faded = false;
    // SetForcedCompact.
    bool compact = false;
};

// The HUD's state around the minimap that the world does not hold.
struct MiniMapHoldInputs
{
    bool onSecondScreen = false;
    bool talkShowing = false;
    // The loot, experience or summary menu is open.
    bool resultsOpen = false;
    bool inventoryOpen = false;
    bool buyOpen = false;
};

// The flags for this frame. latch: set while a ship docks (outside a bar), kept while sequences, talk or a
// freeze follow, cleared once none does; the HUD keeps it from frame to frame.
MiniMapHoldFlags ComputeMiniMapHold(bool& latch, const World& world, const MiniMapHoldInputs& inputs);

} // namespace vek
