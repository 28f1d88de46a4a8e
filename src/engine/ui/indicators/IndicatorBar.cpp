/*
 * Turns a list of entries into a row of buttons and draws the bar around them. Setters only change
 * the stored entries and mark the bar dirty; Update and Draw both start with Rebuild, which
 * creates or reuses the buttons and copies the entries into them, then Layout, which shares out
 * the bar's width. Layout remembers the screen rectangle it worked for, so a repeated call costs
 * little until the bar moves, resizes or is rebuilt. Drawing adds the background, then the child
 * items, then the separators between them.
 */
#include "engine/ui/indicators/IndicatorBar.h"

#include "engine/foundation/settings/LocalizationHandler.h"
#include "engine/foundation/settings/LogHandler.h"
#include "engine/graphics/batches/DrawContext.h"
#include "engine/graphics/batches/QuadBatch.h"
#include "engine/graphics/view/Screen.h"
#include "engine/runtime/assets/AssetHandler.h"
#include "engine/runtime/system/UpdateInfo.h"
#include "engine/ui/indicators/IndicatorBarButton.h"
#include "engine/ui/menus/MenuComponents.h"
#include "engine/ui/menus/MenuDefaults.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace vek {
namespace {

constexpr float kPhoneTouchMargin = 50.0f;

bool Near(float a, float b)
{
    return std::fabs(a - b) <= IndicatorBar::kEdgeTolerance;
}

// The button's flag comes from its entry's `invisible`; an entry that is `hidden` has no button at
// all.
bool Shown(const IndicatorBarButton& button)
{
    return !button.hidden;
}

// Scales the texture's whole region onto the rectangle: a region 64 wide on a rectangle 640 wide
// gets an x scale of 10. A region without area is skipped, since the scale divides by its size.
void DrawStretched(QuadBatch& batch, const Texture& texture, const fpRect& rect, uint32_t color)
{
    const fpRect& region = texture.region;
    if (region.width <= 0.0f || region.height <= 0.0f)
        return;
    batch.AddTexture(texture, fpRect(0.0f, 0.0f, region.width, region.height), fpVector2(rect.x, rect.y),
                     color, fpVector2(), fpVector2(rect.width / region.width, rect.height / region.height),
                     0.0f, 0.0f);
}

} // namespace

IndicatorBar::IndicatorBar(MenuComponents* context, MenuItem* parent, const MenuItemDesc& desc, Sprite* node)
    : MenuItem(context, parent, desc, node, kNeverFocusable)
{
    const std::string fill = desc.GetAttribute("fill");
    // Any value other than "minimal" and "no" gives the full background.
    fillMode = fill == "minimal" ? kMinimal : fill == "no" ? kNoFill : kFill;
    centreButtons = desc.GetAttribute("buttonfill") == "center";

    const MenuDefaults& defaults = MenuDefaults::Get();
    // Comes after the attribute is read, so the global option overrides the menu definition.
    if (defaults.indicatorBarsForceBorders)
        fillMode = kFill;
    m_buttonSize = static_cast<float>(Screen::IsPhone() ? defaults.indicatorBarButtonSizeSmallScreen
                                                        : defaults.indicatorBarButtonSize);
    // The handler captures this bar, so the connection must not outlive it. It only sets the flag;
    // the texts are looked up again in the next Rebuild.
    if (LocalizationHandler* handler = LocalizationHandler::Instance())
        m_languageConnection = handler->GetLanguageChangedEvent().Connect([this] { m_dirty = true; });
    disabled = true;
    // Without a context or asset handler the textures stay empty, which the drawing methods test
    // for before using them.
    if (context != nullptr && context->assetHandler != nullptr) {
        AssetHandler& assets = *context->assetHandler;
        m_separator = assets.GetTexture("Textures/IndicatorBar/indicatorbar_separator");
        m_background = assets.GetTexture("Textures/IndicatorBar/bg");
        m_strip = assets.GetTexture("Textures/IndicatorBar/bar_top");
        m_backdropFill = assets.GetTexture("Textures/IndicatorBar/bar_bg_fill");
        m_backdropCorner = assets.GetTexture("Textures/IndicatorBar/bar_bg_corner");
    }
    // Extends the touch area vertically only. ApplyEntry copies the margin to the buttons, so a
    // later change reaches them with the next rebuild.
    if (Screen::IsPhone())
        touchMargin = fpVector2(0.0f, kPhoneTouchMargin);
    m_dynamicPadding = defaults.indicatorBarDynamicButtonsPadding;
}

