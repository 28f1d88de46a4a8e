/*
 * Shows the loot of a battle as a row of items that have to be opened and looked at before the
 * menu lets itself be closed. Activating the focused item starts a countdown; Update runs it down
 * and then calls OpenItem, which credits the money of a bag's children and spreads them over the
 * row. OpenAll takes the same path for the whole row without waiting. Changes to the opened and
 * seen flags are followed by UpdateDoneState, which decides whether Close works and what the bar
 * and status bar say. Draw turns the remaining times into shake, flash and tint.
 */
#include "game/menus/items/LootMenu.h"

#include "engine/foundation/color/PackedColor.h"
#include "engine/foundation/math/fpMatrix4.h"
#include "engine/foundation/settings/CheckReleaseError.h"
#include "engine/foundation/settings/LocalizationHandler.h"
#include "engine/graphics/batches/DrawContext.h"
#include "engine/graphics/batches/QuadBatch.h"
#include "engine/graphics/device/BlendMode.h"
#include "engine/graphics/particles/ParticleManager.h"
#include "engine/runtime/input/UserInput.h"
#include "engine/runtime/system/UpdateInfo.h"
#include "engine/ui/indicators/IndicatorBar.h"
#include "engine/ui/indicators/IndicatorBarEntry.h"
#include "engine/ui/menus/MenuComponents.h"
#include "engine/ui/menus/MenuNavigation.h"
#include "game/definitions/items/Rarity.h"
#include "game/definitions/presentation/MenuDefinition.h"
#include "game/hud/GameUIComponents.h"
#include "game/menus/crew/InfoScreen.h"
#include "game/menus/crew/StatusBar.h"
#include "game/menus/frontend/ScreenFill.h"
#include "game/menus/items/LootOpening.h"
#include "game/menus/items/LootScrollArea.h"
#include "game/mission/objects/LootRecord.h"
#include "game/session/campaign/CampaignMoney.h"
#include "game/session/game/GameSession.h"
#include "game/visual/ParticleSetLoading.h"
#include "game/world/World.h"

#include <algorithm>
#include <string>

