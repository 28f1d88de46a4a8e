#pragma once

#include "engine/foundation/math/Random.h"
#include "game/battle/ships/TileMapSimulator.h"
#include "game/world/entities/Ladder.h"
#include "game/world/tilemap/TileMap.h"
#include "game/world/tilemap/WorldUnits.h"

#include "../../../support/BattleFixture.h"
#include "../../../support/GridTileMap.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace vek::test {

// A change to one cell word of a drawn ship before it is classified.
struct CellTweak
{
    iVector2 tile;
    uint32_t clear = 0;
    uint32_t set = 0;
};

// A ladder by the tile it stands on (just below its lowest rung) and its rungs.
struct LadderAt
{
    iVector2 foot;
    int32_t length = 0;
};

// Ships drawn as grids (TileGrid.h) joining a battle the way the ship setup adds them: the map, its
// ladders, then the classification of its nodes; edges come with Tiles().RebuildGraphs().
class WalkGraphFixture : public BattleFixture
{
protected:
    void SetUp() override
    {
        BattleFixture::SetUp();
        Build();
    }

    TileMapSimulator& Tiles() const { return simulator->GetTileMapSimulator(); }

    TileMap& AddShip(const std::vector<std::string>& rows, iVector2 originTile = {},
                     const std::vector<CellTweak>& tweaks = {}, const std::vector<LadderAt>& ladders = {})
    {
        auto owned = GridTileMap(rows);
        owned->Body.SetPosition(
            fpVector2(float(originTile.x * kTileWidth), float(originTile.y * kTileHeight)));
        TileMapLayer& layer = *owned->layers[0];
        for (const CellTweak& tweak : tweaks) {
            uint32_t& cell = layer.cells[size_t(tweak.tile.x + tweak.tile.y * layer.width)];
            cell = (cell & ~tweak.clear) | tweak.set;
        }
        world->AssignEntityId(*owned);
        TileMap& map = static_cast<TileMap&>(world->AddEntity(std::move(owned)));
        for (const LadderAt& at : ladders) {
            auto ladder = std::make_unique<Ladder>(Random::GetGlobal());
            ladder->Length = at.length;
            ladder->Body.SetPosition(ladder->TileToWorld(originTile + at.foot));
            world->AssignEntityId(*ladder);
            ladder->ParentMapId = int32_t(map.Id);
            world->AddEntity(std::move(ladder));
        }
        Tiles().BuildNoFlyZones(map);
        return map;
    }

    GraphNode& NodeAt(iVector2 worldTile) const
    {
        GraphNode* node = Tiles().GetNode(worldTile);
        if (!node)
            throw std::logic_error("no node at the tile");
        return *node;
    }

    // The first edge of that kind between the world tiles; null when there is none.
    const GraphEdge* EdgeOf(iVector2 from, iVector2 to, GraphEdgeKind kind) const
    {
        GraphNode& source = NodeAt(from);
        for (const GraphEdge& edge : source.edges)
            if (edge.to == Tiles().GetNode(to) && edge.kind == kind)
                return &edge;
        return nullptr;
    }
};

} // namespace vek::test
