/*
 * Shows a level as a still picture by parking the layout node's timeline on one frame, and passes
 * the caption to a child label; without that node or label the setters do nothing.
 */
#include "game/menus/profiles/DifficultyBar.h"

#include "engine/ui/widgets/Label.h"

#include <algorithm>

namespace vek {

DifficultyBar::DifficultyBar(MenuComponents* context, MenuItem* parent, const MenuItemDesc& desc,
                             Sprite* node)
    : MenuItem(context, parent, desc, node, kNeverFocusable)
{
}

void DifficultyBar::SetLevel(int level)
{
    Sprite* node = GetLayoutNode();
    if (!node)
        return;
    node->currentFrame = std::clamp(level, 0, node->lastFrame);
    // Time moves with the frame so that both name the same spot: frame 3 at 0.5 seconds a frame
    // gives 1.5.
    node->time = static_cast<float>(node->currentFrame) * node->frameDuration;
    node->playing = false;
    node->finished = false;
    node->ForceUpdateNode(0.0f);
}

int DifficultyBar::GetLevel() const
{
    const Sprite* node = GetLayoutNode();
    return node ? node->currentFrame : 0;
}

void DifficultyBar::SetText(const std::string& text)
{
    if (Label* label = FindChild<Label>(kLabelName))
        label->SetText(text);
}

void DifficultyBar::SetTextId(const std::string& id)
{
    if (Label* label = FindChild<Label>(kLabelName))
        label->SetTextId(id);
}

} // namespace vek