IndicatorBar::~IndicatorBar() = default;

void IndicatorBar::SetEntries(const IndicatorBarEntry& e1)
{
    SetEntryList({e1});
}

void IndicatorBar::SetEntries2(const IndicatorBarEntry& e1, const IndicatorBarEntry& e2)
{
    SetEntryList({e1, e2});
}

void IndicatorBar::SetEntries3(const IndicatorBarEntry& e1, const IndicatorBarEntry& e2,
                               const IndicatorBarEntry& e3)
{
    SetEntryList({e1, e2, e3});
}

void IndicatorBar::SetEntries4(const IndicatorBarEntry& e1, const IndicatorBarEntry& e2,
                               const IndicatorBarEntry& e3, const IndicatorBarEntry& e4)
{
    SetEntryList({e1, e2, e3, e4});
}

// Replaces all entries; the buttons follow at the next Rebuild. Handing the bar its own list skips
// the copy and just requests that rebuild.
void IndicatorBar::SetEntryList(const std::vector<IndicatorBarEntry>& entries)
{
    if (&entries != &m_entries)
        m_entries = entries;
    m_dirty = true;
}

// An index out of range is logged under the setter's name and gives null, which makes the setter
// do nothing. The pointer is good only until the list is replaced.
IndicatorBarEntry* IndicatorBar::FindEntry(size_t index, const char* setter)
{
    if (index < m_entries.size())
        return &m_entries[index];
    LogHandler::Log(LogChannel::kSystem, LogHandler::kDebug,
                    std::string("IndicatorBar::") + setter + ": no entry " + std::to_string(index) + " of " +
                        std::to_string(m_entries.size()) + " in '" + GetName() + "'");
    return nullptr;
}

void IndicatorBar::SetEntry(size_t index, const IndicatorBarEntry& entry)
{
    if (IndicatorBarEntry* target = FindEntry(index, "SetEntry")) {
        *target = entry;
        m_dirty = true;
    }
}

// Shared by the four flag setters, which pass the member to change. An unchanged value leaves the
// bar clean, so callers may set a flag every frame without causing rebuilds.
void IndicatorBar::SetFlag(size_t index, bool IndicatorBarEntry::*flag, bool value, const char* setter)
{
    IndicatorBarEntry* entry = FindEntry(index, setter);
    if (entry == nullptr || entry->*flag == value)
        return;
    entry->*flag = value;
    m_dirty = true;
}

void IndicatorBar::SetEntryHidden(size_t index, bool value)
{
    SetFlag(index, &IndicatorBarEntry::hidden, value, "SetEntryHidden");
}

void IndicatorBar::SetEntryToggled(size_t index, bool value)
{
    SetFlag(index, &IndicatorBarEntry::toggled, value, "SetEntryToggled");
}

void IndicatorBar::SetEntryInvisible(size_t index, bool value)
{
    SetFlag(index, &IndicatorBarEntry::invisible, value, "SetEntryInvisible");
}

void IndicatorBar::SetEntryFrozen(size_t index, bool value)
{
    SetFlag(index, &IndicatorBarEntry::frozen, value, "SetEntryFrozen");
}

