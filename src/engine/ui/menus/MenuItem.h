#pragma once

#include "engine/foundation/color/Color4.h"
#include "engine/foundation/math/fpRect.h"
#include "engine/foundation/math/fpVector2.h"
#include "engine/graphics/sprites/Sprite.h"
#include "engine/ui/menus/MenuItemDesc.h"
#include "engine/ui/menus/Surface.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace vek {

class Polygon;
struct DrawContext;
struct MenuComponents;
struct UpdateInfo;
struct UserInput;

// The node of every widget tree. A widget is usually bound to one node of a layout sprite: it takes its
// rectangle from the node's "bounds" shape, keeps the node where the widget is, plays the node's segments
// and adapts its children to a parent grown beyond its design size. Main thread only.
class MenuItem : public Surface<MenuItem>
{
public:
    enum CreationFlags : int32_t
    {
        kNeverFocusable = 1,
        kNoChildrenFromLayout = 2,
    };

    MenuItem(MenuComponents* context, MenuItem* parent, const MenuItemDesc& desc, Sprite* node,
             int32_t creationFlags);
    MenuItem(MenuComponents* context, MenuItem* parent, const MenuItemDesc& desc, Sprite* node,
             int32_t creationFlags, const fpRect& rect);
    // Free-standing: no node, no context.
    explicit MenuItem(const fpRect& rect);
    ~MenuItem() override;
    MenuItem(const MenuItem&) = delete;
    MenuItem& operator=(const MenuItem&) = delete;

    void AddChild(const std::shared_ptr<MenuItem>& child);
    void RemoveChild(const std::shared_ptr<MenuItem>& child);
    void RemoveFromParent();
    void ClearChildren();
    // The last direct child of that name.
    std::shared_ptr<MenuItem> FindChildByName(const std::string& name) const;
    // The last direct child of that name when it is a T; null with one log line when it is not.
    template <class T> T* FindChild(const std::string& name) const
    {
        const std::shared_ptr<MenuItem> child = FindChildByName(name);
        if (!child)
            return nullptr;
        if (T* typed = dynamic_cast<T*>(child.get()))
            return typed;
        LogWrongPartType(name);
        return nullptr;
    }

    // Sets the local and reference rectangles; nothing within 1e-5.
    void SetRect(const fpRect& rect);
    // Places the screen rectangle through the local one; the reference stays.
    void SetScreenRect(const fpRect& rect);
    void UpdateRect();
    // For widgets placed by code: each change lays the item out again.
    void SetLayoutAlignment(int alignment);
    void SetResizeFlags(int flags);
    void SetNeverFocusable();
    // (x, y, width, height) the parent's screen place, scroll and growth add to the local rectangle.
    fpRect GetAlignmentOffset() const;

    void OnParentChanged() override;
    virtual bool HandleInput(UserInput& input);
    virtual void Update(const UpdateInfo& info);
    virtual void Draw(DrawContext& context);
    virtual bool IsFocusable() const;
    virtual bool IsSelected() const { return false; }
    virtual void Select() {}
    virtual void Deselect() {}
    void SetSelected(bool selected) { selected ? Select() : Deselect(); }
    virtual void Activate() {}
    virtual void OnAnimationFinished(const std::string& name);

    // A named segment of the node, once or looping; the whole timeline for an empty name.
    void PlayAnimation(const std::string& name, bool loop);
    void PlayWholeAnimation(bool loop) { PlayAnimation("", loop); }
    // Switches to the node's animation at once: it plays through and holds its last frame, so a state
    // segment of one frame stays on that frame. No finish callback follows.
    void SetAnimation(const std::string& name);
    bool HasAnimation(const std::string& name) const;
    std::string GetAnimationName() const;
    bool IsAnimationPlaying() const { return m_segmentActive; }

    // The "bounds" shape's colour (else the first polygon's, else white).
    Color4 GetBoundsColor(bool multiply) const;
    // Moves the node to where the widget is and evaluates it when it moved.
    void SyncSpriteTransform();

