/*
 * Walks the path graph outward from the cursor's node to find the next tile in a step direction.
 * The start node's links are queued first, and each is judged by direction, by whether it covers
 * fresh ground and by score. A blocked tile is not taken; the links behind it join the queue
 * instead, which is how the cursor jumps over it. The score and result belong to the caller and
 * stay unchanged when nothing is taken.
 */
#include "game/session/camera/CursorGraphSearch.h"

#include "game/definitions/objects/PathBlockFlags.h"
#include "game/session/camera/CursorCandidateScan.h"
#include "game/world/paths/Graph.h"
#include "game/world/paths/PathTree.h"

#include <algorithm>
#include <vector>

namespace vek {
namespace {

constexpr size_t kMaxStartLinks = 50;
constexpr size_t kQueueLimit = 51;

// The result is compared for equality with the direction's components, so those must be exactly
// -1, 0 or 1.
float Sign(int32_t value)
{
    return value > 0 ? 1.0f : value < 0 ? -1.0f : 0.0f;
}

// The extra rules for the links out of the cursor's own node.
bool SkipsFirstLink(const GraphEdge& link, iVector2 step, const CursorGraphStep& search)
{
    const fpVector2 d = search.direction;
    if (link.kind == GraphEdgeKind::Flying && !search.mayFly)
        return true;
    // A vertical step may not start along level or sloping ground, and by the next test a
    // horizontal one may not start on a ladder.
    if (d.x == 0.0f && d.y != 0.0f && (link.kind == GraphEdgeKind::Walk || link.kind == GraphEdgeKind::Slope))
        return true;
    if (d.y == 0.0f && d.x != 0.0f && link.kind == GraphEdgeKind::Ladder)
        return true;
    // The link must gain ground in the step direction; a sideways link gives 0 and is skipped.
    return Dot(fpVector2(float(step.x), float(step.y)), d) <= 0.0f;
}

class GraphWalk
{
public:
    GraphWalk(const CursorGraphStep& search, const GraphNode& start) : m_search(search), m_start(start) {}

    bool Run(float& bestScore, iVector2& result)
    {
        if (m_start.edges.empty() || m_start.edges.size() > kMaxStartLinks)
            return false;
        for (const GraphEdge& link : m_start.edges)
            m_queue.push_back(&link);
        bool found = false;
        // The queue can grow during the loop, so it is walked by index and its size is read again
        // each time. From a node with 50 links, a single link added behind a blocked tile reaches
        // the limit and ends the walk.
        for (size_t i = 0; i < m_queue.size() && m_queue.size() < kQueueLimit; ++i)
            found |= Examine(*m_queue[i], bestScore, result);
        return found;
    }

private:
    bool IsMarked(iVector2 tile) const
    {
        return std::find(m_marked.begin(), m_marked.end(), tile) != m_marked.end();
    }

    // Whether the link only comes back over ground already walked.
    bool IsRevisit(const GraphEdge& link, bool targetInTree, const PathTreeEntry& targetEntry) const
    {
        const fpVector2 d = m_search.direction;
        // In a vertical step, a target that is not on the wanted side of the start row counts as
        // old ground. Stepping down (d.y = 1) to a tile on the start row gives sign 0, which is
        // not 1.
        if (d.y != 0.0f && Sign(link.to->worldTile.y - m_start.worldTile.y) != d.y)
            return true;
        const bool dropOrJump = link.kind == GraphEdgeKind::Drop || link.kind == GraphEdgeKind::JumpUp;
        if (dropOrJump && !IsMarked(link.from->worldTile) && targetInTree) {
            // A drop or jump counts as fresh unless the tree reached its two ends by other ways.
            PathTreeEntry sourceEntry;
            return m_search.tree.GetPathToNode(link.from, sourceEntry) &&
                   targetEntry.predecessor.node != link.from && sourceEntry.predecessor.node != link.to;
        }
        // Tiles are marked by Examine when a link counts as a revisit, so links leading on from
        // there are revisits too.
        return IsMarked(link.from->worldTile);
    }

    bool Examine(const GraphEdge& link, float& bestScore, iVector2& result)
    {
        const fpVector2 d = m_search.direction;
        const iVector2 step = link.to->worldTile - link.from->worldTile;
        // A horizontal step needs every link to advance that way, including those queued later. A
        // vertical step leaves the column free here.
        if ((d.x != 0.0f && d.x != Sign(step.x)) ||
            (link.flags & (kPathBlockDoorClosed | kPathBlockDoorLocked)) != 0)
            return false;
        if (link.from == &m_start && SkipsFirstLink(link, step, m_search))
            return false;
        PathTreeEntry targetEntry;
        const bool targetInTree = m_search.tree.GetPathToNode(link.to, targetEntry);
        const bool revisit = IsRevisit(link, targetInTree, targetEntry);
        if (revisit) {
            // Once a fresh tile has been taken, revisits can no longer replace it.
            if (m_freshTaken)
                return false;
            if (!IsMarked(link.to->worldTile))
                m_marked.push_back(link.to->worldTile);
        }
        const iVector2 tile = link.to->worldTile;
        const float score = ScoreCursorCandidate(tile - m_search.cursor, d);
        // The flags are equal here only when both are false, so the first fresh link is taken
        // whatever its score, even over a better scoring revisit. After that, and for revisits,
        // the score must improve.
        if ((revisit == m_freshTaken || score < bestScore) && m_search.tree.IsReachable(tile)) {
            // The entry is filled only if the target is in the tree, so that is tested before the
            // entry is used.
            const bool passOver = targetInTree && m_search.skipBlocked && tile != m_search.actorTile &&
                                  IsBlockedForCursor(targetEntry);
            if (passOver) {
                QueueLinksPast(link);
                return false;
            }
            bestScore = score;
            result = tile;
            // A revisit leaves this false, so a fresh link further along the queue can still
            // override it.
            m_freshTaken = !revisit;
            return true;
        }
        return false;
    }

    void QueueLinksPast(const GraphEdge& link)
    {
        for (const GraphEdge& next : link.to->edges) {
            // A link straight back to where this one came from would undo the step.
            if (next.to->worldTile == link.from->worldTile)
                continue;
            if (next.kind == GraphEdgeKind::Flying && !m_search.mayFly)
                continue;
            // One link per target node is enough, and this keeps blocked nodes that link to each
            // other from being queued again and again.
            const bool queued = std::any_of(m_queue.begin(), m_queue.end(),
                                            [&](const GraphEdge* other) { return other->to == next.to; });
            if (!queued)
                m_queue.push_back(&next);
        }
    }

    const CursorGraphStep& m_search;
    const GraphNode& m_start;
    std::vector<const GraphEdge*> m_queue;
    std::vector<iVector2> m_marked;
    bool m_freshTaken = false;
};

} // namespace

bool IsBlockedForCursor(const PathTreeEntry& entry)
{
    return entry.node && (entry.node->blockingFlags & kPathBlockDoorLocked) != 0;
}

bool SearchCursorGraph(const CursorGraphStep& step, const GraphNode& start, float& bestScore,
                       iVector2& result)
{
    // The walk is a temporary, so its queue, marks and fresh flag start empty for each search.
    return GraphWalk(step, start).Run(bestScore, result);
}

} // namespace vek