// Brings the buttons in line with the entries when something changed. Buttons are recreated only
// when the number of dynamic or small ones differs; otherwise the existing ones are refilled,
// which keeps the button objects across a mere change of text or flag.
void IndicatorBar::Rebuild()
{
    if (m_dirty) {
        // Cleared before the work, so a change reported during the rebuild is kept for the next
        // one.
        m_dirty = false;
        const bool showSmall = MenuDefaults::Get().showSmallIndicatorButtons;
        int dynamic = 0;
        int small = 0;
        // Counts the entries that get a button. With small buttons switched off, entries of the
        // other kinds are marked hidden in the stored list itself, so the loops below skip them
        // too.
        for (IndicatorBarEntry& entry : m_entries) {
            if (entry.hidden)
                continue;
            if (entry.kind == IndicatorBarEntry::kDynamic)
                ++dynamic;
            else if (showSmall)
                ++small;
            else
                entry.hidden = true;
        }
        if (dynamic != m_dynamicCount || small != m_smallCount) {
            m_dynamicCount = dynamic;
            m_smallCount = small;
            for (const std::shared_ptr<IndicatorBarButton>& button : m_buttons)
                RemoveChild(button);
            m_buttons.clear();
            float x = 0.0f;
            for (const IndicatorBarEntry& entry : m_entries) {
                if (entry.hidden)
                    continue;
                // `crossBackButton` is read only here, when a button is made; refilling an
                // existing button does not look at it.
                const std::shared_ptr<IndicatorBarButton> button =
                    entry.kind == IndicatorBarEntry::kBack && crossBackButton
                        ? IndicatorBarButton::CreateWithTexture(GetContext(), this, entry.kind,
                                                                IndicatorBarButton::kBackCrossIcon,
                                                                entry.observeOnly)
                        : IndicatorBarButton::Create(GetContext(), this, entry.kind, entry.observeOnly);
                // Layout gives positions counted from the bar's left edge, so the button has to be
                // anchored at the top left corner.
                if (button->GetAlignment() != kAlignNorthWest)
                    button->SetAnchorAlignment(kAlignNorthWest);
                AddChild(button);
                m_buttons.push_back(button);
                const fpRect& rect = button->GetRect();
                // A provisional place at the button's own width; the Layout call below replaces
                // it.
                button->SetRect(fpRect(x, 0.0f, rect.width, rect.height));
                x += rect.width;
                ApplyEntry(*button, entry);
            }
        } else {
            // Pairs the n-th entry that is not hidden with the n-th button, the order in which the
            // buttons were made.
            size_t next = 0;
            for (const IndicatorBarEntry& entry : m_entries) {
                if (entry.hidden || next >= m_buttons.size())
                    continue;
                IndicatorBarButton& button = *m_buttons[next++];
                ApplyEntry(button, entry);
                button.PlaceIndicator();
                button.RefreshIndicator();
            }
        }
        // New labels can change the preferred widths while the bar's rectangle stays the same, so
        // Layout must not take its early exit.
        m_laidOut = false;
        Layout();
    }
    // Done on every call, not just after a change, so the buttons follow a layout node whose
    // colour changes over time.
    if (const Sprite* node = GetLayoutNode())
        for (const std::shared_ptr<IndicatorBarButton>& button : m_buttons)
            button->SetButtonColor(node->color);
}

void IndicatorBar::ApplyEntry(IndicatorBarButton& button, const IndicatorBarEntry& entry)
{
    button.toggled = entry.toggled;
    std::string label = entry.text;
    // A text id wins over the literal text. It is resolved on each rebuild, which is how a
    // language change reaches the label.
    if (!entry.textId.empty())
        label = LocalizationHandler::LineOrKey(entry.textId);
    button.SetIndicator(entry.action, label, entry.glyphAlignment);
    button.callback = entry.click;
    button.pressCallback = entry.press;
    button.releaseCallback = entry.release;
    button.frozen = entry.frozen;
    // An invisible entry keeps its button, and so its place in the row; a hidden one takes no
    // space.
    button.hidden = entry.invisible;
    button.touchMargin = touchMargin;
    // Without a cue of its own in the entry, the button keeps the one it has.
    if (entry.clickCue)
        button.clickCue = *entry.clickCue;
}

