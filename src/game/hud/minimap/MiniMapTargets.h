#pragma once

namespace vek {

class RenderTarget;
class TileMap;

// The two large render targets hold the ship images of every minimap at once (the tactics screen's own map
// area and the minimap menu's map): a ship keeps one target for as long as any of them shows it, so no
// minimap paints another ship over the image a second one still draws. Main thread.
struct MiniMapTargetClaim
{
    // Null when both targets hold other ships, or outside the game's graphics.
    RenderTarget* target = nullptr;
    // The target did not hold this ship's image: it is to be painted.
    bool fresh = false;
};

// Each claim of a ship is released once.
MiniMapTargetClaim ClaimMiniMapTarget(const TileMap& ship);
void ReleaseMiniMapTarget(const TileMap& ship);

} // namespace vek