    bool HandleChildrenInput(UserInput& input);
    // The layout node's parts as child widgets of parent.
    static void BuildChildrenFromLayout(MenuComponents* context, MenuItem& parent);

    const fpRect& GetRect() const { return m_rect; }
    const fpRect& GetReferenceRect() const { return m_referenceRect; }
    const fpRect& GetScreenRect() const { return m_screenRect; }
    const fpRect& GetLayoutRect() const { return m_layoutRect; }
    const fpVector2& GetScrollOffset() const { return m_scrollOffset; }
    const fpVector2& GetAccumulatedScroll() const { return m_accumulatedScroll; }
    const std::string& GetName() const { return m_name; }
    Sprite* GetLayoutNode() const { return m_node; }
    const Color4& GetColor() const { return m_color; }
    MenuComponents* GetContext() const { return m_context; }
    int32_t GetCreationFlags() const { return m_creationFlags; }
    int GetAlignment() const { return m_alignment; }
    // The code by which the widget follows its parent's growth.
    void SetAnchorAlignment(int alignment) { m_alignment = alignment; }
    int GetResizeFlags() const { return m_resizeFlags; }

    // The fields every frame's input, update and draw walks read come first, together: those walks are
    // bound by the memory they touch.
    bool hidden = false;
    bool frozen = false;
    bool disabled = false;
    bool clipped = false;

private:
    bool m_segmentLoops = false;
    bool m_segmentActive = false;
    // Set by SetAnimation until the node has reached the segment's last frame.
    bool m_segmentHeld = false;
    bool m_keyframeKnown = false;
    Sprite* m_node = nullptr;
    // Where the walk under way keeps the list saved before its first change; null outside a walk.
    std::vector<std::shared_ptr<MenuItem>>* m_walkSaved = nullptr;
    fpRect m_screenRect;
    // The rectangles at the last move of the node; NaN forces the next sync.
    fpRect m_syncedParentRect;
    fpRect m_syncedRect;
    fpVector2 m_keyframePosition;
    int32_t m_segmentFirst = 0;
    int32_t m_segmentLast = 0;
    Color4 m_color = Color4White();
    fpVector2 m_spriteOffset;

public:
    std::function<void(const std::string&)> onAnimationFinished;

protected:
    // The root widget owns its sprite tree.
    void OwnLayoutTree(SpritePtr tree) { m_ownedTree = std::move(tree); }
    void SetScrollOffset(const fpVector2& offset);
    // For widgets that advance their node themselves.
    void SetColor(const Color4& color) { m_color = color; }
    // SyncSpriteTransform without the evaluation, for an update that evaluates the node next anyway: true
    // when the node moved.
    bool PlaceNode();

private:
    void Attach(MenuItem* parent, const MenuItemDesc& desc);
    void ReadLayoutRect();
    void ResetSyncCaches();
    void EndSegment();
    // Stops the node on the last frame of the segment SetAnimation switched to.
    void HoldSegmentEnd();
    static void LogWrongPartType(const std::string& name);
    // Calls visit on each child, last first, until it returns true, over the list as it was when the walk
    // began: a child may add or remove children. The first change saves the list for the walk, so a walk
    // over a list that stays the same copies nothing.
    template <typename Visit> bool WalkChildrenBackward(Visit&& visit);
    void SaveChildrenForWalk();

    int m_resizeFlags = 0;
    int m_alignment = kAlignCentre;
    fpRect m_referenceRect;
    fpRect m_rect;
    fpVector2 m_scrollOffset;
    fpVector2 m_accumulatedScroll;
    SpritePtr m_ownedTree;
    std::string m_name;
    int32_t m_creationFlags = 0;
    MenuComponents* m_context = nullptr;
    fpRect m_layoutRect;
    fpVector2 m_layoutKeyframe;
    std::shared_ptr<Polygon> m_bounds;
};

// Whether two rectangles differ by more than 1e-5 in any component.
bool RectsDiffer(const fpRect& a, const fpRect& b);

// A widget with no behaviour of its own: parts of no registered type.
class Panel : public MenuItem
{
public:
    using MenuItem::MenuItem;
};

} // namespace vek
