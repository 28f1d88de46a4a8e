/*
 * Turns the grid into polylines in two passes. The first visits the cells row by row, records the
 * exposed sides and diagonals of those with fill 1 and joins collinear neighbours into longer
 * edges; the second walks from edge to edge and writes out the corner points. Both rely on a
 * per-cell table of edge numbers, which lets the walk look only at cells near an edge instead of
 * at the whole list. The edges must all be collected before the walk starts, because it marks them
 * used and keeps references into their list.
 */
#include "game/world/tilemap/GridOutline.h"

#include "engine/foundation/math/Angle.h"
#include "engine/foundation/math/iVector2.h"

#include <array>
#include <cmath>
#include <cstddef>
#include <deque>

namespace vek {
namespace {

constexpr int kEdgeTypes = 8;
constexpr float kEpsilon = 1e-5f;

// Per edge type: 0 left, 1 top, 2 right, 3 bottom, then the four diagonals. Corners are in cells from the
// cell's top left; every edge already runs clockwise around its solid side.
struct EdgeType
{
    iVector2 from;
    iVector2 to;
    iVector2 outward;
    // The owner cell of an edge at its start, and at its other end, from the corner.
    iVector2 ownerAtStart;
    iVector2 ownerOtherwise;
    // The cells the valid-turn rule looks at, from the owner cell.
    iVector2 d1;
    iVector2 d2;
};

// Row 1, the top side, runs from corner (0, 0) to (1, 0) and faces (0, -1), up on screen because y
// grows downwards. The order of the rows must match the bits of TypesOfShape, the cases of
// HidesSide and the neighbour list in CollectEdges.
constexpr EdgeType kTypes[kEdgeTypes] = {
    {{0, 1}, {0, 0}, {-1, 0}, {0, -1}, {0, 0}, {-1, -1}, {0, -1}},
    {{0, 0}, {1, 0}, {0, -1}, {0, 0}, {-1, 0}, {1, -1}, {1, 0}},
    {{1, 0}, {1, 1}, {1, 0}, {-1, 0}, {-1, -1}, {1, 1}, {0, 1}},
    {{1, 1}, {0, 1}, {0, 1}, {-1, -1}, {0, -1}, {-1, 1}, {-1, 0}},
    {{0, 1}, {1, 0}, {-1, -1}, {0, -1}, {-1, 0}, {1, -1}, {0, -1}},
    {{0, 0}, {1, 1}, {1, -1}, {0, 0}, {-1, -1}, {1, 1}, {1, 0}},
    {{1, 0}, {0, 1}, {1, 1}, {-1, 0}, {0, -1}, {-1, 1}, {0, 1}},
    {{1, 1}, {0, 0}, {-1, 1}, {-1, -1}, {0, 0}, {-1, -1}, {-1, 0}},
};

bool IsDiagonal(int type)
{
    return type >= 4;
}

// The edge types an outlined cell of that shape has, as bits; 0 for shapes that are not outlined.
unsigned TypesOfShape(uint16_t cell)
{
    // Bit n stands for row n of kTypes. For 0x100, 0b00011100 sets bits 2, 3 and 4: the right
    // side, the bottom side and the diagonal facing the upper left.
    switch (cell & 0xf00) {
    case 0x000:
        return 0b00001111;
    case 0x100:
        return 0b00011100;
    case 0x300:
        return 0b00101001;
    case 0x500:
        return 0b10000110;
    case 0x700:
        return 0b01000011;
    default:
        return 0;
    }
}

// Whether the neighbour across an axis side covers it, so that the side is no outline.
bool HidesSide(int type, uint16_t neighbour)
{
    if ((neighbour & 0xf00) == 0)
        return (neighbour & 0xff) != 0;
    // The mask folds the two triangles that are solid along the shared side into one value. For
    // the left side these are 0x100 and 0x500, and both give 0x100 under 0xb00.
    switch (type) {
    case 0:
        return (neighbour & 0xb00) == 0x100;
    case 1:
        return (neighbour & 0xd00) == 0x100;
    case 2:
        return (neighbour & 0xb00) == 0x300;
    default:
        return (neighbour & 0xd00) == 0x500;
    }
}

fpVector2 UnitNormal(int type)
{
    const fpVector2 n(kTypes[type].outward);
    return n / n.Length();
}

int Round(float v)
{
    return int(v > 0.0f ? std::floor(v + 0.5f) : std::ceil(v - 0.5f));
}

// Where the next edge is looked for around each owner cell of an edge: along the normal, then turned.
struct CandidateOffsets
{
    std::array<iVector2, 7> offsets;
    int count;
};

const std::array<CandidateOffsets, kEdgeTypes>& OffsetsByType()
{
    static const std::array<CandidateOffsets, kEdgeTypes> table = [] {
        std::array<CandidateOffsets, kEdgeTypes> result{};
        for (int type = 0; type < kEdgeTypes; ++type) {
            const fpVector2 n = UnitNormal(type);
            // The order decides which cell is tried first. For the top side, normal (0, -1), the
            // offsets come out as (0, -1), (1, 0), (-1, 0), (-1, -1) and (1, -1); diagonal edges
            // also try the two backward turns.
            const float turns[] = {0.0f, kPi / 2, -kPi / 2, -kPi / 4, kPi / 4, 3 * kPi / 4, -3 * kPi / 4};
            CandidateOffsets& entry = result[size_t(type)];
            entry.count = IsDiagonal(type) ? 7 : 5;
            for (int i = 0; i < entry.count; ++i) {
                const float c = std::cos(turns[i]);
                const float s = std::sin(turns[i]);
                const fpVector2 v = i == 0 ? n : fpVector2(c * n.x - s * n.y, s * n.x + c * n.y);
                entry.offsets[size_t(i)] = iVector2(Round(v.x), Round(v.y));
            }
        }
        return result;
    }();
    return table;
}

struct OutlineEdge
{
    iVector2 start;
    iVector2 end;
    int type;
    bool remaining;
};

class Tracer
{
public:
    // m_visited takes its size from m_cellEntry, so m_cellEntry has to stay declared before it.
    // The grid is held by reference and must outlive the tracer.
    explicit Tracer(const OutlineGrid& grid)
        : m_grid(grid), m_cellEntry(size_t(grid.width) * size_t(grid.height), -1),
          m_visited(m_cellEntry.size(), 0)
    {
    }

