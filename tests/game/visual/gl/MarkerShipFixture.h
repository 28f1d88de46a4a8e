#pragma once

#include "game/definitions/objects/GameObjectDefinition.h"
#include "game/world/tilemap/TileCell.h"
#include "game/world/tilemap/TileMap.h"

#include "../../../support/GridTileMap.h"
#include "LitFrameFixture.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace vek::test {

// The markers' frames: in combat on the player's turn, over a ship six tiles wide that fills the frame,
// every cell explored and its bottom row floor, with crates standing on it.
class MarkerShipFixture : public LitFrameFixture
{
protected:
    MarkerShipFixture(int width, int height) : LitFrameFixture(width, height) {}

    // The ship of that many rows, and a renderer made before it, so that it meets the ship as it joins.
    void AddShip(int rows)
    {
        session->SetGameState(GameState::Combat);
        world->TurnFactions = {world->PlayerFaction};
        RecreateVisualizer();
        std::vector<std::string> grid(static_cast<size_t>(rows - 1), "......");
        grid.push_back("______");
        auto map = GridTileMap(grid);
        for (uint32_t& cell : map->layers[0]->cells)
            cell |= TileCell::kHoleOrNoFog;
        map->Body.BoxSize = fpVector2(6.0f * 120.0f, float(rows) * 60.0f);
        world->AssignEntityId(*map);
        ship = &static_cast<TileMap&>(world->AddEntity(std::move(map)));
        world->TileMapBuilt.Emit(*ship);
    }

    // A crate of 10 hit points with its 60 x 60 box standing on the position.
    GameObject& AddCrate(const fpVector2& position, int32_t hitPoints = 10)
    {
        auto definition = std::make_shared<GameObjectDefinition>();
        definition->hitPoints = 10;
        auto made = std::make_unique<GameObject>(GameObject::kPlain, definition, Random::GetGlobal());
        made->Body.SetPosition(position);
        made->Body.BoxOrigin = fpVector2(-30.0f, -60.0f);
        made->Body.BoxSize = fpVector2(60.0f, 60.0f);
        made->HitPoints = hitPoints;
        world->AssignEntityId(*made);
        return static_cast<GameObject&>(world->AddEntity(std::move(made)));
    }

    // Pixels of the rectangle within the tolerance of the colour (alpha not compared).
    static int CountPixels(const RgbaImage& frame, int x0, int y0, int x1, int y1, const uint8_t (&rgb)[3],
                           int tolerance)
    {
        int count = 0;
        for (int y = std::max(y0, 0); y < std::min(y1, frame.size.y); ++y)
            for (int x = std::max(x0, 0); x < std::min(x1, frame.size.x); ++x) {
                const uint8_t* p = frame.At(x, y);
                if (std::abs(p[0] - rgb[0]) <= tolerance && std::abs(p[1] - rgb[1]) <= tolerance &&
                    std::abs(p[2] - rgb[2]) <= tolerance)
                    ++count;
            }
        return count;
    }

    TileMap* ship = nullptr;
};

} // namespace vek::test
