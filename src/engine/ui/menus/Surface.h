#pragma once

#include <memory>
#include <vector>

namespace vek {

// A node of a tree of T, always owned by a shared pointer. Children are owned in draw order; the parent
// is a plain pointer, null for a root.
template <class T> class Surface : public std::enable_shared_from_this<T>
{
public:
    virtual ~Surface() = default;

    virtual void OnParentChanged() {}

    const std::vector<std::shared_ptr<T>>& GetChildren() const { return m_children; }
    T* GetParent() const { return m_parent; }

protected:
    std::vector<std::shared_ptr<T>> m_children;
    T* m_parent = nullptr;
};

} // namespace vek
