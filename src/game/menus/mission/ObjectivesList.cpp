/*
 * Keeps a vector of objective rows, each paired with a child item, and moves, fades and removes
 * them over time. SetObjective adds or changes a row, while CompleteObjective and FadeOutAll only
 * start a timer; Update runs the timers, erases expired rows and closes the gaps. A layout pass
 * sets a row's text and its slide target, and Slide then moves the item there frame by frame. The
 * list's own alpha multiplies each row's fade, and Draw applies the result to labels and icons.
 */
#include "game/menus/mission/ObjectivesList.h"

#include "engine/foundation/settings/LocalizationHandler.h"
#include "engine/graphics/batches/DrawContext.h"
#include "engine/graphics/batches/QuadBatch.h"
#include "engine/graphics/sprites/SpriteManager.h"
#include "engine/runtime/assets/AssetHandler.h"
#include "engine/runtime/system/UpdateInfo.h"
#include "engine/ui/menus/MenuComponents.h"
#include "engine/ui/widgets/Label.h"
#include "game/hud/SpriteAlpha.h"
#include "game/menus/mission/ObjectiveEntryItem.h"
#include "game/menus/mission/ObjectiveRowText.h"

#include <algorithm>
#include <cmath>

namespace vek {
namespace {

// Differences below this count as no movement, so a repeated layout does not restart a slide.
constexpr float kMoveEpsilon = 0.00001f;
// The last fifth of a completed row's 1.25 s is its fade.
constexpr float kFadeShare = 0.2f;

bool PointsDiffer(const fpVector2& a, const fpVector2& b)
{
    return std::fabs(a.x - b.x) >= kMoveEpsilon || std::fabs(a.y - b.y) >= kMoveEpsilon;
}

// Asked only before a new row is made: 2 of 3 gets a row, 3 of 3 does not. A row already listed
// keeps showing 3/3 until it is completed.
bool NothingToShow(int32_t count, int32_t target)
{
    return (target > 1 && count == target) || (count == 0 && target == 0) || (count == 1 && target == 1);
}

} // namespace

ObjectivesList::ObjectivesList(MenuComponents* context, MenuItem* parent, const MenuItemDesc& desc,
                               Sprite* node)
    : MenuItem(context, parent, desc, node, kNeverFocusable)
{
    // The row texts are stored as ids and localized during layout, so laying out again is enough
    // to change their language.
    if (LocalizationHandler* texts = LocalizationHandler::Instance())
        m_languageConnection = texts->GetLanguageChangedEvent().Connect([this] { LayoutAll(); });
}

ObjectivesList::~ObjectivesList() = default;

bool ObjectivesList::SetObjective(int32_t id, const std::string& name, const std::string& textId,
                                  const std::string& icon, int32_t count, int32_t target)
{
    // Either key is enough for a match, so a new id with a known name updates the old row instead
    // of adding a second one.
    const auto found = std::find_if(m_entries.begin(), m_entries.end(),
                                    [&](const Entry& entry) { return entry.id == id || entry.name == name; });
    if (found != m_entries.end()) {
        // Unchanged numbers return before any layout, which makes it cheap to report the same
        // state repeatedly.
        if (found->count == count && found->target == target)
            return false;
        found->count = count;
        found->target = target;
        LayoutEntry(*found, found->row);
        return false;
    }
    if (NothingToShow(count, target))
        return false;
    MenuComponents* context = GetContext();
    // The row's sprite comes from the manager of the list's own layout node; without one the tree
    // is empty and the row has no label or icon panel.
    const SpriteManager* sprites = GetLayoutNode() != nullptr ? GetLayoutNode()->manager : nullptr;
    SpritePtr tree =
        sprites != nullptr ? sprites->CreateSprite(ObjectiveEntryItem::kSpriteName) : SpritePtr();
    auto item = std::make_shared<ObjectiveEntryItem>(context, this, std::move(tree));
    AddChild(item);
    Entry entry;
    entry.item = std::move(item);
    entry.id = id;
    entry.row = int32_t(m_entries.size());
    entry.count = count;
    entry.target = target;
    if (context != nullptr && context->assetHandler != nullptr && !icon.empty())
        entry.icon = context->assetHandler->FindTexture(icon);
    entry.textId = textId;
    entry.name = name;
    m_entries.push_back(std::move(entry));
    // The row must be in the vector before this, since its height above the base line depends on
    // the number of entries.
    LayoutEntry(m_entries.back(), m_entries.back().row);
    // One more row pushes the earlier ones up. The new row is laid out twice, but its target is
    // the same the second time, so its slide goes on.
    if (m_entries.size() > 1)
        LayoutAll();
    return true;
}

void ObjectivesList::CompleteObjective(const std::string& name)
{
    for (Entry& entry : m_entries)
        if (entry.name == name && !entry.completing) {
            entry.completing = true;
            entry.fadeTimer = kCompleteSeconds;
        }
}

void ObjectivesList::FadeOutAll()
{
    // The 0.25 s timer equals the last fifth of 1.25 s, so these rows start fading at once instead
    // of lingering first.
    for (Entry& entry : m_entries)
        if (!entry.completing) {
            entry.completing = true;
            entry.fadeTimer = kFadeAllSeconds;
        }
}

bool ObjectivesList::GetEntryCenter(const std::string& name, fpVector2& center) const
{
    const auto found = std::find_if(m_entries.begin(), m_entries.end(),
                                    [&](const Entry& entry) { return entry.name == name; });
    if (found == m_entries.end())
        return false;
    Label* label = found->item->GetLabel();
    const fpRect box = label != nullptr ? label->GetTextBounds() : found->item->GetScreenRect();
    center = fpVector2(box.x + box.width / 2.0f, box.y + box.height / 2.0f);
    return true;
}

void ObjectivesList::LayoutEntry(Entry& entry, int32_t row)
{
    ++m_layoutCount;
    entry.row = row;
    ObjectiveEntryItem& item = *entry.item;
    if (Label* label = item.GetLabel())
        label->SetText(ObjectiveRowText(entry.textId, entry.count, entry.target));
    // A row without an icon stacks by its own height, so that rows never pile up on one line.
    MenuItem* iconPanel = item.GetIconPanel();
    const float height =
        !entry.icon.IsEmpty() && iconPanel != nullptr ? iconPanel->GetRect().height : item.GetRect().height;
    const fpRect& list = GetScreenRect();
    // Counts this row too: with three rows 30 high, row 0 goes to 80 - 90 = -10 and row 2 to 80 -
    // 30 = 50 from the list's top, so the last one ends at 80.
    const float rowsBelow = float(int32_t(m_entries.size()) - row);
    const fpVector2 target(list.x, list.y + kBaseLine - height * rowsBelow);
    // A slide starts only for a new target. A new row comes from the base line, a placed one from
    // its previous target.
    if (!entry.moved || PointsDiffer(target, entry.to)) {
        entry.from = entry.moved ? entry.to : fpVector2(list.x, list.y + kBaseLine);
        entry.to = target;
        entry.moveProgress = 1.0f;
        entry.moved = true;
    }
    // A zero step places the item at once, without waiting for the next update.
    Slide(entry, 0.0f);
}

void ObjectivesList::LayoutAll()
{
    for (size_t i = 0; i < m_entries.size(); ++i)
        LayoutEntry(m_entries[i], int32_t(i));
}

void ObjectivesList::Slide(Entry& entry, float dt)
{
    // Progress runs down from 1 to 0. The cubic turns 1 into 0, 0.5 into 0.5 and 0 into 1, so a
    // row starts and stops gently.
    entry.moveProgress = std::max(entry.moveProgress - dt / kSlideSeconds, 0.0f);
    const float p = entry.moveProgress;
    const float eased = 1.0f - 3.0f * p * p + 2.0f * p * p * p;
    const fpVector2 at = entry.from + (entry.to - entry.from) * eased;
    const fpRect& rect = entry.item->GetScreenRect();
    // Only the position changes; the size stays the item's own.
    entry.item->SetScreenRect(fpRect(at.x, at.y, rect.width, rect.height));
}

void ObjectivesList::Update(const UpdateInfo& info)
{
    MenuItem::Update(info);
    bool removed = false;
    for (auto it = m_entries.begin(); it != m_entries.end();) {
        if (it->completing)
            it->fadeTimer -= info.dt;
        if (it->completing && it->fadeTimer < 0.0f) {
            // The child is removed first, because erasing the entry drops the pointer needed to
            // find it.
            RemoveChild(it->item);
            it = m_entries.erase(it);
            removed = true;
            continue;
        }
        if (it->moveProgress > 0.0f)
            Slide(*it, info.dt);
        ++it;
    }
    // Done once after the loop, so several rows expiring together cause one pass, which also
    // renumbers the rows left.
    if (removed || m_relayoutRequested)
        LayoutAll();
    m_relayoutRequested = false;
    const float step = kHideAlphaPerSecond * info.dt;
    // The hide request lasts one update and must be repeated to keep the list hidden. At 4 per
    // second a full fade takes 0.25 s; a frame of 0.05 s changes the alpha by 0.2.
    m_alpha = std::clamp(m_alpha + (m_hideRequested ? -step : step), 0.0f, 1.0f);
    m_hideRequested = false;
    SetSpriteAlpha(*this, m_alpha);
}

float ObjectivesList::GetEntryAlpha(const Entry& entry) const
{
    float alpha = m_alpha;
    if (entry.completing) {
        // With 0.125 s left the share is 0.1, which gives half the list's alpha; at 0.25 s or more
        // the row is still at full strength.
        const float share = std::max(entry.fadeTimer / kCompleteSeconds, 0.0f);
        if (share < kFadeShare)
            alpha *= share / kFadeShare;
    }
    return std::clamp(alpha, 0.0f, 1.0f);
}

void ObjectivesList::Draw(DrawContext& context)
{
    if (hidden || clipped)
        return;
    // Placed and faded before drawing, so that the frame shows this frame's rows.
    if (!m_entries.empty() && RectsDiffer(GetScreenRect(), m_laidOutRect)) {
        // The targets are in screen units, so they go stale when the list itself moves or changes
        // size.
        LayoutAll();
        m_laidOutRect = GetScreenRect();
    }
    // Each label gets its own row's alpha here, after Update has set the whole list's.
    for (const Entry& entry : m_entries)
        if (Label* label = entry.item->GetLabel())
            SetSpriteAlpha(*label, GetEntryAlpha(entry));
    MenuItem::Draw(context);
    for (const Entry& entry : m_entries)
        DrawIcon(context, entry, GetEntryAlpha(entry));
}

void ObjectivesList::DrawIcon(DrawContext& context, const Entry& entry, float alpha) const
{
    MenuItem* panel = entry.item->GetIconPanel();
    if (entry.icon.IsEmpty() || panel == nullptr || context.quadBatch == nullptr || entry.item->hidden)
        return;
    uint32_t color = ColorWhite();
    if (entry.completing || alpha < 1.0f) {
        const uint32_t grey = uint32_t(std::lround(alpha * 255.0f));
        // The same value fills all four bytes, so colour and alpha fade together: an alpha of 0.5
        // gives 128, or 0x80808080.
        color = grey | grey << 8 | grey << 16 | grey << 24;
    }
    const fpRect& rect = panel->GetScreenRect();
    context.quadBatch->AddTexture(entry.icon, fpVector2(rect.x, rect.y), color);
}

} // namespace vek