    void CollectEdges();
    void Chain(std::vector<std::vector<fpVector2>>& out);

private:
    using CellEdges = std::array<int32_t, kEdgeTypes>;

    bool Contains(iVector2 c) const
    {
        return c.x >= 0 && c.y >= 0 && c.x < m_grid.width && c.y < m_grid.height;
    }
    size_t IndexOf(iVector2 c) const { return size_t(c.x) + size_t(c.y) * size_t(m_grid.width); }
    uint16_t CellAt(iVector2 c) const { return Contains(c) ? m_grid.cells[IndexOf(c)] : m_grid.outsideCell; }
    int Fill(iVector2 c) const { return CellAt(c) & 0xff; }
    // The edge of that type recorded by the cell, or -1.
    int32_t EdgeOfCell(iVector2 c, int type) const
    {
        if (!Contains(c) || m_cellEntry[IndexOf(c)] < 0)
            return -1;
        return m_entries[size_t(m_cellEntry[IndexOf(c)])][size_t(type)];
    }

    int32_t AddOrMerge(iVector2 cell, int type);
    iVector2 Owner(const OutlineEdge& edge, iVector2 corner) const;
    bool IsValidTurn(const OutlineEdge& a, const OutlineEdge& b) const;
    int32_t FindNext(const OutlineEdge& edge, bool forward);
    fpVector2 Scaled(iVector2 corner) const
    {
        return {float(corner.x) * m_grid.cellWidth, float(corner.y) * m_grid.cellHeight};
    }

