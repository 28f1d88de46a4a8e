/*
 * Runs the settings screen as a column of category buttons beside one attached page of rows. The
 * constructor builds the pages up front, and SelectCategory, which alone changes the current index
 * and the open flag, swaps them in and out of the panel. Input goes to the capture's message
 * first, then to the category buttons, the open page and the column. A reset blocks input until
 * its second half has run, and the destructor saves what changed, with the notification sometimes
 * shown later by a static listener.
 */
#include "game/menus/options/OptionsMenu.h"

#include "engine/audio/ISoundPlayer.h"
#include "engine/foundation/files/FileHandler.h"
#include "engine/foundation/settings/CheckReleaseError.h"
#include "engine/foundation/settings/LocalizationHandler.h"
#include "engine/foundation/settings/LogHandler.h"
#include "engine/foundation/settings/SettingsHandler.h"
#include "engine/graphics/batches/DrawContext.h"
#include "engine/graphics/sprites/SpriteManager.h"
#include "engine/graphics/view/Screen.h"
#include "engine/runtime/assets/AssetHandler.h"
#include "engine/runtime/assets/AssetLoadError.h"
#include "engine/runtime/input/IInputHandler.h"
#include "engine/runtime/input/UserInput.h"
#include "engine/runtime/popups/NotificationQueue.h"
#include "engine/runtime/popups/PopupStack.h"
#include "engine/runtime/system/MainThread.h"
#include "engine/runtime/system/UpdateInfo.h"
#include "engine/runtime/work/WorkQueues.h"
#include "engine/ui/indicators/IndicatorBar.h"
#include "engine/ui/menus/MenuComponents.h"
#include "engine/ui/menus/MenuInput.h"
#include "engine/ui/widgets/CompoundButton.h"
#include "engine/ui/widgets/Label.h"
#include "engine/ui/widgets/ScrollArea.h"
#include "game/definitions/presentation/MenuDefinition.h"
#include "game/menus/options/OptionsLanguage.h"
#include "game/menus/options/OptionsMenuItem.h"
#include "game/menus/options/OptionsPages.h"
#include "game/session/saves/BuildVersion.h"

#include <boost/format.hpp>

#include <mutex>
#include <utility>