namespace vek {
namespace {

// Without a context or asset handler there are no particles, and the items are handed a null
// manager.
std::unique_ptr<ParticleManager> LoadEffects(MenuComponents* context)
{
    if (context == nullptr || context->assetHandler == nullptr)
        return nullptr;
    return LoadParticleSet(*context->assetHandler, LootMenu::kEffectsFile, "The loot menu");
}

// The constructor takes its world from here, so the menu can't be built on a context without the
// battle's interface components.
World& WorldOf(MenuComponents* context)
{
    GameUIComponents* hud = GameUIComponents::From(context);
    VEK_CHECK(hud != nullptr, "The loot menu opens only over a battle.");
    return hud->world;
}

// Takes the option as a pointer to member, so that missing menu definitions read as false for
// whichever switch is asked.
bool MenuSwitch(bool MenuDefinition::*option)
{
    const MenuDefinition* options = MenuDefinition::GetDefault();
    return options != nullptr && options->*option;
}

// Scales the three colour channels by alpha and puts alpha in the top byte, replacing the one in
// color. A channel of 200 at alpha 128 becomes 200 * 128 / 255 = 100.
uint32_t Premultiplied(uint32_t color, uint32_t alpha)
{
    const auto channel = [&](int shift) { return ((color >> shift) & 0xFFu) * alpha / 255u; };
    return channel(0) | (channel(8) << 8) | (channel(16) << 16) | (alpha << 24);
}

// FillScreen runs outside the quad batch: the batch is ended first and begun again after, so it
// has to be open on entry and is open again for whatever draws next.
void Fill(DrawContext& context, uint32_t color)
{
    if (context.quadBatch)
        context.quadBatch->End();
    FillScreen(context, color);
    if (context.quadBatch)
        context.quadBatch->Begin(kBlendAlpha, fpMatrix4::Identity());
}

} // namespace

LootMenu::LootMenu(MenuComponents* context, std::shared_ptr<const LootList> loot)
    : Menu(context, kLayoutFile, kLayoutName), m_world(&WorldOf(context)), m_loot(std::move(loot)),
      m_particles(LoadEffects(context)), m_row(FindChild<LootScrollArea>(kRowName)),
      m_info(std::make_unique<InfoScreen>(context, m_world->GetSession()))
{
    if (m_row) {
        // Not focused by the menu: accept goes to the bar's open entry, the rest reaches the row's own
        // navigation as the menu hands its input down.
        m_row->disabled = true;
        // The position is the current row size, so each record is appended and the list's order is
        // kept.
        if (m_loot)
            for (const LootRecord& record : m_loot->records)
                AddItem(record, m_row->GetItems().size());
        m_row->position.x = kSlideIn * m_row->GetRect().width;
        m_row->focusedOnTop = true;
    }
    m_status = FindChild<StatusBar>(kStatusBarName);
    m_bar = FindChild<IndicatorBar>(kBarName);
    if (m_bar)
        m_bar->SetEntries2(IndicatorBarEntry::MakeCancel([this] { Close(); }),
                           IndicatorBarEntry("menu_accept", "loot_open", [this] { OnOpenEntry(); }));
    UpdateDoneState();
}

LootMenu::~LootMenu() = default;

void LootMenu::SetImageLoader(const InfoPanel::ImageLoader& loader)
{
    m_iconLoader = loader;
    m_info->SetImageLoader(loader);
    if (m_row)
        for (const auto& item : m_row->GetItems())
            item->SetIconLoader(loader);
}

void LootMenu::AddItem(const LootRecord& record, size_t position)
{
    if (!m_row)
        return;
    // Items already in the row get their icon loader from SetImageLoader; those added later, such
    // as a bag's contents, get it here.
    auto item = std::make_shared<LootMenuItem>(GetContext(), m_row, m_particles.get());
    if (m_iconLoader)
        item->SetIconLoader(m_iconLoader);
    m_row->InsertItem(position, item);
    item->SetLoot(record);
    // The callback is stored in the item itself. Capturing the shared pointer would make the item
    // own itself and never be freed, hence the raw one.
    LootMenuItem* raw = item.get();
    item->callback = [this, raw] { OnItemClicked(*raw); };
}

void LootMenu::OnItemClicked(LootMenuItem& item)
{
    // RunCountdown opens the focused item, so a click on another one must not start a countdown.
    if (m_row && m_row->GetFocusedItem() == &item)
        OnItemActivated(item);
}

void LootMenu::OnItemActivated(LootMenuItem& item)
{
    // One opening at a time: a further activation during the countdown is ignored and does not
    // restart it.
    if (item.opened || m_countdown > 0.0f)
        return;
    const int32_t kind = item.GetKind();
    const LootOpening opening = GetLootOpening(kind);
    m_flashColor = opening.flashColor;
    m_countdown = m_countdownLength = opening.countdownSeconds;
    PlayCue(opening.cue);
    item.StartOpenEffect(kind, kOpenEffectSeconds);
}

void LootMenu::RunCountdown(float dt, LootMenuItem& focused)
{
    if (m_countdown <= 0.0f)
        return;
    m_countdown -= dt;
    if (m_countdown > 0.0f)
        return;
    m_countdown = 0.0f;
    // Looked up before OpenItem, which may replace the item's loot with its first child.
    const LootOpening opening = GetLootOpening(focused.GetKind());
    // A flashing opening restarts shake and flash at full length, one with stopsShake ends a shake
    // still running, and the others leave it to fade out.
    if (opening.flashes) {
        m_shake = m_shakeLength = opening.shakeSeconds;
        m_flashOn = opening.flashOnSeconds;
        m_flashFade = m_flashFadeLength = opening.flashFadeSeconds;
    } else if (opening.stopsShake) {
        m_shake = 0.0f;
    }
    OpenItem(focused);
}

void LootMenu::OpenItem(LootMenuItem& item)
{
    item.opened = true;
    // A copy, because SetLoot below replaces the item's loot while the children are still being
    // read.
    const LootRecord record = item.GetLoot();
    if (!record.children.empty()) {
        // Every child revealed here is credited: the later ones become opened entries of their own.
        int64_t money = 0;
        for (const LootRecord& child : record.children)
            money += child.money;
        if (money != 0)
            AddCampaignMoney(m_world->GetSession().GetPersistent(), money);
        item.SetLoot(record.children.front());
        const auto& items = m_row->GetItems();
        // The first child takes over the bag's own place and the rest follow it: a bag at index 2
        // with three children fills 2, 3 and 4.
        const size_t at =
            static_cast<size_t>(std::find_if(items.begin(), items.end(),
                                             [&item](const auto& entry) { return entry.get() == &item; }) -
                                items.begin());
        for (size_t i = 1; i < record.children.size(); ++i)
            AddItem(record.children[i], at + i);
    }
    UpdateDoneState();
}

void LootMenu::OpenAll()
{
    if (!m_row)
        return;
    bool openedAny = false;
    // By index: opening a bag inserts its contents, which this walk then reaches too.
    for (size_t i = 0; i < m_row->GetItems().size(); ++i) {
        // Holds the item by a shared pointer of its own, since inserting a bag's contents can move
        // the row's storage during the loop.
        const std::shared_ptr<LootMenuItem> item = m_row->GetItems()[i];
        // Skipping counts as having looked at the item; otherwise the menu would still refuse to
        // close.
        item->seen = true;
        // A bag whose first child is a bag shows that one next, closed.
        while (!item->opened) {
            item->StartOpenEffect(kRarityDefault, kOpenEffectSeconds);
            OpenItem(*item);
            openedAny = true;
        }
    }
    if (openedAny)
        PlayCue(kSkipCue);
    // Needed even if nothing was opened, because the seen flags may have changed, and OpenItem
    // checked before later items were marked.
    UpdateDoneState();
}

void LootMenu::OnOpenEntry()
{
    LootMenuItem* focused = m_row ? m_row->GetFocusedItem() : nullptr;
    // A closed item is opened first. With an opened one in focus, accept leaves the menu only when
    // all are done and otherwise does nothing.
    if (focused && !focused->opened)
        focused->Activate();
    else if (m_allDone)
        Close();
}

void LootMenu::UpdateDoneState()
{
    // An empty or missing row counts as done, so the menu can then be closed at once.
    m_allDone = true;
    if (m_row)
        for (const auto& item : m_row->GetItems())
            m_allDone = m_allDone && item->opened && item->seen;
    if (m_allDone && m_bar) {
        m_bar->SetEntry(kOpenEntry, IndicatorBarEntry("menu_accept", "continue", [this] { Close(); }));
        // Update may have hidden this entry while an opened item was in focus, and it stops
        // setting the visibility once all is done.
        m_bar->SetEntryInvisible(kOpenEntry, false);
    }
    UpdateStatusText();
}

void LootMenu::UpdateStatusText()
{
    std::string text;
    // The hint appears only after a refused close. Closed items are named before unseen ones, and
    // the text becomes empty once all is done.
    if (m_closeAttempted && !m_allDone && m_row) {
        const auto& items = m_row->GetItems();
        if (std::any_of(items.begin(), items.end(), [](const auto& item) { return !item->opened; }))
            text = LocalizationHandler::LineOrKey("loot_blocked_closed");
        else if (std::any_of(items.begin(), items.end(), [](const auto& item) { return !item->seen; }))
            text = LocalizationHandler::LineOrKey("loot_blocked_examine");
    }
    if (m_status && m_status->GetInfoText() != text)
        m_status->SetInfoText(text);
}

void LootMenu::Close()
{
    // Cancel, continue and tap all end up here, so this one test keeps the menu open until the
    // loot is done.
    if (m_allDone) {
        Menu::Close();
        return;
    }
    m_closeAttempted = true;
    UpdateStatusText();
}

bool LootMenu::HandleInput(UserInput& input)
{
    if (closed || IsClosing())
        return true;
    const ScreenInputFilter filter(*this, input);
    // While the countdown runs no input reaches the row, so the player can't move the focus off
    // the item that is about to open.
    if (m_countdown > 0.0f || !m_row)
        return false;
    if (!m_allDone && input.ConsumePressed(kSkipAction)) {
        OpenAll();
        return true;
    }
    if (input.ConsumePressed("menu_cancel")) {
        Close();
        return true;
    }
    if (m_info->HandleInput(input) || Menu::HandleInput(input))
        return true;
    // Comes last, so that a tap already handled by the info screen or a widget does not also close
    // the menu.
    if (input.pointer.tap && MenuSwitch(&MenuDefinition::TapOnMissionCompleteToContinue)) {
        Close();
        return true;
    }
    return false;
}

void LootMenu::Update(const UpdateInfo& info)
{
    const float dt = info.dt;
    // These run down before RunCountdown, so a flash or shake started there keeps its full length
    // for this frame.
    m_shake = std::max(0.0f, m_shake - dt);
    m_flashOn = std::max(0.0f, m_flashOn - dt);
    m_flashFade = std::max(0.0f, m_flashFade - dt);
    if (LootMenuItem* focused = m_row ? m_row->GetFocusedItem() : nullptr) {
        RunCountdown(dt, *focused);
        const bool changed = focused != m_lastShown;
        // Called on each update and not just on a new focus, because opening a bag changes the
        // focused item's loot name while the focus stays.
        m_info->BuildItemInfo(focused->GetLoot().name, "", changed);
        m_lastShown = focused;
        if (m_bar && !m_allDone)
            m_bar->SetEntryInvisible(kOpenEntry, focused->opened || m_countdown > 0.0f);
    }
    bool changed = false;
    if (m_row) {
        LootMenuItem* focused = m_row->GetFocusedItem();
        for (const auto& item : m_row->GetItems()) {
            item->selectedInRow = item.get() == focused;
            if (item->selectedInRow && !item->seen) {
                // Being in focus is enough to count as seen, even while closed. Contents spread
                // from a bag thus need the focus one by one unless OpenAll marks them.
                item->seen = true;
                changed = true;
            }
        }
    }
    if (changed)
        UpdateDoneState();
    Menu::Update(info);
    m_info->Update(info);
}

bool LootMenu::FlashesScreen() const
{
    return MenuSwitch(&MenuDefinition::LootFlashScreen);
}

uint32_t LootMenu::GetScreenTint() const
{
    if (m_countdown > 0.0f) {
        if (!FlashesScreen() || m_countdownLength <= 0.0f)
            return ColorClear();
        // Goes from clear to black as time runs out: with 0.5 of 2 seconds left the blend is 1 -
        // 0.25 = 0.75.
        return LerpColorRgb(ColorClear(), ColorBlack(), 1.0f - m_countdown / m_countdownLength);
    }
    if (m_flashFade > 0.0f && m_flashFadeLength > 0.0f)
        return Premultiplied(m_flashColor, FlashFadeAlpha(1.0f - m_flashFade / m_flashFadeLength));
    return ColorClear();
}

void LootMenu::Draw(DrawContext& context)
{
    if (m_row) {
        // Each draw picks a new direction, and the distance shrinks with the time left: at half
        // the shake it is half of kShakeDistance. Without a shake the offset is set back to zero.
        m_row->shakeOffset = m_shake > 0.0f && m_shakeLength > 0.0f
                                 ? m_random.UnitVector() * (kShakeDistance * m_shake / m_shakeLength)
                                 : fpVector2();
        m_row->ApplyScroll();
    }
    if (context.screenIndex == 0)
        m_info->Draw(context);
    Menu::Draw(context);
    if (context.screenIndex != screen)
        return;
    // Drawn after the menu, so the flash covers it. The fade's time starts together with the
    // flash, so part of it has passed when the full colour ends.
    if (FlashesScreen() && m_flashOn > 0.0f)
        Fill(context, m_flashColor);
    if (context.screenIndex == 0 && (m_countdown > 0.0f || m_flashFade > 0.0f)) {
        const uint32_t tint = GetScreenTint();
        // A tint with no alpha would change nothing, so the batch is not interrupted for it.
        if ((tint >> 24) != 0u)
            Fill(context, tint);
    }
}

void LootMenu::PlayCue(const char* cue) const
{
    m_world->PlaySound(const_string_ref(cue), 1.0f, 1.0f);
}

} // namespace vek
