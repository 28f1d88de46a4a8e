/*
 * Keeps a surface's rectangle and the children it owns, offers them input in the order they were
 * added, and leaves updating and drawing empty for derived classes.
 */
#include "engine/runtime/system/AbstractSurface.h"

#include <utility>

namespace vek {

AbstractSurface::~AbstractSurface()
{
    // A vector promises no order for destroying its elements, hence the explicit loop.
    for (std::unique_ptr<ISurfaceChild>& child : m_children)
        child.reset();
}

bool AbstractSurface::HandleInput(UserInput& input)
{
    for (const std::unique_ptr<ISurfaceChild>& child : m_children) {
        if (child->HandleInput(input))
            return true;
    }
    return false;
}

void AbstractSurface::SetRect(const iRect& rect)
{
    m_rect = rect;
}

void AbstractSurface::Update(const UpdateInfo&) {}

void AbstractSurface::Draw(DrawContext&) {}

void AbstractSurface::AddChild(std::unique_ptr<ISurfaceChild> child)
{
    m_children.push_back(std::move(child));
}

} // namespace vek