namespace vek {
namespace {

constexpr const char* kDescriptionSuffix = "_desc";
constexpr const char* kSavedNotification = "notification_settings_saved";

// Reset in this order; the safe-area scale and the language stay as the player set them.
constexpr const char* kResetBools[] = {"Game.ConfirmGuard",      "Game.ShowDamage",    "Game.SkipMovement",
                                       "Game.Minimap",           "Game.DirectAim",     "Game.Rumble",
                                       "Game.SkipIntroCutscene", "Visualizer.EnableAO"};

// A category button owning its own copy of the layout's sprite.
class CategoryButton : public CompoundButton
{
public:
    // The base is built on the raw tree first, then the body hands over ownership, so the sprite
    // lives as long as the button that uses it.
    CategoryButton(MenuComponents* context, SpritePtr tree)
        : CompoundButton(context, nullptr, MenuItemDesc::Empty(), tree.get())
    {
        OwnLayoutTree(std::move(tree));
    }
};

SpritePtr CreateButtonTree(MenuComponents* context)
{
    SpritePtr tree;
    try {
        if (context->assetHandler != nullptr)
            if (const auto set = context->assetHandler->GetSpriteManager(OptionsMenu::kLayoutFile))
                tree = set->CreateSprite(OptionsMenu::kButtonSprite);
    } catch (const AssetLoadError& error) {
        LogHandler::Log(LogChannel::kSystem, LogHandler::kError, error.what());
        return nullptr;
    }
    if (!tree)
        LogHandler::Log(LogChannel::kSystem, LogHandler::kError,
                        (boost::format("Options menu: '%1%' is missing from '%2%'; the category has no art") %
                         OptionsMenu::kButtonSprite % OptionsMenu::kLayoutFile)
                            .str());
    return tree;
}

// The right and bottom edges are outside: with x 10 and width 20, a point at 10 is in and one at
// 30 is not, so two buttons that share an edge never both match.
bool Contains(const fpRect& rect, const fpVector2& point)
{
    return point.x >= rect.x && point.x < rect.x + rect.width && point.y >= rect.y &&
           point.y < rect.y + rect.height;
}

// A save that completes after its write reports on the platform's save-status event.
struct PendingSave
{
    std::mutex mutex;
    ConnectionHandle listener;
    // 0 means that no save is awaited.
    int32_t saveId = 0;
    int32_t screen = 0;
};

PendingSave& GetPendingSave()
{
    static PendingSave pending;
    return pending;
}

} // namespace

OptionsMenu::OptionsMenu(MenuComponents* context, bool inGame)
    : OptionsMenu(context, inGame, MenuDefinition::GetDefault())
{
}

OptionsMenu::OptionsMenu(MenuComponents* context, bool /*inGame*/, const MenuDefinition* options)
    : Menu(context, kLayoutFile, kLayoutName), m_options(options), m_capture(context),
      m_alive(std::make_shared<OptionsMenu*>(this))
{
    // The definition is used unchecked from here on, so a null one must stop here.
    VEK_CHECK(options != nullptr, "The options menu needs the \"default\" menu definition");
    m_categoryPanel = FindChild<MenuItem>("panel_categories");
    m_optionsPanel = FindChild<MenuItem>("panel_options");
    m_description = FindChild<Label>("label_description");
    m_version = FindChild<Label>("label_version");
    m_bar = FindChild<IndicatorBar>("indicatorbar_bot");
    if (m_bar != nullptr) {
        m_bar->SetEntries4(IndicatorBarEntry::MakeCancel([this] { Close(); }),
                           IndicatorBarEntry("menu_sell", "menu_options_reset", [this] { OnResetPressed(); }),
                           IndicatorBarEntry(), IndicatorBarEntry());
        // These two places belong to the key binding rows, which fill them with slot hints, so
        // they start out hidden.
        m_bar->SetEntryHidden(2, true);
        m_bar->SetEntryHidden(3, true);
    }
    if (m_version != nullptr)
        m_version->SetText(FormatVersionText(GetBuildVersion()));

    const OptionsPages pages(
        context, options,
        [this](int32_t slot, const std::string& action, const std::string& shown) {
            OnKeyBindingRequest(slot, action, shown);
        },
        m_bar, m_version != nullptr, GetPumpedWorkQueue());
    for (const OptionsPage& page : pages.Build())
        AddCategory(page.textId, page.textId + kDescriptionSuffix, page.items, context->clickSound,
                    page.scrollLocked, {});
    if (options->InputOptions && context->inputHandler != nullptr)
        m_connections.push_back(context->inputHandler->GetButtonEvent().Connect(
            [this](ButtonEnum code) { OnInputPressed(code); }));

    // The first category is shown but not entered, so the player starts on the column. This has to
    // follow the loop, as the index refers to the list built there.
    SelectCategory(0, false, false);
    navigation->FocusFirst();
}

OptionsMenu::~OptionsMenu()
{
    SaveChanges();
}

MenuItem& OptionsMenu::CategoriesParent()
{
    return m_categoryPanel != nullptr ? *m_categoryPanel : *this;
}

MenuItem& OptionsMenu::PagesParent()
{
    return m_optionsPanel != nullptr ? *m_optionsPanel : *this;
}

// Appends one category; its index is the list size before the call, which also fixes the button's
// place in the column. The page stays out of the menu tree until SelectCategory attaches it.
void OptionsMenu::AddCategory(const std::string& textId, const std::string& descriptionTextId,
                              const std::vector<std::shared_ptr<OptionsMenuItem>>& items,
                              const std::string& clickCue, bool scrollLocked, std::function<void()> action)
{
    MenuComponents* context = GetContext();
    const bool phone = Screen::IsPhone();
    auto button = std::make_shared<CategoryButton>(context, CreateButtonTree(context));
    const int32_t k = static_cast<int32_t>(m_categories.size());
    button->SetTextId(textId);
    const fpRect own = button->GetRect();
    const float offset = phone ? static_cast<float>(m_options->SmallScreenMenuOptionCategoriesOffset) : 0.0f;
    const float margin =
        phone ? static_cast<float>(m_options->SmallScreenMenuOptionCategoryButtonMargin) : 0.0f;
    // On a phone with offset 10, margin 5 and height 40, the third button (k = 2) lies at 10 + 45
    // * 2 = 100; elsewhere offset and margin are 0 and it lies at 80.
    button->SetRect(
        fpRect(0.0f, offset + (own.height + margin) * static_cast<float>(k), own.width, own.height));
    if (phone)
        button->touchMargin =
            fpVector2(0.0f, static_cast<float>(m_options->SmallScreenMenuOptionCategoryButtonHitPadding));
    button->clickCue = clickCue;

    const fpRect area = m_optionsPanel != nullptr ? m_optionsPanel->GetRect() : vek::GetScreenRect(screen);
    auto page = std::make_shared<ScrollArea>(fpRect(0.0f, 0.0f, area.width, area.height));
    page->SetNeverFocusable();
    page->inputLocked = scrollLocked;
    page->navigation->flags &= ~MenuNavigation::kKeepFocus;
    const float gap = phone ? static_cast<float>(m_options->SmallScreenMenuOptionButtonMargin) : 0.0f;
    float y = 0.0f;
    // Rows stack from the top at their own heights: with heights 30 and 40 and a gap of 5 they
    // start at 0 and 35, and y ends at 80.
    for (const std::shared_ptr<OptionsMenuItem>& item : items) {
        page->AddChild(item);
        const fpRect& rect = item->GetRect();
        item->SetRect(fpRect(0.0f, y, rect.width, rect.height));
        y += rect.height + gap;
    }

    CategoriesParent().AddChild(button);
    m_categories.push_back(
        OptionsCategory{items, page, button, nullptr, std::move(action), descriptionTextId});
}

// Detaches the old page, records the new state, attaches and refreshes the new page, then enters
// it if asked. An index outside the list, such as -1, is recorded with no page attached.
bool OptionsMenu::SelectCategory(int32_t index, bool open, bool focusItem)
{
    if (index == m_current && open == m_pageOpen)
        return false;
    const auto count = static_cast<int32_t>(m_categories.size());
    if (m_current >= 0 && m_current < count) {
        OptionsCategory& previous = m_categories[static_cast<size_t>(m_current)];
        previous.button->Deselect();
        previous.button->toggled = false;
        if (previous.page->GetParent() == &PagesParent()) {
            // Focus is dropped before the page leaves the tree; lastFocused is what brings the
            // player back to the same row later.
            previous.page->navigation->ClearFocus();
            PagesParent().RemoveChild(previous.page);
        }
    }
    m_current = index;
    m_pageOpen = open;
    if (index < 0 || index >= count)
        return true;

    OptionsCategory& category = m_categories[static_cast<size_t>(index)];
    category.button->Select();
    category.button->toggled = false;
    PagesParent().AddChild(category.page);
    RefreshPage(category);
    if (!open)
        return true;
    // A category with an action never stays open: the flag goes back to false before the call, so
    // the column keeps the input afterwards.
    if (category.action) {
        m_pageOpen = false;
        category.action();
        PlayCue(GetContext()->clickSound);
        return true;
    }
    category.button->toggled = true;
    if (!focusItem)
        return true;
    // SetFocus can refuse the remembered row, and then the first one is taken as if nothing had
    // been remembered.
    if (category.lastFocused && category.page->navigation->SetFocus(category.lastFocused))
        category.page->ResetScroll();
    else
        category.page->navigation->FocusFirst();
    return true;
}

void OptionsMenu::RefreshPage(const OptionsCategory& category) const
{
    for (const std::shared_ptr<OptionsMenuItem>& item : category.items)
        item->Refresh();
}

// Keeps at most one hover target: a hit on a button clears the row and the reverse, with the rows
// tested last and so winning. A pointer that leaves every rectangle keeps the last target.
void OptionsMenu::HoverAt(const UserInput& input)
{
    const PointerState& pointer = input.pointer;
    // Only a moving pointer counts, so one at rest does not take the description back after a held
    // menu action cleared the hover.
    if (pointer.hover && (pointer.delta.x != 0.0f || pointer.delta.y != 0.0f)) {
        for (size_t i = 0; i < m_categories.size(); ++i)
            if (Contains(m_categories[i].button->GetScreenRect(), pointer.position)) {
                m_hoveredCategory = static_cast<int32_t>(i);
                m_hoveredItem = -1;
            }
        if (m_current >= 0 && m_current < static_cast<int32_t>(m_categories.size())) {
            const auto& children = m_categories[static_cast<size_t>(m_current)].page->GetChildren();
            for (size_t i = 0; i < children.size(); ++i)
                if (Contains(children[i]->GetScreenRect(), pointer.position)) {
                    m_hoveredItem = static_cast<int32_t>(i);
                    m_hoveredCategory = -1;
                }
        }
    }
    if (IsAnyMenuActionHeld(input)) {
        m_hoveredCategory = -1;
        m_hoveredItem = -1;
    }
}

bool OptionsMenu::HandleInput(UserInput& input)
{
    // While a reset waits for its second half, input is swallowed so that no row changes a setting
    // in between.
    if (IsClosing() || m_busy)
        return true;
    const ScreenInputFilter filter(*this, input);
    if (m_capture.HandleMessageInput(input))
        return true;
    m_capture.SetInputDevice(input.device);
    HoverAt(input);

    for (size_t i = 0; i < m_categories.size(); ++i)
        if (m_categories[i].button->HandleInput(input)) {
            SelectCategory(static_cast<int32_t>(i), false, false);
            return true;
        }

    const auto count = static_cast<int32_t>(m_categories.size());
    const bool valid = m_current >= 0 && m_current < count;
    if (m_pageOpen && valid) {
        OptionsCategory& category = m_categories[static_cast<size_t>(m_current)];
        // Rows go first because some use left themselves, such as a key binding in slot mode; only
        // a left they decline leaves the page.
        if (category.page->HandleInput(input))
            return true;
        if (IsMenuCancelPressed(input) || IsMenuLeftRepeated(input)) {
            SelectCategory(m_current, false, false);
            PlayCue(GetContext()->cancelSound);
            return true;
        }
        if (m_bar != nullptr)
            m_bar->HandleInput(input);
        return false;
    }
    if (!m_pageOpen && valid) {
        const OptionsCategory& category = m_categories[static_cast<size_t>(m_current)];
        if (IsMenuAcceptPressed(input) || (!category.action && IsMenuRightRepeated(input))) {
            SelectCategory(m_current, true, true);
            PlayCue(category.button->clickCue);
        }
    }
    // Up and down together cancel out. The column wraps: with 5 categories, down from 4 gives 5
    // and becomes 0, and up from 0 gives -1 and becomes 4.
    const int32_t d = (IsMenuDownRepeated(input) ? 1 : 0) - (IsMenuUpRepeated(input) ? 1 : 0);
    if (d != 0 && count > 0) {
        int32_t next = m_current + d;
        if (next < 0)
            next = count - 1;
        else if (next >= count)
            next = 0;
        SelectCategory(next, false, false);
    }
    if (IsMenuCancelPressed(input) && !m_pageOpen) {
        PlayCue(GetContext()->cancelSound);
        Close();
        return true;
    }
    // Menu actions were dealt with above; consuming them first leaves the shown page only the
    // rest, such as the pointer. A row that takes it opens the page, without a jump to the
    // remembered row.
    ConsumeMenuActions(input);
    if (!m_pageOpen && m_current >= 0 && m_current < count &&
        m_categories[static_cast<size_t>(m_current)].page->HandleInput(input)) {
        SelectCategory(m_current, true, false);
        return true;
    }
    if (m_bar != nullptr)
        m_bar->HandleInput(input);
    return false;
}

void OptionsMenu::UpdateDescription()
{
    const auto count = static_cast<int32_t>(m_categories.size());
    if (m_current < 0 || m_current >= count)
        return;
    // With category 1 current and 3 hovered, the text comes from 3; HoverAt has set the row index
    // to -1 by then, so no row of page 3 is picked by a stale index.
    const int32_t shown = m_hoveredCategory >= 0 && m_hoveredCategory < count ? m_hoveredCategory : m_current;
    const OptionsCategory& category = m_categories[static_cast<size_t>(shown)];
    const auto& children = category.page->GetChildren();
    std::shared_ptr<MenuItem> described;
    if (m_hoveredItem >= 0 && static_cast<size_t>(m_hoveredItem) < children.size())
        described = children[static_cast<size_t>(m_hoveredItem)];
    else if (m_pageOpen)
        described = category.page->navigation->GetFocused();
    const auto* item = dynamic_cast<const OptionsMenuItem*>(described.get());
    if (m_description != nullptr)
        m_description->SetTextId(item != nullptr ? item->GetDescriptionTextId() : category.descriptionTextId);
}

void OptionsMenu::Update(const UpdateInfo& info)
{
    ApplySafeArea();
    // While this returns true the menu behind the message stands still, and a finished language
    // load keeps its flag until later.
    if (m_capture.UpdateMessage(info))
        return;
    UpdateDescription();
    const auto count = static_cast<int32_t>(m_categories.size());
    const bool valid = m_current >= 0 && m_current < count;
    if (m_pageOpen && valid) {
        OptionsCategory& category = m_categories[static_cast<size_t>(m_current)];
        // Stored only when some row has focus, so losing focus does not erase the memory.
        if (std::shared_ptr<MenuItem> focused = category.page->navigation->GetFocused())
            category.lastFocused = std::move(focused);
    }
    // The validity test comes first because taking the flag clears it. Refreshing the current page
    // is enough, as SelectCategory refreshes any other when it is shown.
    if (valid && OptionsLanguage::TakeLanguageChanged())
        RefreshPage(m_categories[static_cast<size_t>(m_current)]);
    if (m_bar != nullptr && !m_bar->GetEntries().empty())
        m_bar->SetEntryInvisible(0, screen != Screen::GetTouchScreenIndex());
    Menu::Update(info);
}

void OptionsMenu::Draw(DrawContext& context)
{
    ApplySafeArea();
    if (m_capture.DrawMessage(context))
        return;
    Menu::Draw(context);
}

void OptionsMenu::OnKeyBindingRequest(int32_t slot, const std::string& action, const std::string& shown)
{
    m_capture.OnKeyBindingRequest(slot, action, shown);
}

void OptionsMenu::OnInputPressed(ButtonEnum code)
{
    m_capture.OnInputPressed(code);
}

void OptionsMenu::OnResetPressed()
{
    const std::shared_ptr<BasicPopup> popup =
        ShowPopupYesNo(LocalizationHandler::LineOrKey("menu_options_reset_title"),
                       LocalizationHandler::LineOrKey("menu_options_reset_text"), 0, -1.0f);
    m_connections.push_back(popup->ClosedEvent().Connect([this](int answer) { OnResetAnswer(answer); }));
}

void OptionsMenu::OnResetAnswer(int32_t answer)
{
    if (answer == 0)
        return;
    // Cleared at the end of ResetRemainingSettings, so every path below has to reach that method
    // while the menu exists.
    m_busy = true;
    if (SettingsHandler* settings = SettingsHandler::Instance()) {
        settings->TakeFloat("SoundVolume");
        settings->TakeFloat("MusicVolume");
    }
    // The rest waits for the next pump of the main thread, where its page refresh and the settings'
    // change listeners run beside no drawing.
    PumpedWorkQueue* queue = GetPumpedWorkQueue();
    if (queue == nullptr || !IsMainThread()) {
        ResetRemainingSettings();
        return;
    }
    // The job holds only a weak pointer: once the menu is destroyed the lock fails and nothing is
    // touched.
    queue->Post([alive = std::weak_ptr<OptionsMenu*>(m_alive)] {
        if (const std::shared_ptr<OptionsMenu*> menu = alive.lock())
            (*menu)->ResetRemainingSettings();
    });
}

void OptionsMenu::ResetRemainingSettings()
{
    if (SettingsHandler* settings = SettingsHandler::Instance()) {
        settings->TakeBool("Game.Subtitles");
        settings->ResetToDefault("Screen.VSync");
        settings->TakeBool("Screen.DynamicBackdrop");
        settings->TakeFloat("Game.AimSensitivity");
        for (const char* key : kResetBools)
            settings->TakeBool(key);
    }
    // SelectCategory does nothing when index and open flag are unchanged, so the flag is flipped
    // and then flipped back. An entered page goes from open to closed to open, and its rows are
    // refreshed on the way.
    SelectCategory(m_current, !m_pageOpen, false);
    SelectCategory(m_current, !m_pageOpen, false);
    if (m_options->InputOptions)
        m_capture.ResetControls();
    m_busy = false;
}

void OptionsMenu::PlayCue(const std::string& cue) const
{
    MenuComponents* context = GetContext();
    if (context->soundPlayer != nullptr && !cue.empty())
        context->soundPlayer->Play(cue, 0, fpVector3(), 1.0f, 1.0f);
}

void OptionsMenu::SaveChanges()
{
    bool saved = false;
    SettingsHandler* settings = SettingsHandler::Instance();
    // The store answers true with nothing pending, which is no save to tell of.
    if (settings != nullptr && settings->IsDirty())
        saved = settings->SaveToUserDefaults();
    // SaveControls stands on the left of the || so that it runs even when the settings were
    // already saved; either success is enough to go on to the notification.
    if (m_capture.HaveControlsChanged())
        saved = m_capture.SaveControls() || saved;
    if (!saved)
        return;
    // A result of 1 is announced at once. Below that nothing is shown, and from 2 up the value is
    // kept as the id that OnSaveStatus compares with.
    const int result = FileHandler::GetSaveResult();
    if (result == 1) {
        ShowTextNotification(LocalizationHandler::LineOrKey(kSavedNotification), screen);
        return;
    }
    if (result < 2)
        return;
    PendingSave& pending = GetPendingSave();
    const std::lock_guard<std::mutex> lock(pending.mutex);
    if (!pending.listener)
        pending.listener = GetSaveStatusListeners().Connect(&OptionsMenu::OnSaveStatus);
    pending.screen = screen;
    pending.saveId = result;
}

// Announces the awaited save once: with 7 pending, a success for 7 clears the id, so a repeat
// finds 0 and is ignored. Other ids and failures show nothing.
void OptionsMenu::OnSaveStatus(int32_t saveId, bool success)
{
    PendingSave& pending = GetPendingSave();
    int32_t shownOn = -1;
    {
        // The screen is copied under the lock and the notification shown after its release, so the
        // mutex is not held during that call.
        const std::lock_guard<std::mutex> lock(pending.mutex);
        if (saveId != pending.saveId || !success || pending.saveId == 0)
            return;
        pending.saveId = 0;
        shownOn = pending.screen;
    }
    ShowTextNotification(LocalizationHandler::LineOrKey(kSavedNotification), shownOn);
}

} // namespace vek
