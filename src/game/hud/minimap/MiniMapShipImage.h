#pragma once

#include "engine/graphics/textures/Texture.h"
#include "game/hud/minimap/MiniMapCells.h"

#include <array>
#include <functional>
#include <vector>

namespace vek {

class GameObject;
class QuadBatch;
class RenderTarget;
class TileMap;

using MiniMapCellTextures = std::array<Texture, MiniMapCells::kLookCount>;

// An icon painted into its ship's image, bottom centre on the object's position.
struct MiniMapStaticIcon
{
    const GameObject* object = nullptr;
    Texture texture;
};

// Paints the ship's foreground layer into the target, one unit square per cell at cellSize texels, then
// the static icons standing on it that hidden tells apart. The batch's camera is changed and left so.
void PaintShipImage(const TileMap& map, RenderTarget& target, const MiniMapCells::CellSize& cellSize,
                    const MiniMapCellTextures& looks, const std::vector<MiniMapStaticIcon>& icons,
                    const std::function<bool(const GameObject&)>& hidden, QuadBatch& batch);

} // namespace vek
