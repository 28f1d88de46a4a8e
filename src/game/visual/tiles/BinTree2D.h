/*
 * Sorts items into a tree of rectangles so that a query can pass over whole regions. Insert walks
 * down from the root, creates a child only when a rectangle fits into it, and widens the bounds of
 * the node where the item ends up. Query visits the nodes whose space overlaps and takes a node's
 * items all together, so the result is coarse: some items may lie outside the query. Item
 * rectangles are not kept, and nothing can be removed.
 */
#pragma once

#include "engine/foundation/math/fpRect.h"
#include "game/visual/Culling.h"

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

namespace vek {

// Rectangles in nodes that halve their space along the longer side, so that a view query visits a few
// nodes only. An item stays in the deepest node whose space holds its rectangle whole.
template <class T> class BinTree2D
{
public:
    // minimumSize: no node is made narrower or lower than this.
    BinTree2D(const fpRect& root, float minimumSize)
        : m_empty(root.x + 10.0f * root.width, root.y + 10.0f * root.height, -19.0f * root.width,
                  -19.0f * root.height),
          m_minimumSize(minimumSize), m_root(root, m_empty)
    {
    }

    // A rectangle reaching beyond the root's space stays in the root node, and only queries that
    // overlap that space can find it.
    void Insert(const T& item, const fpRect& rect)
    {
        Node* node = &m_root;
        for (;;) {
            if (node->child0 && Contains(node->child0->rect, rect)) {
                node = node->child0.get();
                continue;
            }
            if (node->child1 && Contains(node->child1->rect, rect)) {
                node = node->child1.get();
                continue;
            }
            const auto [first, second] = Halves(node->rect);
            if (!node->child0 && Fits(first, rect)) {
                node->child0 = std::make_unique<Node>(first, m_empty);
                node = node->child0.get();
                continue;
            }
            if (!node->child1 && Fits(second, rect)) {
                node->child1 = std::make_unique<Node>(second, m_empty);
                node = node->child1.get();
                continue;
            }
            // Bounds cover the node's own items, not those of its children.
            node->bounds = UnionOf(node->bounds, rect);
            node->items.push_back(item);
            return;
        }
    }

    // Appends the items of every node whose space and bounds overlap the query strictly.
    void Query(const fpRect& query, std::vector<T>& out) const { QueryFrom(m_root, query, out); }

private:
    struct Node
    {
        Node(const fpRect& space, const fpRect& empty) : rect(space), bounds(empty) {}
        fpRect rect;
        fpRect bounds;
        std::unique_ptr<Node> child0;
        std::unique_ptr<Node> child1;
        std::vector<T> items;
    };

    static bool Contains(const fpRect& outer, const fpRect& inner)
    {
        return outer.x <= inner.x && outer.y <= inner.y && inner.x + inner.width <= outer.x + outer.width &&
               inner.y + inner.height <= outer.y + outer.height;
    }
    // A 400 by 200 node splits into two of 200 by 200; a square splits into an upper and a lower
    // half.
    static std::pair<fpRect, fpRect> Halves(const fpRect& r)
    {
        if (r.width > r.height) {
            const float half = r.width / 2.0f;
            return {fpRect(r.x, r.y, half, r.height), fpRect(r.x + half, r.y, half, r.height)};
        }
        const float half = r.height / 2.0f;
        return {fpRect(r.x, r.y, r.width, half), fpRect(r.x, r.y + half, r.width, half)};
    }
    bool Fits(const fpRect& half, const fpRect& rect) const
    {
        return half.width >= m_minimumSize && half.height >= m_minimumSize && Contains(half, rect);
    }
    static void QueryFrom(const Node& start, const fpRect& query, std::vector<T>& out)
    {
        const Node* node = &start;
        while (node && OverlapsStrictly(query, node->rect)) {
            if (OverlapsStrictly(query, node->bounds))
                out.insert(out.end(), node->items.begin(), node->items.end());
            // One child is visited by recursion, the other by the loop, whether or not this node's
            // own bounds were hit.
            if (node->child1)
                QueryFrom(*node->child1, query, out);
            node = node->child0.get();
        }
    }

    // Inside out, with its right edge left of its left edge: a root from 0 to 100 gives 1000 and
    // -900. It is declared before m_root, whose construction reads it.
    fpRect m_empty;
    float m_minimumSize;
    Node m_root;
};

} // namespace vek