// Small buttons get the fixed button size and dynamic ones share one common width. That width is
// either the widest preferred width, when the buttons are centred, or an equal part of the space
// the small ones leave.
void IndicatorBar::Layout()
{
    const fpRect& screen = GetScreenRect();
    if (m_laidOut && !RectsDiffer(screen, m_laidOutRect))
        return;
    m_laidOut = true;
    m_laidOutRect = screen;
    const bool showSmall = MenuDefaults::Get().showSmallIndicatorButtons;
    float widest = 0.0f;
    int dynamic = 0;
    int small = 0;
    for (const std::shared_ptr<IndicatorBarButton>& button : m_buttons) {
        if (button->GetKind() == IndicatorBarEntry::kDynamic) {
            widest = std::max(widest, button->GetPreferredWidth() + m_dynamicPadding);
            ++dynamic;
        } else if (showSmall) {
            ++small;
        }
    }
    const float width = screen.width;
    const float smallWidth = static_cast<float>(small) * m_buttonSize;
    const float row = static_cast<float>(dynamic) * widest;
    float start = 0.0f;
    float dynamicWidth = 0.0f;
    // In a bar 1000 wide with one small button of 100 and three dynamic ones whose widest is 200,
    // the row of 600 starts at 200. Without centring, each dynamic button gets (1000 - 100) / 3 =
    // 300.
    if (centreButtons) {
        start = width / 2.0f - row / 2.0f;
        float shrink = 1.0f;
        // The small buttons occupy the left end, so the row may not start before they end. If it
        // then overruns the bar it is shrunk: with a widest of 400 the row of 1200 would start at
        // -100, moves to 100 and shrinks by 900 / 1200 = 0.75, giving three buttons of 300.
        if (start < smallWidth) {
            start = smallWidth;
            // A row without width has nothing to shrink.
            if (width - smallWidth - row < 0.0f && row > 0.0f)
                shrink = (width - smallWidth) / row;
        }
        dynamicWidth = widest * shrink;
    } else if (dynamic > 0) {
        dynamicWidth = (width - smallWidth) / static_cast<float>(dynamic);
    }
    // Centres small and dynamic buttons as one block: one small of 100 and three dynamic of 200 in
    // a width of 1000 start at (1000 - 700) / 2 = 150.
    float groupOffset = 0.0f;
    if (centreAsGroup)
        groupOffset = (width - (static_cast<float>(dynamic) * dynamicWidth + smallWidth)) / 2.0f;
    // Only with centred buttons that are not grouped do the dynamic ones advance from their own
    // start; otherwise both kinds share one position and follow each other in list order.
    const bool ownRun = centreButtons && !centreAsGroup;
    float x = groupOffset;
    float dynamicX = start;
    for (const std::shared_ptr<IndicatorBarButton>& button : m_buttons) {
        const bool isDynamic = button->GetKind() == IndicatorBarEntry::kDynamic;
        const float buttonWidth = isDynamic ? dynamicWidth : m_buttonSize;
        // A reference, so that adding the width below advances the run this button belongs to.
        float& run = isDynamic && ownRun ? dynamicX : x;
        button->SetRect(fpRect(run, 0.0f, buttonWidth, screen.height));
        button->PlaceIndicator();
        button->RefreshIndicator();
        run += buttonWidth;
    }
}

// Box around the shown buttons in screen coordinates, as last laid out; an empty rectangle when
// none is shown.
fpRect IndicatorBar::GetButtonsBounds() const
{
    bool any = false;
    fpVector2 low;
    fpVector2 high;
    for (const std::shared_ptr<IndicatorBarButton>& button : m_buttons) {
        if (!Shown(*button))
            continue;
        const fpRect& r = button->GetScreenRect();
        // The first shown button sets both corners, so the zero start values never stretch the box
        // to the origin.
        low = any ? fpVector2(std::min(low.x, r.x), std::min(low.y, r.y)) : fpVector2(r.x, r.y);
        high = any ? fpVector2(std::max(high.x, r.Right()), std::max(high.y, r.Bottom()))
                   : fpVector2(r.Right(), r.Bottom());
        any = true;
    }
    return any ? fpRect::FromCorners(low, high) : fpRect();
}

void IndicatorBar::Update(const UpdateInfo& info)
{
    // Runs before the base update, so the child buttons update with current entries and places.
    // The separate Layout call catches a bar that moved without being dirty.
    Rebuild();
    Layout();
    MenuItem::Update(info);
}

