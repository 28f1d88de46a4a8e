#pragma once

#include "engine/foundation/math/iRect.h"

#include <memory>
#include <vector>

namespace vek {

struct DrawContext;
struct UpdateInfo;
struct UserInput;

// A child of a surface that is offered the surface's input.
class ISurfaceChild
{
public:
    virtual ~ISurfaceChild() = default;
    // True when the input was used.
    virtual bool HandleInput(UserInput& input) = 0;
};

// Base of the screen surfaces. Main thread only.
class AbstractSurface
{
public:
    AbstractSurface(const AbstractSurface&) = delete;
    AbstractSurface& operator=(const AbstractSurface&) = delete;
    // Deletes the children in list order.
    virtual ~AbstractSurface() = 0;

    // Offers the input to the children in list order; true at the first that takes it.
    virtual bool HandleInput(UserInput& input);
    virtual void SetRect(const iRect& rect);
    virtual void Update(const UpdateInfo& info);
    virtual void Draw(DrawContext& context);

    const iRect& GetRect() const { return m_rect; }
    void AddChild(std::unique_ptr<ISurfaceChild> child);

protected:
    AbstractSurface() = default;

private:
    iRect m_rect;
    std::vector<std::unique_ptr<ISurfaceChild>> m_children;
};

} // namespace vek
