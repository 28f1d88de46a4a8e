#pragma once

#include "engine/ui/menus/MenuItem.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace vek {

// Widgets of the type "pageindicators": a row of page marks, updated and drawn as its layout's children.
// It keeps the page shown and the page count (-1 before any is set) and its mark parts, whose name is
// "panel_page_indicator". Main thread only.
class PageIndicators final : public MenuItem
{
public:
    static constexpr const char* kIndicatorPartName = "panel_page_indicator";

    PageIndicators(MenuComponents* context, MenuItem* parent, const MenuItemDesc& desc, Sprite* node);

    int32_t GetPage() const { return m_page; }
    int32_t GetPageCount() const { return m_pageCount; }
    const std::vector<std::shared_ptr<MenuItem>>& GetIndicators() const { return m_indicators; }

private:
    int32_t m_page = -1;
    int32_t m_pageCount = -1;
    std::vector<std::shared_ptr<MenuItem>> m_indicators;
};

} // namespace vek
