/*
 * Plays a sprite node's timeline as decoration and submits the whole subtree to the quad batch.
 * The constructor sets the play mode, Update advances the node by the frame's time, and Draw
 * synchronises its transform before drawing it.
 */
#include "engine/ui/widgets/Animation.h"

#include "engine/graphics/batches/DrawContext.h"
#include "engine/graphics/batches/QuadBatch.h"
#include "engine/runtime/system/UpdateInfo.h"

namespace vek {

Animation::Animation(MenuComponents* context, MenuItem* parent, const MenuItemDesc& desc, Sprite* node)
    : MenuItem(context, parent, desc, node, kNoChildrenFromLayout)
{
    if (node == nullptr)
        return;
    const std::string mode = desc.GetAttribute("mode");
    node->time = 0.0f;
    node->currentFrame = 0;
    node->interpolation = 0.0f;
    node->finished = false;
    node->playing = true;
    node->stopAtEnd = mode == "once";
    if (mode == "play_all")
        node->Reset();
}

void Animation::Update(const UpdateInfo& info)
{
    Sprite* node = GetLayoutNode();
    // A hidden animation is not advanced here, so hiding it also pauses it.
    if (hidden || node == nullptr)
        return;
    PlaceNode(); // evaluated by its update
    node->Update(info.dt);
    // Read after the node's update, so the widget takes this frame's colour.
    SetColor(node->worldColor);
}

void Animation::Draw(DrawContext& context)
{
    Sprite* node = GetLayoutNode();
    if (hidden || node == nullptr)
        return;
    SyncSpriteTransform();
    if (context.quadBatch != nullptr && node->IsVisibleInTree())
        node->Draw(*context.quadBatch);
}

} // namespace vek
