/*
 * Turns a layout sprite's node tree into widgets that can be moved, stretched, scrolled and
 * animated. Each item keeps m_rect in its parent's design space and derives m_screenRect from it.
 * UpdateRect passes changes down the tree, and PlaceNode later carries the result into the sprite
 * node, during Update or just before drawing. Animation also flows the other way, because a
 * keyframe that moves the node moves the rectangle and with it the children. Input and updates
 * visit children from last to first while drawing goes from first to last, so the child drawn on
 * top is offered input first. Code that changes m_children must call SaveChildrenForWalk first,
 * since a running walk may depend on the old list.
 */
#include "engine/ui/menus/MenuItem.h"

#include "engine/foundation/math/Polygon.h"
#include "engine/foundation/settings/LogHandler.h"
#include "engine/graphics/batches/DrawContext.h"
#include "engine/graphics/batches/QuadBatch.h"
#include "engine/runtime/input/UserInput.h"
#include "engine/runtime/system/UpdateInfo.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace vek {
namespace {

constexpr float kRectTolerance = 1e-5f;
constexpr float kUnsynced = std::numeric_limits<float>::quiet_NaN();

bool Near(const fpRect& a, const fpRect& b)
{
    return std::fabs(a.x - b.x) <= kRectTolerance && std::fabs(a.y - b.y) <= kRectTolerance &&
           std::fabs(a.width - b.width) <= kRectTolerance && std::fabs(a.height - b.height) <= kRectTolerance;
}

// NaN never compares equal, so the next sync moves the node.
bool Same(const fpRect& a, const fpRect& b)
{
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

// The list must not be empty, because the first point seeds both corners.
fpRect BoxOf(const std::vector<fpVector2>& points)
{
    fpVector2 low = points.front(), high = points.front();
    for (const fpVector2& p : points) {
        low = fpVector2(std::min(low.x, p.x), std::min(low.y, p.y));
        high = fpVector2(std::max(high.x, p.x), std::max(high.y, p.y));
    }
    return fpRect(low.x, low.y, high.x - low.x, high.y - low.y);
}

// Puts the node on a frame of its timeline, playing or stopped.
void ShowFrame(Sprite& node, int32_t frame, bool playing, bool stopAtEnd)
{
    // A frame past the timeline is clamped to its last one, and the time is set to match so that
    // playback continues from exactly this frame.
    node.currentFrame = std::min(node.lastFrame, frame);
    node.time = static_cast<float>(node.currentFrame) * node.frameDuration;
    node.playing = playing;
    node.stopAtEnd = stopAtEnd;
    node.finished = false;
}

} // namespace

MenuItem::MenuItem(MenuComponents* context, MenuItem* parent, const MenuItemDesc& desc, Sprite* node,
                   int32_t creationFlags)
    : m_node(node), m_name(desc.name), m_creationFlags(creationFlags), m_context(context)
{
    Attach(parent, desc);
}

// The given rectangle stands only while the node supplies no bounds shape; when it does,
// ReadLayoutRect replaces all three copies.
MenuItem::MenuItem(MenuComponents* context, MenuItem* parent, const MenuItemDesc& desc, Sprite* node,
                   int32_t creationFlags, const fpRect& rect)
    : m_node(node), m_referenceRect(rect), m_rect(rect), m_name(desc.name), m_creationFlags(creationFlags),
      m_context(context), m_layoutRect(rect)
{
    Attach(parent, desc);
}

MenuItem::MenuItem(const fpRect& rect) : m_referenceRect(rect), m_rect(rect), m_layoutRect(rect)
{
    Attach(nullptr, MenuItemDesc::Empty());
}

// A child that has since been given another parent, yet is still in this list, keeps that parent.
MenuItem::~MenuItem()
{
    // Children outliving this item must not point back at it.
    for (const auto& child : m_children)
        if (child->m_parent == this)
            child->m_parent = nullptr;
}

void MenuItem::Attach(MenuItem* parent, const MenuItemDesc& desc)
{
    if (!desc.attributes.empty()) {
        ParseAlignment(desc.GetAttribute("align"), m_alignment);
        // A "resize" attribute replaces the default flags instead of adding to them, hence the
        // reset before parsing.
        if (desc.attributes.contains("resize")) {
            m_resizeFlags = 0;
            ParseResizeFlags(desc.GetAttribute("resize"), m_resizeFlags);
        }
    }
    ResetSyncCaches();
    m_color = Color4White();
    hidden = frozen = disabled = clipped = false;
    m_segmentFirst = m_segmentLast = 0;
    m_segmentActive = m_segmentLoops = m_segmentHeld = false;
    if (parent != m_parent) {
        m_parent = parent;
        OnParentChanged();
    } else {
        // Children built next align against this screen rectangle.
        UpdateRect();
    }
    if (!m_node)
        return;
    // Brings the node's world values up to date without advancing time, since the shape points and
    // the sprite offset below are read from them.
    m_node->ForceUpdateNode(0.0f);
    ReadLayoutRect();
    // The node's origin need not be the rectangle's corner. The distance is kept so that PlaceNode
    // can restore it wherever the rectangle goes.
    m_spriteOffset = m_node->worldPosition - fpVector2(m_screenRect.x, m_screenRect.y);
    if (!(m_creationFlags & kNoChildrenFromLayout))
        BuildChildrenFromLayout(m_context, *this);
}

void MenuItem::ReadLayoutRect()
{
    std::vector<fpVector2> points;
    if (!m_node->GetShapePoints("bounds", points, false, true))
        m_node->GetTypedShapePoints(points, false, true);
    if (!points.empty()) {
        if (m_bounds)
            m_bounds->SetPoints(points);
        else
            m_bounds = std::make_shared<Polygon>(points);
        const fpRect box = BoxOf(points);
        // Inverts UpdateRect with scrolling taken out, as the layout's points are taken to be
        // unscrolled. With the parent at x 100 and scrolled by -30, the offset is 70 and ox is 70
        // + 30 = 100. A box at 150 then gives m_rect.x 50, and UpdateRect places the item at 50 +
        // 70 = 120.
        const fpRect offset = GetAlignmentOffset();
        const float ox = offset.x - m_accumulatedScroll.x, oy = offset.y - m_accumulatedScroll.y;
        m_rect = fpRect(box.x - ox, box.y - oy, box.width - offset.width, box.height - offset.height);
        m_referenceRect = m_layoutRect = m_rect;
        UpdateRect();
    }
    m_keyframePosition = m_layoutKeyframe = m_node->GetCurrentKeyframe().position;
    m_keyframeKnown = true;
}

void MenuItem::AddChild(const std::shared_ptr<MenuItem>& child)
{
    SaveChildrenForWalk();
    m_children.push_back(child);
    if (child->m_parent != this) {
        child->m_parent = this;
        child->OnParentChanged();
    }
}

void MenuItem::RemoveChild(const std::shared_ptr<MenuItem>& child)
{
    const auto it = std::find(m_children.begin(), m_children.end(), child);
    if (it == m_children.end())
        return;
    // The argument may be a reference to the very element being erased, so a copy keeps the child
    // alive until its parent link is cleared.
    const std::shared_ptr<MenuItem> kept = *it;
    SaveChildrenForWalk();
    m_children.erase(it);
    if (kept->m_parent) {
        kept->m_parent = nullptr;
        kept->OnParentChanged();
    }
}

// The item must already be owned by a shared_ptr, so this cannot be called from a constructor.
void MenuItem::RemoveFromParent()
{
    if (m_parent)
        m_parent->RemoveChild(shared_from_this());
}

void MenuItem::ClearChildren()
{
    SaveChildrenForWalk();
    for (const auto& child : m_children) {
        child->m_parent = nullptr;
        child->OnParentChanged();
    }
    m_children.clear();
}

// Looks at direct children only; among equal names the one added last wins.
std::shared_ptr<MenuItem> MenuItem::FindChildByName(const std::string& name) const
{
    for (auto it = m_children.rbegin(); it != m_children.rend(); ++it)
        if ((*it)->m_name == name)
            return *it;
    return nullptr;
}

void MenuItem::LogWrongPartType(const std::string& name)
{
    LogHandler::Log(LogChannel::kSystem, LogHandler::kWarning,
                    "Layout part '" + name + "' is not of the type its screen expects");
}

bool RectsDiffer(const fpRect& a, const fpRect& b)
{
    return !Near(a, b);
}

// Also resets the reference size, so the new size becomes the design size that children align
// against. SetScreenRect leaves the reference alone, so there a change of size shifts or stretches
// the children. In both, a change within kRectTolerance is dropped.
void MenuItem::SetRect(const fpRect& rect)
{
    if (Near(rect, m_rect))
        return;
    m_referenceRect = m_rect = rect;
    UpdateRect();
}

void MenuItem::SetScreenRect(const fpRect& rect)
{
    if (Near(rect, m_screenRect))
        return;
    const fpRect offset = GetAlignmentOffset();
    // Solves UpdateRect for m_rect: with an offset of x 50 and width 100, a wanted screen x of 80
    // and width of 300 are stored as 30 and 200.
    m_rect =
        fpRect(rect.x - offset.x, rect.y - offset.y, rect.width - offset.width, rect.height - offset.height);
    UpdateRect();
}

void MenuItem::SetLayoutAlignment(int alignment)
{
    m_alignment = alignment;
    UpdateRect();
}

void MenuItem::SetResizeFlags(int flags)
{
    m_resizeFlags = flags;
    UpdateRect();
}

void MenuItem::SetNeverFocusable()
{
    m_creationFlags |= kNeverFocusable;
}

// Moves the children and not the item itself, because GetAlignmentOffset reads the parent's scroll
// only.
void MenuItem::SetScrollOffset(const fpVector2& offset)
{
    m_scrollOffset = offset;
    UpdateRect();
}

// The x and y are added to the item's position, the width and height to its size. They come from
// how far the parent has grown beyond its reference size. If the parent is 100 wider, a centred
// item moves by 50 and an east-aligned one by 100. Centred with both east and west resize, it gets
// 50 - 50 = 0 for x and 50 + 50 = 100 for width, so it keeps its distance to both edges.
fpRect MenuItem::GetAlignmentOffset() const
{
    if (!m_parent)
        return fpRect();
    const fpRect& parentScreen = m_parent->m_screenRect;
    const float dw = parentScreen.width - m_parent->m_referenceRect.width;
    const float dh = parentScreen.height - m_parent->m_referenceRect.height;
    float ax = 0.0f, ay = 0.0f, ow = 0.0f, oh = 0.0f;
    switch (m_alignment) {
    case kAlignCentre:
        ax = dw / 2;
        ay = dh / 2;
        break;
    case kAlignNorth:
        ax = dw / 2;
        break;
    case kAlignNorthEast:
        ax = dw;
        break;
    case kAlignEast:
        ax = dw;
        ay = dh / 2;
        break;
    case kAlignSouthEast:
        ax = dw;
        ay = dh;
        break;
    case kAlignSouth:
        ax = dw / 2;
        ay = dh;
        break;
    case kAlignSouthWest:
        ay = dh;
        break;
    case kAlignWest:
        ay = dh / 2;
        break;
    default:
        break;
    }
    if (m_resizeFlags & kResizeEast)
        ow += dw / 2;
    if (m_resizeFlags & kResizeNorth) {
        ay -= dh / 2;
        oh += dh / 2;
    }
    if (m_resizeFlags & kResizeWest) {
        ax -= dw / 2;
        ow += dw / 2;
    }
    if (m_resizeFlags & kResizeSouth)
        oh += dh / 2;
    return fpRect(parentScreen.x + m_parent->m_scrollOffset.x + ax,
                  parentScreen.y + m_parent->m_scrollOffset.y + ay, ow, oh);
}

void MenuItem::UpdateRect()
{
    const fpRect offset = GetAlignmentOffset();
    m_screenRect = fpRect(m_rect.x + offset.x, m_rect.y + offset.y, m_rect.width + offset.width,
                          m_rect.height + offset.height);
    m_accumulatedScroll = m_scrollOffset + (m_parent ? m_parent->m_accumulatedScroll : fpVector2());
    // Children come last because they read this item's new screen rectangle, scroll offset and
    // accumulated scroll.
    for (const auto& child : m_children)
        child->UpdateRect();
}

void MenuItem::OnParentChanged()
{
    UpdateRect();
}

bool MenuItem::HandleInput(UserInput& input)
{
    return !hidden && HandleChildrenInput(input);
}

void MenuItem::SaveChildrenForWalk()
{
    // Only the first change in a walk takes the copy; a later one would overwrite the original
    // list with an altered one. An empty list can mean "not saved yet" because no walk starts
    // without children.
    if (m_walkSaved && m_walkSaved->empty())
        *m_walkSaved = m_children;
}

// Visits the children as they were when the walk began, even if a visit adds or removes some, and
// stops at the first visit that returns true. The list is copied only if it changes, and that copy
// also keeps a removed child alive until the walk ends.
template <typename Visit> bool MenuItem::WalkChildrenBackward(Visit&& visit)
{
    if (m_children.empty())
        return false;
    if (m_walkSaved) {
        // A walk within a walk copies: the saved list belongs to the outer one.
        const auto children = m_children;
        for (auto it = children.rbegin(); it != children.rend(); ++it)
            if (visit(**it))
                return true;
        return false;
    }
    std::vector<std::shared_ptr<MenuItem>> saved;
    // Clears the pointer to the local list on every way out, including an early return or an
    // exception.
    struct EndWalk
    {
        MenuItem& item;
        ~EndWalk() { item.m_walkSaved = nullptr; }
    } end{*this};
    m_walkSaved = &saved;
    // Once a visit has changed the children, the index applies to the saved list, where positions
    // have not shifted.
    for (size_t i = m_children.size(); i-- > 0;)
        if (visit(saved.empty() ? *m_children[i] : *saved[i]))
            return true;
    return false;
}

bool MenuItem::HandleChildrenInput(UserInput& input)
{
    return WalkChildrenBackward(
        [&input](MenuItem& child) { return !child.hidden && child.HandleInput(input); });
}

void MenuItem::Update(const UpdateInfo& info)
{
    if (hidden)
        return;
    if (m_node) {
        // A node its parent hides is not updated, but a move still reaches its world place.
        const bool moved = PlaceNode();
        if (!m_node->UpdateNode(info.dt) && moved)
            m_node->ForceUpdateNode(0.0f);
        m_color = m_node->worldColor;
        // The node's timeline runs past the segment, so the end is detected here. For a segment of
        // frames 10 to 20, a long step landing on 23 and a wrap round to 2 both count as the end.
        if (m_segmentActive &&
            (m_node->currentFrame >= m_segmentLast || m_node->currentFrame < m_segmentFirst))
            EndSegment();
        else if (m_segmentHeld &&
                 (m_node->currentFrame >= m_segmentLast || m_node->currentFrame < m_segmentFirst))
            HoldSegmentEnd();
    }
    WalkChildrenBackward([&info](MenuItem& child) {
        if (!child.hidden)
            child.Update(info);
        return false;
    });
}

void MenuItem::EndSegment()
{
    if (m_segmentLoops) {
        ShowFrame(*m_node, m_segmentFirst, true, false);
        return;
    }
    ShowFrame(*m_node, m_segmentLast, false, false);
    // Cleared before the notification, so a handler may start the next segment without having it
    // cancelled here.
    m_segmentActive = false;
    OnAnimationFinished(m_node->GetAnimationNameAtFrame(m_segmentFirst));
}

void MenuItem::HoldSegmentEnd()
{
    m_segmentHeld = false;
    ShowFrame(*m_node, m_segmentLast, false, false);
    // The keys were read at the frame the timeline had run on to.
    m_node->ForceUpdateNode(0.0f);
    m_color = m_node->worldColor;
}

void MenuItem::Draw(DrawContext& context)
{
    // A clipped item is skipped with its children in drawing only; it still updates and takes
    // input.
    if (hidden || clipped)
        return;
    if (m_node) {
        SyncSpriteTransform();
        if (context.quadBatch)
            m_node->DrawIfVisible(*context.quadBatch);
    }
    for (const auto& child : m_children)
        if (!child->hidden)
            child->Draw(context);
}

bool MenuItem::IsFocusable() const
{
    return !hidden && !frozen && !disabled && !(m_creationFlags & kNeverFocusable);
}

void MenuItem::OnAnimationFinished(const std::string& name)
{
    if (onAnimationFinished)
        onAnimationFinished(name);
}

void MenuItem::PlayAnimation(const std::string& name, bool loop)
{
    if (!m_node)
        return;
    // An empty name plays the whole timeline. An unknown name returns below before anything is
    // changed, so the current segment carries on.
    int32_t first = 0, last = m_node->lastFrame - 1;
    if (!name.empty()) {
        first = m_node->GetAnimationFirstFrame(name);
        last = m_node->GetAnimationLastFrame(name);
        if (first < 0 || last < 0)
            return;
    }
    m_segmentFirst = first;
    m_segmentLast = last;
    m_segmentLoops = loop;
    m_segmentActive = true;
    ShowFrame(*m_node, first, true, true);
    ResetSyncCaches();
}

void MenuItem::SetAnimation(const std::string& name)
{
    m_segmentActive = m_segmentLoops = m_segmentHeld = false;
    if (!m_node)
        return;
    m_segmentFirst = m_node->GetAnimationFirstFrame(name);
    m_segmentLast = m_node->GetAnimationLastFrame(name);
    // The node plays the segment itself; Update then only holds its last frame, and
    // OnAnimationFinished is not called as it is after PlayAnimation.
    m_segmentHeld = m_node->PlayAnimation(name);
    ResetSyncCaches();
}

bool MenuItem::HasAnimation(const std::string& name) const
{
    return m_node && m_node->GetAnimationFirstFrame(name) >= 0;
}

std::string MenuItem::GetAnimationName() const
{
    // m_segmentFirst outlives the segment, so the name is still reported after the animation has
    // ended.
    return m_node ? m_node->GetAnimationNameAtFrame(m_segmentFirst) : std::string();
}

Color4 MenuItem::GetBoundsColor(bool multiply) const
{
    Color4 color = Color4White();
    if (m_node && !m_node->GetShapeColor("bounds", color, false, multiply))
        m_node->GetTypedShapeColor(color, false, multiply);
    return color;
}

void MenuItem::ResetSyncCaches()
{
    // PlaceNode compares rectangles only and would miss a node that moved under an unchanged one.
    // The children are reset too, as their placement depends on the parent node's position.
    m_syncedParentRect = m_syncedRect = fpRect(kUnsynced, kUnsynced, kUnsynced, kUnsynced);
    for (const auto& child : m_children)
        child->ResetSyncCaches();
}

void MenuItem::SyncSpriteTransform()
{
    if (PlaceNode())
        m_node->ForceUpdateNode(0.0f);
}

// Returns true when the caller must recompute the node's world values, which can be so even if the
// placement came out the same.
bool MenuItem::PlaceNode()
{
    if (!m_node)
        return false;
    if (m_parent) {
        const fpVector2 position = m_node->GetCurrentKeyframe().position;
        if (!m_keyframeKnown || position.x != m_keyframePosition.x || position.y != m_keyframePosition.y) {
            m_keyframePosition = position;
            m_keyframeKnown = true;
            // The layout rectangle already holds the keyframe it was read at; only the move since counts.
            m_rect = fpRect(m_layoutRect.x + position.x - m_layoutKeyframe.x,
                            m_layoutRect.y + position.y - m_layoutKeyframe.y, m_layoutRect.width,
                            m_layoutRect.height);
            m_referenceRect = m_rect;
            UpdateRect();
        }
    }
    const Sprite* parentNode = m_node->parent;
    // A tree of its own under a parent widget (a button code adds) is placed from the origin.
    if (!parentNode && !m_parent)
        return false;
    const fpRect parentRect = m_parent ? m_parent->m_screenRect : fpRect();
    if (Same(parentRect, m_syncedParentRect) && Same(m_screenRect, m_syncedRect))
        return false;
    const fpVector2 parentOrigin = parentNode ? parentNode->worldPosition : fpVector2();
    m_syncedParentRect = parentRect;
    m_syncedRect = m_screenRect;
    const fpVector2 placement(m_screenRect.x + m_spriteOffset.x - m_keyframePosition.x - parentOrigin.x,
                              m_screenRect.y + m_spriteOffset.y - m_keyframePosition.y - parentOrigin.y);
    if (placement.x != m_node->placement.x || placement.y != m_node->placement.y) {
        m_node->placement = placement;
        m_node->dirty = true;
    }
    return true;
}

} // namespace vek
