#pragma once

#include "engine/ui/menus/MenuItem.h"

#include <memory>

namespace vek {

class Frame;

// A nine-slice frame that stretches with the widget and fades with its node and parent. Attribute "frame"
// names the slice set with "/" written as "_"; "customcorners$true" lets each corner switch its art.
class FrameMenuItem : public MenuItem
{
public:
    FrameMenuItem(MenuComponents* context, MenuItem* parent, const MenuItemDesc& desc, Sprite* node,
                  int32_t creationFlags);
    ~FrameMenuItem() override;

    // Corner switches in the frame's corner order; only a custom-corner frame takes them.
    void SetCorners(bool topLeft, bool topRight, bool bottomLeft, bool bottomRight);

    void Update(const UpdateInfo& info) override;
    void Draw(DrawContext& context) override;

    // Null without a context to load it from.
    const Frame* GetFrame() const { return m_frame.get(); }

private:
    std::shared_ptr<Frame> m_frame;
};

} // namespace vek
