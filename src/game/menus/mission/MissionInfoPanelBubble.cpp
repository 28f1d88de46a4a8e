// The panel's frame work: hover tracking, the bubble's fade and placement beside its node, the icon row.
#include "engine/foundation/color/Color4.h"
#include "engine/graphics/view/Screen.h"
#include "engine/runtime/input/UserInput.h"
#include "engine/runtime/system/System.h"
#include "engine/runtime/system/UpdateInfo.h"
#include "engine/ui/indicators/IndicatorBar.h"
#include "engine/ui/widgets/FrameMenuItem.h"
#include "engine/ui/widgets/Label.h"
#include "game/definitions/presentation/MenuDefinition.h"
#include "game/hud/MenuOptions.h"
#include "game/menus/mission/MissionInfoIcon.h"
#include "game/menus/mission/MissionInfoPanel.h"
#include "game/session/campaign/Persistent.h"
#include "game/session/game/GameSession.h"
#include "game/space/SpaceWorld.h"

#include <algorithm>

namespace vek {
namespace {

// These index the entries of m_bar, whose frozen state Update sets every frame.
constexpr size_t kCancelEntry = 0;
constexpr size_t kAcceptEntry = 1;
// Icons stand this far in from the row's right end when right-adjusted.
constexpr float kRightAdjustInset = 40.0f;
// Seconds after the pointer left every node until the current node is shown again.
constexpr float kHoverExpiry = -1.0f;
// A new hover starts its timer at least here, so that the last expiry does not delay it.
constexpr float kHoverRestart = -0.5f;

// Bits of a corner value: 0 puts the bubble right of and below its node, 1 left and below, 2 right
// and above, 3 left and above.
constexpr uint8_t kCornerLeft = 1;
constexpr uint8_t kCornerAbove = 2;

} // namespace

// Only records which node is hovered. Update turns that into time, a refresh and a fade. With
// mouse control off or camera targets queued, the hover state stays as it was.
void MissionInfoPanel::HandleInput(const UserInput& input)
{
    if (m_bubble == nullptr || m_world == nullptr || !MenuOptions().SpaceMapMouseControl ||
        !m_world->cameraTargets.empty())
        return;
    const fpVector2& pointer = input.pointer.position;
    if (System::IsMouseAndKeyboard()) {
        if (pointer.x != m_lastPointer.x || pointer.y != m_lastPointer.y) {
            // The first position a pointer reports is where it was left, not a move.
            m_hoverPending = m_lastPointer.x != 0.0f || m_lastPointer.y != 0.0f;
            m_lastPointer = pointer;
        }
    } else {
        // The position is still recorded without a mouse, so that a later switch back to it
        // compares against a current position.
        m_hoverPending = false;
        m_lastPointer = pointer;
        m_hoveredNode = -1;
    }
    const SpaceActor* ship = m_world->GetPlayerShip();
    // This return and the next one leave m_hoverPending set, so a pointer move made meanwhile is
    // looked up once the ship or the pan has stopped.
    if (ship != nullptr && ship->moving && !m_world->freeCamera) {
        m_hoveredNode = -1;
        return;
    }
    if (m_world->panState == 1) {
        m_hoveredNode = -1;
        return;
    }
    if (!m_hoverPending)
        return;
    const SpaceMapNode* node = m_world->FindNearestNode(m_world->ScreenToWorld(pointer), kHoverRadius);
    if (node == nullptr) {
        m_hoveredNode = -1;
    } else if (node->id != m_hoveredNode) {
        m_hoveredNode = node->id;
        // Raises a long negative count, for example -3 to -0.5, but keeps a higher one. Moving
        // straight from one node to another with the timer past kHoverDelay therefore needs no
        // second wait.
        m_hoverTimer = std::max(m_hoverTimer, kHoverRestart);
    }
    m_hoverPending = false;
}

bool MissionInfoPanel::NeedsRefresh() const
{
    // The contents must not change while any of the bubble is visible, so a pending change waits
    // for the fade to reach exactly 0, which the clamp in UpdateFade ensures.
    if (m_bubble != nullptr && m_world != nullptr && m_fade != 0.0f)
        return false;
    if (m_currentNode != m_session.GetPersistent().SpaceMapNode)
        return true;
    // With nothing hovered the timer runs downwards, so this holds about one second after the
    // pointer left.
    if (m_hoveredNode == -1)
        return m_shownNode != m_currentNode && m_hoverTimer < kHoverExpiry;
    return m_hoveredNode != m_shownNode && m_hoverTimer > kHoverDelay;
}

void MissionInfoPanel::Update(float dt)
{
    if (m_world != nullptr && m_bar != nullptr) {
        m_bar->SetEntryFrozen(kAcceptEntry, m_world->tourPending);
        m_bar->SetEntryFrozen(kCancelEntry, !m_world->cameraTargets.empty());
    }
    // One signed timer serves both directions: above zero it counts a hover, below zero the time
    // since the last one. Leaving a node at 0.7 first drops it to 0, and the following frames
    // count down from there.
    if (m_hoveredNode != -1)
        m_hoverTimer += dt;
    else if (m_hoverTimer > 0.0f)
        m_hoverTimer = 0.0f;
    else
        m_hoverTimer -= dt;
    if (NeedsRefresh())
        Refresh(nullptr);

    // A panel without a bubble or a world has nothing to fade, so its icons show at full alpha.
    if (m_bubble == nullptr || m_world == nullptr) {
        PlaceIcons(1.0f, dt);
        return;
    }
    const SpaceMapNode* node = FindShownNode();
    // A title with almost no height has no text to show. Clearing the fade here also unblocks
    // NeedsRefresh.
    if (node == nullptr || (m_title != nullptr && m_title->GetTextBounds().height < 0.1f)) {
        m_bubble->hidden = true;
        m_fade = 0.0f;
        return;
    }
    // m_fade is in seconds, from 0 to kFadeTime; dividing by kFadeTime gives the alpha.
    UpdateFade(dt, IsBubbleWanted(*node));
    const float alpha = m_fade / kFadeTime;
    if (m_fade <= 0.0f) {
        m_bubble->hidden = true;
        return;
    }
    m_bubble->hidden = false;
    if (Sprite* sprite = m_bubble->GetLayoutNode())
        sprite->SetColor(Color4(1.0f, 1.0f, 1.0f, alpha));
    PlaceBubble(*node, dt);
    PlaceIcons(alpha, dt);
}

bool MissionInfoPanel::IsBubbleWanted(const SpaceMapNode& node) const
{
    if (m_world->IsBusy())
        return false;
    // A hovered node gets its bubble wherever the ship is.
    if (m_shownNode == m_hoveredNode && m_hoverTimer > kHoverDelay)
        return true;
    const SpaceActor* ship = m_world->GetPlayerShip();
    // Otherwise only the campaign's current node qualifies, with the ship close to it. Once a
    // hover elsewhere passes kHoverDelay this turns false, the bubble fades out, and NeedsRefresh
    // can then let the hovered node in.
    return m_hoverTimer < kHoverDelay && m_shownNode == m_session.GetPersistent().SpaceMapNode &&
           ship != nullptr && (ship->position - node.position).Length() < kArrivalRadius;
}

void MissionInfoPanel::UpdateFade(float dt, bool wanted)
{
    if (wanted) {
        if (m_fade == 0.0f && m_bubble->HasAnimation("intro"))
            m_bubble->PlayAnimation("intro", false);
        // Wanted again after the outro ended but before the fade reached 0: the intro has to be
        // started here, as the check above needs a fade of 0.
        if (m_bubble->GetAnimationName() == "outro" && !m_bubble->IsAnimationPlaying() &&
            m_bubble->HasAnimation("intro"))
            m_bubble->PlayAnimation("intro", false);
        // The idle loop waits for both the full fade and the end of the running animation, so it
        // does not cut the intro short.
        if (m_fade >= kFadeTime && m_bubble->HasAnimation("idle") && !m_bubble->IsAnimationPlaying() &&
            m_bubble->GetAnimationName() != "idle")
            m_bubble->PlayAnimation("idle", true);
        m_fade = std::min(m_fade + dt, kFadeTime);
    } else if (m_world->panState == 1) {
        // A panning camera would drag the bubble across the screen.
        m_fade = 0.0f;
    } else {
        // The exact comparison works because std::min above stops at kFadeTime itself. A bubble
        // that was only partly faded in goes out without the outro.
        if (m_fade == kFadeTime && m_bubble->HasAnimation("outro"))
            m_bubble->PlayAnimation("outro", false);
        m_fade = std::max(m_fade - dt, 0.0f);
    }
}

void MissionInfoPanel::PlaceBubble(const SpaceMapNode& node, float dt)
{
    fpVector2 at = m_world->WorldToScreen(node.position);
    const bool locked = MenuOptions().SpaceMapBriefingLockedPosition;
    if (m_frame == nullptr) {
        at.x += kBubbleGap;
        at.y += kBubbleGap;
    } else {
        const float w = m_frame->GetRect().width;
        const float h = m_frame->GetRect().height;
        const Screen& screen = Screen::Get(0);
        const float vw = screen.width;
        const float vh = screen.height;
        // The corner is chosen anew only when m_showHovered is set, or on the first placement
        // after a pan has ended, and never while the position is locked. Otherwise the last corner
        // stays, so the bubble does not flip sides from frame to frame.
        const bool keep = m_showHovered ? locked : (m_world->panState != 0 || locked || !m_wasPanning);
        uint8_t corner = m_lastCorner;
        if (!keep) {
            const float pixelAspect =
                static_cast<float>(screen.pixelSize.x) / static_cast<float>(screen.pixelSize.y);
            // The width visible in layout units, which differs from vw when the window has another
            // aspect. A 1920x1080 layout on 2520x1080 pixels gives 2520, so left is -300 and right
            // is 2220.
            const float shown = vw * (pixelAspect / (vw / vh));
            const float left = -(shown - vw) / 2.0f;
            const float right = shown + left;
            // The preferred side wins if the frame and its gap fit there. A preference for the
            // right yields when the right edge overflows; one for the left holds only if the left
            // edge fits. The vertical choice works alike, within the margins.
            const bool goLeft = (m_preferredCorner & kCornerLeft) == 0 ? at.x + w + kBubbleGap > right
                                                                       : at.x - w - kBubbleGap >= left;
            const bool goAbove = (m_preferredCorner & kCornerAbove) == 0
                                     ? at.y + h + kBubbleGap > vh - m_bottomMargin
                                     : at.y - h - kBubbleGap >= m_topMargin;
            corner = static_cast<uint8_t>((goLeft ? kCornerLeft : 0) | (goAbove ? kCornerAbove : 0));
            m_lastCorner = corner;
        }
        at.x = (corner & kCornerLeft) != 0 ? at.x - (w + kBubbleGap) : at.x + kBubbleGap;
        at.y = (corner & kCornerAbove) != 0 ? at.y - (h + kBubbleGap) : at.y + kBubbleGap;
        // The frame's pointer part faces the node.
        m_frame->SetCorners(corner == 0, corner == 1, corner == 2, corner == 3);
        m_wasPanning = m_world->panState != 0;
        m_showHovered = false;
        // Applied after the corner choice, so the current node's bubble stays on screen even with
        // a kept corner. The inner std::max keeps the upper bound from falling below 0 for a frame
        // taller than the screen, which std::clamp does not allow.
        if (!m_world->freeCamera && !locked && m_shownNode == m_currentNode)
            at.y = std::clamp(at.y, 0.0f, std::max(vh - h, 0.0f));
    }
    const fpRect& rect = m_bubble->GetScreenRect();
    m_bubble->SetScreenRect(fpRect(at.x, at.y, rect.width, rect.height));
    UpdateInfo info;
    info.dt = dt;
    m_bubble->Update(info);
}

// An entry's offset is its distance leftwards from the row's right end. By default the group is
// centred: in a row at x 100, 400 wide, offsets 0 and 120 give x 360 and 240, around the middle at
// 300. Right-adjusted they give 460 and 340.
void MissionInfoPanel::PlaceIcons(float alpha, float dt)
{
    if (alpha <= 0.0f || m_iconsPanel == nullptr)
        return;
    const fpRect& row = m_iconsPanel->GetScreenRect();
    float widest = 0.0f;
    for (const IconEntry& entry : m_icons)
        widest = std::max(widest, entry.offset);
    const bool rightAdjust = MenuOptions().RightAdjustMissionIcons;
    for (const IconEntry& entry : m_icons) {
        const float x = rightAdjust ? row.x + row.width - entry.offset - kRightAdjustInset
                                    : row.x + row.width - ((row.width - widest) / 2.0f + entry.offset);
        entry.icon->SetPosition(SnapToPixel(fpVector2(x, row.y + row.height / 2.0f)));
        entry.icon->SetAlpha(alpha);
        entry.icon->Update(dt);
    }
}

// False without a bubble, so that Draw still shows the icons of such a panel.
bool MissionInfoPanel::IsBubbleHidden() const
{
    return m_bubble != nullptr && m_bubble->hidden;
}

void MissionInfoPanel::Draw(DrawContext& context)
{
    const bool complete = IsComplete();
    if (complete && !m_bubble->hidden)
        m_bubble->Draw(context);
    if (!IsBubbleHidden())
        for (const IconEntry& entry : m_icons)
            entry.icon->Draw(context);
    if (complete)
        m_bar->Draw(context);
}

} // namespace vek