void IndicatorBar::DrawBackground(QuadBatch& batch, uint32_t color) const
{
    const fpRect& r = GetScreenRect();
    if (fillMode == kFill) {
        if (!m_background.IsEmpty())
            DrawStretched(batch, m_background, r, color);
        if (!m_strip.IsEmpty()) {
            DrawStretched(batch, m_strip, fpRect(r.x, r.y, r.width, kStripHeight), color);
            // A second strip closes the lower side, just below the bar, unless the bar ends at the
            // bottom of the visible area.
            const Screen& screen = Screen::Get(0);
            if (!Near(r.Bottom(), screen.visibleRect.Bottom()))
                DrawStretched(batch, m_strip, fpRect(r.x, r.Bottom(), r.width, kStripHeight), color);
        }
        return;
    }
    // Minimal mode backs each button separately and needs both textures; the no-fill mode draws
    // nothing.
    if (fillMode != kMinimal || m_backdropFill.IsEmpty() || m_backdropCorner.IsEmpty())
        return;
    const fpVector2 corner = m_backdropCorner.GetNaturalSize();
    for (const std::shared_ptr<IndicatorBarButton>& button : m_buttons) {
        if (!Shown(*button) || button->GetAction().empty())
            continue;
        const fpRect& b = button->GetScreenRect();
        // The middle part spans what the two corners leave: 160 for a button of 200 with corners
        // of 20. It is left out when the corners use up the width.
        if (b.width - 2.0f * corner.x > 0.0f)
            DrawStretched(batch, m_backdropFill,
                          fpRect(b.x + corner.x, b.y, b.width - 2.0f * corner.x, b.height), color);
        DrawStretched(batch, m_backdropCorner, fpRect(b.x, b.y, corner.x, b.height), color);
        // The mirrored corner closes the right side.
        const fpRect& region = m_backdropCorner.region;
        // The negative x scale makes the texture run leftwards from the button's right edge. The
        // test keeps the divisions away from zero.
        if (region.width > 0.0f && region.height > 0.0f)
            batch.AddTexture(m_backdropCorner, fpRect(0.0f, 0.0f, region.width, region.height),
                             fpVector2(b.Right(), b.y), color, fpVector2(),
                             fpVector2(-corner.x / region.width, b.height / region.height), 0.0f, 0.0f);
    }
}

void IndicatorBar::DrawSeparators(QuadBatch& batch) const
{
    if (m_separator.IsEmpty() || fillMode == kMinimal)
        return;
    const fpRect& r = GetScreenRect();
    const fpRect& visible = Screen::Get(0).visibleRect;
    // Each edge once, left to right; drawn every frame, so kept off the heap's node allocations.
    std::vector<float> edges;
    // The upper bound, two bar edges and two per button, so the vector does not grow while it is
    // filled.
    edges.reserve(2 + 2 * m_buttons.size());
    // The bar's own edges count unless it spans the visible width.
    if (!(Near(r.x, visible.x) && Near(r.Right(), visible.Right()))) {
        edges.push_back(r.x);
        edges.push_back(r.Right());
    }
    for (const std::shared_ptr<IndicatorBarButton>& button : m_buttons) {
        if (!Shown(*button))
            continue;
        edges.push_back(button->GetScreenRect().x);
        edges.push_back(button->GetScreenRect().Right());
    }
    // Removing duplicates works on neighbours, hence the sort first. Adjacent buttons that share
    // an edge then get one separator instead of two.
    std::sort(edges.begin(), edges.end());
    edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
    const fpVector2 size = m_separator.GetNaturalSize();
    for (const float x : edges) {
        // An edge on the border of the visible area separates nothing.
        if (Near(x, visible.x) || Near(x, visible.Right()))
            continue;
        // Centred on the edge: a separator 4 wide for an edge at 300 starts at 298, before
        // snapping.
        batch.AddTexture(m_separator, SnapToPixel(fpVector2(x - size.x / 2.0f, r.y)));
    }
}

void IndicatorBar::Draw(DrawContext& context)
{
    // Comes before the hidden test, so entries and places stay current even while the bar is not
    // drawn, and a change made since the last Update shows in this frame.
    Rebuild();
    Layout();
    if (hidden || context.quadBatch == nullptr)
        return;
    const uint32_t color = Color4::ToPackedPremultiplied(GetColor());
    DrawBackground(*context.quadBatch, color);
    MenuItem::Draw(context);
    DrawSeparators(*context.quadBatch);
}

} // namespace vek
