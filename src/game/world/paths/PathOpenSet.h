#pragma once

#include <algorithm>
#include <functional>
#include <vector>

namespace vek {

struct GraphNode;

// The open set of a search: a binary min-heap of (estimate, node), smallest estimate first and the lower
// node address among equal estimates, which for one Graph is the row-major cell order. A node may stand in
// it more than once; the search skips the entries it has left behind.
class PathOpenSet
{
public:
    struct Entry
    {
        float estimate;
        GraphNode* node;
    };

    bool IsEmpty() const { return m_heap.empty(); }
    void Clear() { m_heap.clear(); }

    void Push(Entry entry)
    {
        m_heap.push_back(entry);
        std::push_heap(m_heap.begin(), m_heap.end(), ComesLater());
    }

    // Not on an empty set.
    GraphNode* PopFirst()
    {
        std::pop_heap(m_heap.begin(), m_heap.end(), ComesLater());
        GraphNode* first = m_heap.back().node;
        m_heap.pop_back();
        return first;
    }

private:
    struct ComesLater
    {
        bool operator()(const Entry& a, const Entry& b) const
        {
            if (a.estimate != b.estimate)
                return a.estimate > b.estimate;
            return std::less<const GraphNode*>()(b.node, a.node);
        }
    };

    std::vector<Entry> m_heap;
};

} // namespace vek
