/*
 * Lays the loot entries out in a row and keeps scrolling and focus in step. While a drag runs,
 * HandleInput moves the focus to the entry nearest the scroll target; otherwise ClampScroll moves
 * the target to the focused entry. m_lastCentred links the two: it holds the index last centred,
 * and -1 forces a new centring.
 */
#include "game/menus/items/LootScrollArea.h"

#include "engine/ui/menus/MenuNavigation.h"
#include "game/menus/items/LootMenuItem.h"

#include <algorithm>
#include <cmath>

namespace vek {

LootScrollArea::LootScrollArea(MenuComponents* context, MenuItem* parent, const MenuItemDesc& desc,
                               Sprite* node)
    : ScrollArea(context, parent, desc, node)
{
    axis = fpVector2(kHorizontalFactor, 0.0f);
}

// An index past the end appends. Every entry is placed again, as those behind the new one have
// moved.
void LootScrollArea::InsertItem(size_t index, const std::shared_ptr<LootMenuItem>& item)
{
    index = std::min(index, m_items.size());
    m_items.insert(m_items.begin() + static_cast<std::ptrdiff_t>(index), item);
    AddChild(item);
    PlaceItems();
}

void LootScrollArea::PlaceItems()
{
    const fpRect& area = GetRect();
    for (size_t k = 0; k < m_items.size(); ++k) {
        const fpRect& own = m_items[k]->GetRect();
        // Centres entry k at the area's middle plus 400 k: in an area 1000 wide, entries 300 wide
        // start at 350, 750 and so on.
        m_items[k]->SetRect(fpRect(area.width / 2.0f + kSpacing * static_cast<float>(k) - own.width / 2.0f,
                                   (area.height - own.height) / 2.0f, own.width, own.height));
    }
}

float LootScrollArea::ItemX(size_t index) const
{
    return m_items[index]->GetRect().x;
}

int32_t LootScrollArea::GetFocusedIndex() const
{
    const std::shared_ptr<MenuItem> focused = navigation->GetFocused();
    for (size_t k = 0; k < m_items.size(); ++k)
        if (m_items[k] == focused)
            return static_cast<int32_t>(k);
    return -1;
}

LootMenuItem* LootScrollArea::GetFocusedItem() const
{
    const int32_t index = GetFocusedIndex();
    return index < 0 ? nullptr : m_items[static_cast<size_t>(index)].get();
}

size_t LootScrollArea::NearestIndex(float offset, float spacing, size_t count)
{
    // Written as a negation so that a NaN spacing is refused along with zero and negative ones.
    if (count <= 1 || !(spacing > 0.0f))
        return 0;
    // Rounds to the nearest place, halves to the right: with spacing 400, offset 590 gives 1 and
    // 600 gives 2. The clamp comes before the cast because a negative float cannot be converted to
    // size_t.
    const float nearest = std::floor(offset / spacing + 0.5f);
    return static_cast<size_t>(std::clamp(nearest, 0.0f, static_cast<float>(count - 1)));
}

bool LootScrollArea::HandleInput(UserInput& input)
{
    const bool wasDragging = IsDragging();
    const bool result = ScrollArea::HandleInput(input);
    if (IsDragging() && !m_items.empty()) {
        const float spacing = m_items.size() > 1 ? (ItemX(m_items.size() - 1) - ItemX(0)) /
                                                       static_cast<float>(m_items.size() - 1)
                                                 : 0.0f;
        const size_t index = NearestIndex(target.x, spacing, m_items.size());
        navigation->SetFocus(m_items[index]);
        m_lastCentred = static_cast<int32_t>(index);
    } else if (wasDragging) {
        // Snap to the focused entry.
        StopDrag();
        m_lastCentred = -1;
    }
    return result;
}

void LootScrollArea::ClampScroll()
{
    const int32_t focused = GetFocusedIndex();
    // Acts only when the focused index changes, so the target is not reset on each call. An entry
    // inserted before the focused one changes its index too, and the row centres again.
    if (focused >= 0 && focused != m_lastCentred && !IsDragging()) {
        target.x = ItemX(static_cast<size_t>(focused)) - ItemX(0);
        m_lastCentred = focused;
    }
    target.y = position.y = 0.0f;
    // Offset 0 centres the first entry and the end offset the last: three entries of equal width
    // allow 0 to 800.
    const float end = m_items.empty() ? 0.0f : ItemX(m_items.size() - 1) - ItemX(0);
    target.x = std::clamp(target.x, 0.0f, std::max(end, 0.0f));
}

void LootScrollArea::ApplyScroll()
{
    // Places the row and cuts the entries out of view off from input, then adds the shake.
    ScrollArea::ApplyScroll();
    SetScrollOffset(GetScrollOffset() + shakeOffset);
}

} // namespace vek
