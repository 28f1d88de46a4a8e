#pragma once

#include "engine/foundation/math/fpVector2.h"
#include "engine/ui/widgets/ScrollArea.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace vek {

class LootMenuItem;

// The loot menu's row, the layout part type "lootscrollarea": entries 400 units apart from its middle,
// scrolled sideways so that the focused one sits in the middle. A drag focuses the entry nearest to the
// offset and, once it ends, snaps to it. The shake offset moves the whole row. Main thread only.
class LootScrollArea final : public ScrollArea
{
public:
    static constexpr float kSpacing = 400.0f;
    static constexpr float kHorizontalFactor = 1.25f;

    LootScrollArea(MenuComponents* context, MenuItem* parent, const MenuItemDesc& desc, Sprite* node);

    // At place `index` of the row; the entries from there on move one place right.
    void InsertItem(size_t index, const std::shared_ptr<LootMenuItem>& item);
    // In row order.
    const std::vector<std::shared_ptr<LootMenuItem>>& GetItems() const { return m_items; }
    // In row order; -1 for none.
    int32_t GetFocusedIndex() const;
    LootMenuItem* GetFocusedItem() const;
    // The place nearest to a scroll offset, for entries `spacing` apart; 0 for a row of one.
    static size_t NearestIndex(float offset, float spacing, size_t count);

    bool HandleInput(UserInput& input) override;
    void ApplyScroll() override;
    void ClampScroll() override;

    fpVector2 shakeOffset;

private:
    void PlaceItems();
    // The entry's left edge as if the row were not scrolled.
    float ItemX(size_t index) const;

    std::vector<std::shared_ptr<LootMenuItem>> m_items;
    int32_t m_lastCentred = -1;
};

} // namespace vek
