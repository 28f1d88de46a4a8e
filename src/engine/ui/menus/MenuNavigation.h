#pragma once

#include "engine/foundation/math/fpVector2.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace vek {

class MenuItem;
struct UserInput;

// The keyboard and gamepad focus among the direct children of one widget: moves geometrically to the
// nearest child in a direction, with wrap-around rules, and activates the focused child on accept.
class MenuNavigation
{
public:
    enum Flags : int32_t
    {
        kKeepFocus = 1,
        kWrapHorizontal = 2,
        kWrapVertical = 4,
        kPreferWrapHorizontal = 8,
        kPreferWrapVertical = 16,
        kDefaultFlags = kKeepFocus | kWrapHorizontal | kWrapVertical,
    };

    explicit MenuNavigation(MenuItem* owner) : m_owner(owner) {}

    // Empty when the index is out of the list or the child is not focusable.
    std::shared_ptr<MenuItem> GetFocused() const;
    bool SetFocus(const std::shared_ptr<MenuItem>& child);
    bool FocusFirst();
    void ClearFocus();
    void Reselect();
    bool Move(const fpVector2& direction);
    std::shared_ptr<MenuItem> FindNeighbour(const MenuItem& from, const fpVector2& direction,
                                            int32_t flags) const;
    bool HandleInput(UserInput& input);
    void Update();

    int32_t GetFocusedIndex() const { return m_focusedIndex; }

    int32_t flags = kDefaultFlags;

private:
    // A focusable child, not the focused one, that reports itself selected.
    bool HasSelectedUnfocusedChild() const;
    // A focus lost (the child gone or no longer focusable) moves to a neighbour, or to the first child.
    void RecoverFocus(const std::vector<std::shared_ptr<MenuItem>>& children);

    MenuItem* m_owner;
    int32_t m_focusedIndex = -1;
};

} // namespace vek
