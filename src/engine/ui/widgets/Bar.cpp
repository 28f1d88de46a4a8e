/*
 * Turns a value from 0 to 1 into a crop of the fill image and, in frame mode, a frame of the node.
 * SetValue does all of this at once and nothing is redone per frame, so the mode flags must be set
 * before the value they are to affect.
 */
#include "engine/ui/widgets/Bar.h"

#include <algorithm>
#include <cmath>

namespace vek {

Bar::Bar(MenuComponents* context, MenuItem* parent, const MenuItemDesc& desc, Sprite* node,
         int32_t creationFlags)
    : MenuItem(context, parent, desc, node, creationFlags), m_endCap(FindChild<MenuItem>("bar_endcap"))
{
}

void Bar::SetValue(float value)
{
    if (value == m_value)
        return;
    // NaN is caught first because std::clamp would pass it through, its comparisons all being
    // false.
    m_value = std::isnan(value) ? 1.0f : std::clamp(value, 0.0f, 1.0f);
    Sprite* node = GetLayoutNode();
    if (node == nullptr)
        return;
    if (frameMode)
        ShowValueFrame(*node);
    Sprite* part = node->FindChild("bar");
    Sprite* image = part != nullptr ? part->GetActiveChild() : nullptr;
    if (image == nullptr)
        return;
    if (!horizontal)
        image->cropRect = fpRect(0.0f, 1.0f - m_value, 1.0f, m_value);
    else if (m_endCap == nullptr)
        image->cropRect = fpRect(0.0f, 0.0f, m_value, 1.0f);
    else
        CropHorizontalWithCap(*image);
}

void Bar::ShowValueFrame(Sprite& node) const
{
    const float last = static_cast<float>(node.lastFrame);
    // With lastFrame 8, a value of 0.25 gives 0.75 * 8, so frame 6.
    node.currentFrame = std::min(node.lastFrame, static_cast<int32_t>((1.0f - m_value) * last));
    node.time = static_cast<float>(node.currentFrame) * node.frameDuration;
    node.playing = false;
    node.stopAtEnd = false;
    node.Update(0.0f);
}

void Bar::CropHorizontalWithCap(Sprite& image) const
{
    const float barWidth = GetScreenRect().width;
    const fpRect& capRect = m_endCap->GetScreenRect();
    Sprite* capNode = m_endCap->GetLayoutNode();
    Sprite* capImage = capNode != nullptr ? capNode->GetActiveChild() : nullptr;
    float pivot = 0.0f, overhang = 0.0f;
    if (capImage != nullptr) {
        const float imageWidth = capImage->imageSize.x * capImage->scaleX;
        // While the fill is shorter than the cap only the cap's right part shows: a 200 wide bar
        // at 0.05 with a 40 wide cap shows its last quarter.
        const float shown = capRect.width > 0.0f ? std::min(barWidth * m_value / capRect.width, 1.0f) : 1.0f;
        capImage->cropRect = fpRect(1.0f - shown, 0.0f, shown, 1.0f);
        pivot = capImage->pivot.x;
        overhang = std::max(pivot, (1.0f - shown) * (imageWidth - pivot));
    }
    // Leaves room for the cap beyond its pivot. Bar 200, cap 40, pivot 10, value 0.5: fill is 0.5
    // * (1 - 30 / 200) = 0.425, which ends at 85.
    const float fill = barWidth > 0.0f ? m_value * (1.0f - (capRect.width - pivot) / barWidth) : 0.0f;
    m_endCap->SetRect(fpRect(barWidth * fill - overhang - 0.5f, 0.0f, capRect.width, capRect.height));
    image.cropRect = fpRect(0.0f, 0.0f, fill, 1.0f);
}

} // namespace vek
