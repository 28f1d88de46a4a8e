#pragma once

#include "engine/foundation/math/iVector2.h"

#include <cstdint>
#include <vector>

namespace vek {

class TileMap;
struct GraphNode;
struct GraphEdge;

enum class GraphEdgeKind : int32_t
{
    Walk = 0,
    Ladder = 1,
    Slope = 2,
    Drop = 3,
    JumpUp = 4,
    Flying = 5,
};

namespace GraphEdgeFlag {
constexpr int32_t kAcrossMaps = 4;
constexpr int32_t kLadder = 32;
constexpr int32_t kFall = 64;
constexpr int32_t kAir = 128;

// The path-blocking bits an edge of that kind carries.
constexpr int32_t OfKind(GraphEdgeKind kind, bool acrossMaps)
{
    const int32_t own = kind == GraphEdgeKind::Ladder ? kLadder
                        : kind == GraphEdgeKind::Drop  ? kFall
                        : kind == GraphEdgeKind::Flying ? kAir
                                                        : 0;
    return own | (acrossMaps ? kAcrossMaps : 0);
}
} // namespace GraphEdgeFlag

// Bits of a node's kind that mark a standing place.
constexpr int32_t kGraphNodeStandingMask = 0x1C;

// One edge of a node's list: the owner and the index. The empty reference has no node.
struct PathNodeRef
{
    GraphNode* node = nullptr;
    uint32_t index = 0;

    bool IsEmpty() const { return node == nullptr; }
    const GraphEdge& Resolve() const;
};

struct GraphEdge
{
    GraphNode* from = nullptr;
    GraphNode* to = nullptr;
    GraphEdgeKind kind = GraphEdgeKind::Walk;
    int32_t flags = 0;
};

struct GraphNode
{
    std::vector<GraphEdge> edges;
    int32_t kindBits = 0;
    iVector2 localTile;
    iVector2 worldTile;
    int32_t roomIndex = 0;
    TileMap* owner = nullptr;
    int32_t blockingFlags = 0;
    int32_t freeHeight = 0;
    // A place on a ladder, or the floor at its foot.
    bool ladder = false;
    PathNodeRef predecessor;
    bool closed = false;
    float cost = 0.0f;
    float estimate = 0.0f;
    // The search that last wrote the four members above; a PathFinder treats them as cleared otherwise.
    uint64_t searchGeneration = 0;
};

// What the path search runs over.
class IGraphMap
{
public:
    IGraphMap() = default;
    IGraphMap(const IGraphMap&) = delete;
    IGraphMap& operator=(const IGraphMap&) = delete;
    virtual ~IGraphMap() = default;

    virtual GraphNode* GetNode(iVector2 tile) = 0;
    virtual void ResetSearch() = 0;
};

// The nodes of one tile map, one per foreground cell. Edges point into the array, so it is only ever
// replaced whole.
class Graph : public IGraphMap
{
public:
    explicit Graph(TileMap* owner = nullptr) : m_owner(owner) {}

    // A fresh array of width x height cleared nodes.
    void Init(int32_t width, int32_t height);

    // Map-local tiles; null outside the grid.
    GraphNode* GetNode(iVector2 tile) override;
    const GraphNode* GetNode(iVector2 tile) const;
    void ResetSearch() override;

    // The first standing node at or below the tile, looking down at most rowLimit rows (negative: to the
    // bottom). Without bit 0 of flags a node with a ladder leading down from it is passed over.
    GraphNode* FindStandingNode(iVector2 tile, int32_t flags, int32_t rowLimit);

    int32_t GetWidth() const { return m_width; }
    int32_t GetHeight() const { return m_height; }
    TileMap* GetOwner() const { return m_owner; }
    std::vector<GraphNode>& GetNodes() { return m_nodes; }

private:
    std::vector<GraphNode> m_nodes;
    int32_t m_width = 0;
    int32_t m_height = 0;
    TileMap* m_owner;
};

} // namespace vek
