/*
 * Draws a frame around the widget's rectangle, beneath the widget's own content. The constructor
 * builds it from the layout attributes, Update brings its opacity and rectangle in line with the
 * widget, and Draw adds it to the batch before the base class draws. Without an asset handler no
 * frame exists and the rest behaves as a plain menu item.
 */
#include "engine/ui/widgets/FrameMenuItem.h"

#include "engine/foundation/color/Color4.h"
#include "engine/foundation/color/PackedColor.h"
#include "engine/graphics/batches/DrawContext.h"
#include "engine/graphics/textures/FrameCustomCorners.h"
#include "engine/runtime/assets/AssetHandler.h"
#include "engine/runtime/system/UpdateInfo.h"
#include "engine/ui/menus/MenuComponents.h"

#include <boost/algorithm/string/replace.hpp>

#include <algorithm>

namespace vek {

FrameMenuItem::FrameMenuItem(MenuComponents* context, MenuItem* parent, const MenuItemDesc& desc,
                             Sprite* node, int32_t creationFlags)
    : MenuItem(context, parent, desc, node, creationFlags)
{
    if (context == nullptr || context->assetHandler == nullptr)
        return;
    // Every underscore becomes a slash, so "ui_box" loads "ui/box" and an asset path that itself
    // contains an underscore cannot be named.
    const std::string name = boost::algorithm::replace_all_copy(desc.GetAttribute("frame"), "_", "/");
    const uint32_t white = ColorWhite();
    if (desc.GetAttribute("customcorners") == "true")
        m_frame = std::make_shared<FrameCustomCorners>(*context->assetHandler, name, GetScreenRect(), white);
    else
        m_frame = std::make_shared<Frame>(*context->assetHandler, name, GetScreenRect(), white);
}

FrameMenuItem::~FrameMenuItem() = default;

void FrameMenuItem::SetCorners(bool topLeft, bool topRight, bool bottomLeft, bool bottomRight)
{
    // Null both for a plain frame and for no frame, so the call then has no effect.
    auto* custom = dynamic_cast<FrameCustomCorners*>(m_frame.get());
    if (custom == nullptr)
        return;
    custom->SetAlternativeCorner(FrameCustomCorners::kTopLeft, topLeft);
    custom->SetAlternativeCorner(FrameCustomCorners::kTopRight, topRight);
    custom->SetAlternativeCorner(FrameCustomCorners::kBottomLeft, bottomLeft);
    custom->SetAlternativeCorner(FrameCustomCorners::kBottomRight, bottomRight);
}

void FrameMenuItem::Update(const UpdateInfo& info)
{
    MenuItem::Update(info);
    if (!m_frame)
        return;
    const Sprite* node = GetLayoutNode();
    const MenuItem* parent = GetParent();
    if (node != nullptr || parent != nullptr) {
        // The lowest of node, parent and 1 wins, without multiplying: 0.8 in a parent at 0.5 gives
        // 0.5.
        float alpha = node != nullptr ? std::min(node->worldColor.a, 1.0f) : 1.0f;
        if (parent != nullptr)
            alpha = std::min(alpha, parent->GetColor().a);
        // The second test lets a faded frame return to full opacity once alpha is back at 1; a
        // frame that is opaque and stays so is left alone.
        if (alpha < 1.0f || (m_frame->color >> 24) != 0xFFu)
            m_frame->color = Color4::ToPackedPremultiplied(Color4(1.0f, 1.0f, 1.0f, alpha));
    }
    m_frame->rect = GetScreenRect();
}

void FrameMenuItem::Draw(DrawContext& context)
{
    if (hidden || clipped)
        return;
    // Widgets draw inside the pass's begun batch.
    if (m_frame && context.quadBatch != nullptr)
        m_frame->DrawToBatch(*context.quadBatch);
    MenuItem::Draw(context);
}

} // namespace vek
