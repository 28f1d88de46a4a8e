#pragma once

#include "engine/foundation/math/fpVector2.h"
#include "engine/ui/menus/MenuItem.h"
#include "engine/ui/menus/MenuNavigation.h"

#include <memory>
#include <utility>

namespace vek {

// A scrolling list or grid of its children: drags, the wheel and the keyboard focus set a target that the
// content follows on a damped spring. Children out of view are marked clipped, and drawing is cut to the
// area within any clip already in force. Main thread only.
class ScrollArea : public MenuItem
{
public:
    static constexpr float kStiffness = 140.0f;
    static constexpr float kDampingPerSecond = 5e-7f;
    static constexpr float kWheelStep = 100.0f;
    static constexpr float kWheelKick = 150.0f;

    ScrollArea(MenuComponents* context, MenuItem* parent, const MenuItemDesc& desc, Sprite* node);
    // Built by code: no layout, no context.
    explicit ScrollArea(const fpRect& rect);

    bool HandleInput(UserInput& input) override;
    void Update(const UpdateInfo& info) override;
    void Draw(DrawContext& context) override;
    virtual void ApplyScroll();
    virtual void ClampScroll();

    // The range of valid targets: (lo, hi).
    std::pair<fpVector2, fpVector2> GetContentBounds() const;
    // Jumps to the clamped target without animation.
    void ResetScroll();
    // Follows the focused child again.
    void StopDrag() { m_manualScroll = false; }
    bool IsDragging() const { return m_dragging; }
    bool IsScrolledByHand() const { return m_manualScroll; }
    const fpVector2& GetVelocity() const { return m_velocity; }

    fpVector2 target;
    fpVector2 position;
    // Multiplies drags and wheel steps per component: vertical only by default.
    fpVector2 axis{0.0f, 1.0f};
    bool inputLocked = false;
    bool focusedOnTop = false;
    std::unique_ptr<MenuNavigation> navigation;

private:
    void InitScrolling();
    bool Inside(const fpVector2& point) const;

    fpVector2 m_velocity;
    bool m_manualScroll = false;
    bool m_dragging = false;
};

} // namespace vek
