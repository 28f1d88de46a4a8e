/*
 * Builds the list menu in its constructor from the base class's items: a scroll list, one button
 * row per entry with an optional "X" at its right end, then a title and a close button above the
 * list. Presses go out through the owner's functions, which are looked up at press time and so may
 * be set after construction.
 */
#include "engine/runtime/debug/DebugListMenu.h"

#include "engine/graphics/view/Screen.h"

namespace vek {
namespace {

DebugItemPlacement Placement(const fpRect& rect, MenuItem* parent, int align, int resize)
{
    DebugItemPlacement placement;
    placement.rect = rect;
    placement.parent = parent;
    placement.align = align;
    placement.resize = resize;
    return placement;
}

// Sets hasColour so the item doesn't fall back to the default red. With alpha 0 the idle outline
// vanishes, while selection, hover and press still show.
DebugItemPlacement Clear(DebugItemPlacement placement)
{
    placement.hasColour = true;
    placement.colour = Color4(0.0f, 0.0f, 0.0f, 0.0f);
    return placement;
}

} // namespace

DebugListMenu::DebugListMenu(MenuComponents* context, const std::string& title,
                             const std::vector<std::string>& entries, bool removable)
    : DebugMenu2(context)
{
    const Screen& last = Screen::GetLast();
    // On a 1000 x 600 screen m is 100 and c is 800, so the list covers 800 x 350 at (100, 150),
    // one row below the title.
    const float w = last.width, h = last.height, m = 0.1f * w, c = w - 2.0f * m, row = kRowHeight;
    list = AddList(Placement(fpRect(m, m + row, c, h - 2.0f * m - row), nullptr, 15, 0)).get();
    for (size_t i = 0; i < entries.size(); ++i) {
        const float y = row * static_cast<float>(i);
        const std::string text = entries[i];
        // The callback copies the text and index, so SetEntryText later changes the label but not
        // what onChooseText receives.
        entryButtons.push_back(AddButton(Clear(Placement(fpRect(0, y, removable ? c - row : c, row), list, 5, 0)),
                                         text, kAlignWest, [this, text, i] {
                                             if (onChooseText)
                                                 onChooseText(text);
                                             if (onChooseIndex)
                                                 onChooseIndex(i);
                                         }));
        if (removable)
            AddButton(Clear(Placement(fpRect(c - row, y, row, row), list, 0, 3)), "X", kAlignCentre, [this, i] {
                if (onRemove)
                    onRemove(i);
            });
    }
    AddLabel(Placement(fpRect(m, m, c - row, row), nullptr, 5, 1), title, kAlignCentre);
    DebugItemPlacement close = Placement(fpRect(m + c - row, m, row, row), nullptr, 0, 2);
    close.unfocusable = true;
    AddButton(close, "X", kAlignCentre, [this] { Close(); });
    UpdateRect();
}

void DebugListMenu::SetEntryText(size_t index, const std::string& text)
{
    if (index < entryButtons.size())
        entryButtons[index]->SetText(text);
}

} // namespace vek