    const OutlineGrid& m_grid;
    std::vector<OutlineEdge> m_edges;
    std::vector<int32_t> m_cellEntry;
    std::vector<CellEdges> m_entries;
    std::vector<uint32_t> m_visited;
    // Stamp of the current FindNext call; a cell whose m_visited equals it was already tried,
    // which saves clearing the array for each call.
    uint32_t m_search = 0;
};

// Collinear edges of one type join: the one that starts where this one ends, or ends where it starts,
// can only be recorded by the cells just ahead of and behind this one along the edge.
int32_t Tracer::AddOrMerge(iVector2 cell, int type)
{
    const EdgeType& shape = kTypes[type];
    const iVector2 start = cell + shape.from;
    const iVector2 end = cell + shape.to;
    const iVector2 along = shape.to - shape.from;
    int32_t ahead = EdgeOfCell(cell + along, type);
    int32_t behind = EdgeOfCell(cell - along, type);
    if (ahead >= 0 && m_edges[size_t(ahead)].start != end)
        ahead = -1;
    if (behind >= 0 && m_edges[size_t(behind)].end != start)
        behind = -1;
    if (ahead >= 0 && (behind < 0 || ahead < behind)) {
        m_edges[size_t(ahead)].start = start;
        return ahead;
    }
    if (behind >= 0) {
        // With full cells at x 2 and 3 in row 0, the second extends the first's top edge from (2,
        // 0)-(3, 0) to (2, 0)-(4, 0), and both cells record the same edge number.
        m_edges[size_t(behind)].end = end;
        return behind;
    }
    m_edges.push_back({start, end, type, true});
    return int32_t(m_edges.size() - 1);
}

void Tracer::CollectEdges()
{
    const iVector2 across[4] = {{-1, 0}, {0, -1}, {1, 0}, {0, 1}};
    for (int32_t y = 0; y < m_grid.height; ++y) {
        for (int32_t x = 0; x < m_grid.width; ++x) {
            const iVector2 cell(x, y);
            const uint16_t value = m_grid.cells[IndexOf(cell)];
            if ((value & 0xff) != 1)
                continue;
            CellEdges slots;
            slots.fill(-1);
            bool any = false;
            const unsigned types = TypesOfShape(value);
            for (int type = 0; type < kEdgeTypes; ++type) {
                if ((types & (1u << type)) == 0)
                    continue;
                // At the border CellAt gives outsideCell, so a full shape with a fill other than 0
                // there drops the border side and leaves the contour open.
                if (!IsDiagonal(type) && HidesSide(type, CellAt(cell + across[type])))
                    continue;
                slots[size_t(type)] = AddOrMerge(cell, type);
                any = true;
            }
            // Cells without edges are never candidates, so they need no entry.
            if (any) {
                m_cellEntry[IndexOf(cell)] = int32_t(m_entries.size());
                m_entries.push_back(slots);
            }
        }
    }
}

// An edge joined from several cells has a different owner at each end: a top edge from (2, 2) to
// (5, 2) belongs to cell (2, 2) at its start and to (4, 2) at its other end.
iVector2 Tracer::Owner(const OutlineEdge& edge, iVector2 corner) const
{
    const EdgeType& shape = kTypes[edge.type];
    return corner + (corner == edge.start ? shape.ownerAtStart : shape.ownerOtherwise);
}

// Here a comes before b along the contour, so the backward search passes its arguments swapped.
bool Tracer::IsValidTurn(const OutlineEdge& a, const OutlineEdge& b) const
{
    const iVector2 vertex = b.start == a.start || b.end == a.start ? a.start : a.end;
    const iVector2 owner = Owner(a, vertex);
    const fpVector2 na = UnitNormal(a.type);
    const fpVector2 nb = UnitNormal(b.type);
    if (std::fabs(na.x * nb.x + na.y * nb.y + 1.0f) < kEpsilon)
        return false;
    const float turn = SignedAngleBetween(na, nb);
    // Only turns of -45, -90 and -135 degrees depend on the cells around the corner; any other is
    // accepted.
    const auto near = [turn](float angle) { return std::fabs(turn - angle) < kEpsilon; };
    if (!near(-kPi / 4) && !near(-kPi / 2) && !near(-3 * kPi / 4))
        return true;
    // For a top edge of cell (2, 2) ending at corner (3, 2), d1 is cell (3, 1) and d2 is (3, 2).
    // d1 must be empty for each restricted turn; d2 matters as well when a is diagonal or the turn
    // is -135 degrees.
    if (Fill(owner + kTypes[a.type].d1) != 0)
        return false;
    if (!IsDiagonal(a.type) && !near(-3 * kPi / 4))
        return true;
    return Fill(owner + kTypes[a.type].d2) == 0;
}

int32_t Tracer::FindNext(const OutlineEdge& edge, bool forward)
{
    ++m_search;
    const auto search = [&](iVector2 cell) -> int32_t {
        if (!Contains(cell) || m_visited[IndexOf(cell)] == m_search)
            return -1;
        m_visited[IndexOf(cell)] = m_search;
        if (m_cellEntry[IndexOf(cell)] < 0)
            return -1;
        for (int32_t number : m_entries[size_t(m_cellEntry[IndexOf(cell)])]) {
            if (number < 0 || !m_edges[size_t(number)].remaining)
                continue;
            const OutlineEdge& other = m_edges[size_t(number)];
            if (forward ? other.start == edge.end && IsValidTurn(edge, other)
                        : other.end == edge.start && IsValidTurn(other, edge))
                return number;
        }
        return -1;
    };
    // The cell owning the start goes first, so a valid edge recorded by it wins over one of a
    // neighbour.
    const iVector2 first = Owner(edge, edge.start);
    if (const int32_t found = search(first); found >= 0)
        return found;
    const iVector2 last = Owner(edge, edge.end);
    const CandidateOffsets& around = OffsetsByType()[size_t(edge.type)];
    // A joined edge can span several owner cells, so the surroundings of each cell in the box
    // between the two owners are tried.
    for (int32_t y = std::min(first.y, last.y); y <= std::max(first.y, last.y); ++y) {
        for (int32_t x = std::min(first.x, last.x); x <= std::max(first.x, last.x); ++x) {
            for (int i = 0; i < around.count; ++i) {
                if (const int32_t found = search(iVector2(x, y) + around.offsets[size_t(i)]); found >= 0)
                    return found;
            }
        }
    }
    return -1;
}

// Walks forward from a seed edge until no valid successor is left, then goes back to the seed and
// extends the contour at its front. In a closed outline the last edge's end is the seed's start,
// which gives the repeated point.
void Tracer::Chain(std::vector<std::vector<fpVector2>>& out)
{
    std::deque<fpVector2> contour;
    const auto close = [&] {
        if (!contour.empty())
            out.emplace_back(contour.begin(), contour.end());
        contour.clear();
    };
    // Edges never become remaining again, so this index only moves up and the search for seeds is
    // linear over the whole call.
    size_t lowestLeft = 0;
    int32_t pending = -1;
    int32_t firstOfContour = -1;
    bool forward = true;
    for (;;) {
        if (pending < 0) {
            while (lowestLeft < m_edges.size() && !m_edges[lowestLeft].remaining)
                ++lowestLeft;
            if (lowestLeft == m_edges.size())
                break;
            close();
            pending = int32_t(lowestLeft);
            firstOfContour = pending;
            forward = true;
        }
        OutlineEdge& edge = m_edges[size_t(pending)];
        edge.remaining = false;
        pending = FindNext(edge, forward);
        // Going backward, an edge adds only its start, since its end is already the contour's
        // front point.
        if (!forward) {
            contour.push_front(Scaled(edge.start));
            continue;
        }
        contour.push_back(Scaled(edge.start));
        if (pending < 0) {
            contour.push_back(Scaled(edge.end));
            forward = false;
            pending = FindNext(m_edges[size_t(firstOfContour)], false);
        }
    }
    close();
}

} // namespace

void TraceGridOutline(const OutlineGrid& grid, std::vector<std::vector<fpVector2>>& out)
{
    if (grid.width <= 0 || grid.height <= 0 || grid.cells.size() < size_t(grid.width) * size_t(grid.height))
        return;
    Tracer tracer(grid);
    tracer.CollectEdges();
    tracer.Chain(out);
}

} // namespace vek
