/*
 * Shows an InventoryListing as a grid of buttons with an info screen and handles choosing,
 * selling, sorting and closing. Rebuild makes the buttons anew from the campaign's pool; selling
 * and sorting change that pool first and then call it. Since this discards the old buttons, focus
 * is carried across by item id, not by pointer. FocusIndex and OnFocusChanged keep m_lastFocused
 * and m_cursor in step with the grid's focus, which HandleInput and Update also poll for changes
 * made elsewhere. With a capacity check, leaving is barred until the surplus is sold.
 */
#include "game/menus/inventory/InventoryMenu.h"

#include "engine/audio/ISoundPlayer.h"
#include "engine/foundation/settings/LocalizationHandler.h"
#include "engine/foundation/text/StringUtils.h"
#include "engine/runtime/input/UserInput.h"
#include "engine/runtime/popups/PopupStack.h"
#include "engine/runtime/system/UpdateInfo.h"
#include "engine/ui/indicators/IndicatorBar.h"
#include "engine/ui/menus/MenuComponents.h"
#include "engine/ui/menus/MenuInput.h"
#include "engine/ui/menus/MenuNavigation.h"
#include "engine/ui/widgets/Label.h"
#include "game/definitions/items/ItemDefinition.h"
#include "game/definitions/items/LootTableLookup.h"
#include "game/definitions/presentation/MenuDefinition.h"
#include "game/hud/GameUIComponents.h"
#include "game/menus/crew/InfoScreen.h"
#include "game/menus/crew/StatusBar.h"
#include "game/menus/inventory/InventorySale.h"
#include "game/menus/inventory/InventoryScrollArea.h"
#include "game/menus/inventory/InventorySort.h"
#include "game/menus/inventory/LoadoutButton.h"
#include "game/menus/inventory/LoadoutRules.h"
#include "game/session/campaign/Persistent.h"
#include "game/session/game/GameSession.h"
#include "game/visual/RigidCharacterFactory.h"
#include "game/world/World.h"

#include <algorithm>

namespace vek {
namespace {

constexpr int32_t kFocusYes = 0;
// The grid starts this many of its heights below its place and slides in.
constexpr float kSlideInHeights = 1.05f;

std::unique_ptr<RigidCharacterFactory> MakeCharacterFactory(MenuComponents* context)
{
    if (context == nullptr || context->assetHandler == nullptr)
        return nullptr;
    return std::make_unique<RigidCharacterFactory>(*context->assetHandler);
}

// The crew member carrying the item as weapon or utility; hats do not count.
std::string FindOwner(const ItemCollection& items, uint32_t id)
{
    // All loadouts count here, not just those of the party, and the first match wins; an item
    // nobody carries gives an empty name.
    for (const Loadout& loadout : items.Loadouts)
        if (loadout.Weapon == id || loadout.Utility1 == id || loadout.Utility2 == id)
            return ItemCollection::GetName(items.Crew, loadout.CrewId);
    return std::string();
}

// Falls back on the raw name when the loot table has no such entry, the entry has no item or the
// item has no text id.
std::string LocalizedItemName(const std::string& name)
{
    const LootTableEntry* loot = LootTableLookup::Instance().Find(name);
    const ItemDefinition* item = loot ? loot->item : nullptr;
    return item && !item->GetLocalizedNameId().empty()
               ? LocalizationHandler::LineOrKey(item->GetLocalizedNameId().str())
               : name;
}

} // namespace

std::shared_ptr<InventoryMenu> InventoryMenu::Create(MenuComponents* context, GameSession& session,
                                                     std::shared_ptr<InfoScreen> info, int32_t mode,
                                                     int32_t openingContext, uint32_t crewId)
{
    InventoryListing listing = BuildInventoryListing(session.GetPersistent(), mode, openingContext, crewId);
    return std::make_shared<InventoryMenu>(context, session, std::move(info), mode, openingContext,
                                           std::move(listing));
}

InventoryMenu::InventoryMenu(MenuComponents* context, GameSession& session, std::shared_ptr<InfoScreen> info,
                             int32_t mode, int32_t openingContext, InventoryListing listing)
    : Menu(context, kLayoutFile, kLayoutName), mode(mode), openingContext(openingContext),
      listing(std::move(listing)), m_session(&session),
      m_info(info ? std::move(info) : std::make_shared<InfoScreen>(context, session)),
      m_characters(MakeCharacterFactory(context)), m_grid(FindChild<InventoryScrollArea>(kGridName)),
      m_status(FindChild<StatusBar>(kStatusBarName)), m_bar(FindChild<IndicatorBar>(kBarName))
{
    // The parameter of the same name hides the member and has been moved from, hence this->.
    if (!this->listing.headerId.empty())
        if (Label* header = FindChild<Label>(kHeaderName))
            header->SetTextId(this->listing.headerId);
    if (m_grid) {
        // The menu moves the focus over the grid itself.
        m_grid->navigation->flags &=
            ~(MenuNavigation::kKeepFocus | MenuNavigation::kWrapHorizontal | MenuNavigation::kWrapVertical);
        // Position and target get the same value, so the grid waits there until its target is
        // moved; with a height of 800 that is -840. Rebuild saves and restores this offset.
        m_grid->position.y = m_grid->target.y = -kSlideInHeights * m_grid->GetScreenRect().height;
        navigation->SetFocus(FindChildByName(kGridName));
    }
    // The bar comes before Rebuild, whose ApplyCapacity may swap in the continue entry and hide
    // others; filling the bar afterwards would undo that.
    SetUpBar();
    Rebuild();
}

InventoryMenu::~InventoryMenu()
{
    // The popup's closing handler captures this menu, so an unanswered popup must not stay behind.
    if (m_sellPopup)
        RemovePopup(m_sellPopup);
    // The buttons hold callbacks that capture this menu and were given a raw pointer to
    // m_characters, so the grid lets go of them before either ends.
    if (m_grid)
        m_grid->ClearChildren();
}

void InventoryMenu::SetUpBar()
{
    if (m_bar == nullptr)
        return;
    const bool sorts = listing.Has(InventoryListing::kSort);
    m_bar->SetEntries4(IndicatorBarEntry::MakeCancel([this] { Close(); }),
                       IndicatorBarEntry("menu_accept", "loadout_set",
                                         [this] {
                                             // Looked up at the press, since a rebuild replaces
                                             // the buttons and a pointer kept from here would
                                             // dangle.
                                             if (LoadoutButton* focused = GetFocused())
                                                 OnItemClicked(*focused);
                                         }),
                       IndicatorBarEntry("menu_sell", "inventory_sell", [this] { OnSell(); }),
                       sorts ? IndicatorBarEntry("menu_info", "inventory_sort", [this] { OnSort(); })
                             : IndicatorBarEntry("menu_info", "inventory_abilities",
                                                 [this] { m_info->OpenPanelDetails(); }));
    m_bar->SetEntryHidden(kChooseEntry, !listing.Has(InventoryListing::kChoose));
    m_bar->SetEntryHidden(kSellEntry, !listing.Has(InventoryListing::kSell));
}

int32_t InventoryMenu::Surplus() const
{
    return listing.pool ? CountSurplus(listing.pool->Entries.size(), listing.pool->SizeLimit) : 0;
}

// Replaces the buttons with ones made from the pool as it is now, applies the capacity rules and
// focuses the current item. Pointers to earlier buttons must not be used after this call, so
// callers that want another focus note an item id first.
void InventoryMenu::Rebuild()
{
    m_buttons.clear();
    m_lastFocused = nullptr;
    if (m_grid == nullptr || listing.pool == nullptr)
        return;
    const float scroll = m_grid->position.y;
    m_grid->ClearChildren();
    const std::vector<ItemPool::Entry>& entries = listing.pool->Entries;
    const fpRect& area = m_grid->GetScreenRect();
    const fpVector2 margins = ComputeGridMargins({area.width, area.height}, listing.columns, listing.cell,
                                                 listing.layout, entries.size());
    // This has to precede the focusing below: OnFocusChanged reads m_continue, which this call
    // decides.
    ApplyCapacity();
    const MenuDefinition* options = MenuDefinition::GetDefault();
    // A limit of 12 with 10 entries gives 12 places, the last two empty; 13 entries give 13
    // buttons, one of them surplus.
    const int32_t count = CountGridButtons(entries.size(), listing.pool->SizeLimit);
    const int32_t columns = std::max(1, listing.columns);
    for (int32_t i = 0; i < count; ++i) {
        const bool emptyPlace = static_cast<size_t>(i) >= entries.size();
        const uint32_t id = emptyPlace ? 0 : entries[static_cast<size_t>(i)].Id;
        if (!emptyPlace && id == 0)
            continue;
        // Place 5 in 4 columns, with cells of 240 by 150, lies one column and one row in, at 240,
        // 150 from the margins.
        const fpVector2 corner(margins.x + static_cast<float>(i % columns) * listing.cell.x,
                               margins.y + static_cast<float>(i / columns) * listing.cell.y);
        auto button = std::make_shared<LoadoutButton>(GetContext(), m_grid, listing.buttonKind, corner,
                                                      m_characters.get());
        button->SetEmptyPlace(emptyPlace);
        button->itemId = id;
        if (!emptyPlace) {
            const InventoryListing::Entry* entry = listing.Find(id);
            const int32_t state = entry ? entry->state : InventoryListing::kStateNone;
            button->SetItem(entries[static_cast<size_t>(i)].Name, state == InventoryListing::kStateCurrent,
                            state == InventoryListing::kStateEquipped, listing.pool->NewIds.count(id) > 0);
            if (entry && !entry->error.empty())
                button->SetFrozenText(entry->error);
        }
        button->delayedPress = options && options->LateScrollButtonsActive;
        // The raw pointer avoids a cycle: a shared_ptr captured here would make the button own
        // itself through its callback.
        button->callback = [this, raw = button.get()] { OnItemClicked(*raw); };
        m_grid->AddChild(button);
        m_buttons.push_back(std::move(button));
    }
    // Without a button for the current item the first one gets the focus; a current id of 0 means
    // nothing is held, so it must not match.
    size_t focus = 0;
    for (size_t i = 0; i < m_buttons.size(); ++i)
        if (!m_buttons[i]->IsEmptyPlace() && m_buttons[i]->itemId == listing.currentId &&
            listing.currentId != 0)
            focus = i;
    FocusIndex(focus);
    m_grid->position.y = m_grid->target.y = scroll;
}

// Does nothing without the capacity flag. With a surplus it hides cancel, shows how many items are
// too many and arms the tutorial for the next Update; with none left it turns the choose entry
// into one that closes the menu. It runs within Rebuild, so the sale of the last surplus item
// switches the bar over.
void InventoryMenu::ApplyCapacity()
{
    if (!listing.Has(InventoryListing::kCapacityCheck))
        return;
    const int32_t surplus = Surplus();
    if (m_bar)
        m_bar->SetEntryToggled(kSellEntry, surplus > 0);
    if (surplus > 0) {
        m_overCapacity = true;
        m_continue = false;
        if (m_bar)
            m_bar->SetEntryHidden(kCancelEntry, true);
        if (m_status) {
            std::string text = LocalizationHandler::LineOrKey(surplus == 1 ? "inventory_overload_1"
                                                                           : "inventory_overload_n");
            ReplaceAllInString(text, "%1%", std::to_string(surplus));
            m_status->SetInfoText(text);
        }
        return;
    }
    if (m_status)
        m_status->SetInfoText("");
    m_continue = true;
    if (m_bar == nullptr)
        return;
    m_bar->SetEntry(kChooseEntry, IndicatorBarEntry("menu_accept", "continue", [this] { Close(); }));
    // The loot flow's context comes without the choose flag, so SetUpBar had hidden this entry.
    m_bar->SetEntryHidden(kChooseEntry, false);
    m_bar->SetEntryToggled(kChooseEntry, true);
    for (size_t entry : {kCancelEntry, kSellEntry, kInfoEntry})
        m_bar->SetEntryHidden(entry, true);
}

LoadoutButton* InventoryMenu::GetFocused() const
{
    return m_grid ? dynamic_cast<LoadoutButton*>(m_grid->navigation->GetFocused().get()) : nullptr;
}

void InventoryMenu::FocusIndex(size_t index)
{
    // An index out of range is ignored, which covers Rebuild asking for button 0 of an empty grid.
    if (m_grid == nullptr || index >= m_buttons.size())
        return;
    m_grid->navigation->SetFocus(m_buttons[index]);
    OnFocusChanged(m_buttons[index].get());
}

void InventoryMenu::OnFocusChanged(LoadoutButton* focused)
{
    m_lastFocused = focused;
    if (focused == nullptr)
        return;
    const auto at = std::find_if(m_buttons.begin(), m_buttons.end(),
                                 [focused](const auto& button) { return button.get() == focused; });
    const int32_t index = static_cast<int32_t>(at - m_buttons.begin());
    const int32_t columns = std::max(1, listing.columns);
    // Index 6 in 4 columns becomes row 1, column 2.
    m_cursor = {index / columns, index % columns};
    // "continue" closes whatever is focused.
    if (m_bar && !m_continue) {
        m_bar->SetEntryFrozen(kChooseEntry, focused->IsEmptyPlace() || focused->frozen);
        m_bar->SetEntryFrozen(kSellEntry, focused->IsEmptyPlace());
    }
}

void InventoryMenu::OnItemClicked(LoadoutButton& button)
{
    LoadoutButton* focused = GetFocused();
    // A press on a button without the focus just moves the focus there; a further press chooses.
    // The bar's accept entry passes the focused button and so chooses at once.
    if (focused != &button) {
        const auto at = std::find_if(m_buttons.begin(), m_buttons.end(),
                                     [&button](const auto& own) { return own.get() == &button; });
        if (at != m_buttons.end())
            FocusIndex(static_cast<size_t>(at - m_buttons.begin()));
        return;
    }
    if (button.IsEmptyPlace() || button.frozen || !onItemChosen || IsClosing())
        return;
    uint32_t id = button.itemId;
    onItemChosen(id);
}

void InventoryMenu::OnSell()
{
    LoadoutButton* focused = GetFocused();
    if (!listing.Has(InventoryListing::kSell) || focused == nullptr || focused->IsEmptyPlace() ||
        focused->itemId == 0 || m_sellPopup)
        return;
    const Persistent& campaign = m_session->GetPersistent();
    // Looking in the item pool alone is enough, since BuildInventoryListing drops the sell flag
    // for crew and hats.
    const std::string& name = ItemCollection::GetName(campaign.Items.Inventory, focused->itemId);
    std::string message = LocalizationHandler::LineOrKey("inventory_confirm_sell_message");
    ReplaceAllInString(message, "%1%", LocalizedItemName(name));
    ReplaceAllInString(message, "%2%",
                       std::to_string(FindSalePrice(campaign, focused->itemId, LootTableLookup::Instance())));
    m_sellPopup = ShowPopupYesNo(LocalizationHandler::LineOrKey("inventory_confirm_sell_title"), message,
                                 kFocusYes, -1.0f);
    // The handler clears m_sellPopup before selling, so the guard in OnSell lets the next sale
    // through. Answer 1 goes on to the sale; any other changes nothing.
    m_sellAnswer = m_sellPopup->ClosedEvent().Connect([this](int answer) {
        m_sellPopup.reset();
        if (answer == 1)
            OnSellConfirmed();
    });
}

void InventoryMenu::OnSellConfirmed()
{
    LoadoutButton* focused = GetFocused();
    if (focused == nullptr || focused->IsEmptyPlace() || focused->itemId == 0)
        return;
    // The ids are copied and the next focus chosen before the sale, because Rebuild throws the
    // buttons away.
    std::vector<std::optional<uint32_t>> ids;
    size_t sold = 0;
    for (size_t i = 0; i < m_buttons.size(); ++i) {
        if (m_buttons[i].get() == focused)
            sold = i;
        ids.push_back(m_buttons[i]->IsEmptyPlace() ? std::nullopt : std::optional(m_buttons[i]->itemId));
    }
    const std::optional<uint32_t> next = FocusAfterSale(ids, sold);
    Persistent& campaign = m_session->GetPersistent();
    SellInventoryItem(campaign, focused->itemId, LootTableLookup::Instance());
    if (GameUIComponents* game = GameUIComponents::From(GetContext()))
        game->world.LoadoutsChanged = true;
    PlayCue(kSellCue);
    Rebuild();
    if (!next)
        return;
    // Rebuild has already focused its default button; this moves the focus on to the chosen item,
    // found by id as its index may have changed.
    for (size_t i = 0; i < m_buttons.size(); ++i)
        if (!m_buttons[i]->IsEmptyPlace() && m_buttons[i]->itemId == *next)
            FocusIndex(i);
}

void InventoryMenu::OnSort()
{
    if (!listing.Has(InventoryListing::kSort) || listing.pool == nullptr)
        return;
    // This reorders the campaign's own entries while the buttons still stand in the old order;
    // they keep their ids, so the focused one can be read until Rebuild.
    SortInventory(listing.pool->Entries);
    const LoadoutButton* focused = GetFocused();
    const std::optional<uint32_t> keep =
        focused && !focused->IsEmptyPlace() ? std::optional(focused->itemId) : std::nullopt;
    Rebuild();
    for (size_t i = 0; keep && i < m_buttons.size(); ++i)
        if (!m_buttons[i]->IsEmptyPlace() && m_buttons[i]->itemId == *keep)
            FocusIndex(i);
}

bool InventoryMenu::HandleInput(UserInput& input)
{
    if (IsClosing())
        return true;
    // The info screen goes first, so input it takes, cancel included, does not reach the grid.
    if (m_info->HandleInput(input))
        return true;
    if (input.ConsumePressed("menu_cancel")) {
        // Leaving is barred until the surplus is sold.
        if (!listing.Has(InventoryListing::kCapacityCheck) || Surplus() == 0) {
            if (MenuComponents* context = GetContext())
                context->PlayCancelCue();
            Close();
        }
        return true;
    }
    // Catches a focus set outside FocusIndex, so that the step below starts from the real place.
    if (LoadoutButton* focused = GetFocused(); focused != m_lastFocused)
        OnFocusChanged(focused);
    int32_t horizontal = 0, vertical = 0;
    // One direction per call, left and right before up and down, so a diagonal press steps
    // sideways.
    if (input.IsPressed("menu_left") || IsMenuLeftRepeated(input))
        horizontal = -1;
    else if (input.IsPressed("menu_right") || IsMenuRightRepeated(input))
        horizontal = 1;
    else if (input.IsPressed("menu_up") || IsMenuUpRepeated(input))
        vertical = 1;
    else if (input.IsPressed("menu_down") || IsMenuDownRepeated(input))
        vertical = -1;
    if (horizontal == 0 && vertical == 0)
        return Menu::HandleInput(input);
    ConsumeMenuActions(input);
    GridCursor moved = m_cursor;
    moved.column += horizontal;
    // Rows count downwards and vertical is +1 for up, so up from row 2 gives row 1.
    moved.row -= vertical;
    if (const std::optional<int32_t> index =
            MoveCursor(listing.columns, static_cast<int32_t>(m_buttons.size()), moved, horizontal, vertical))
        FocusIndex(static_cast<size_t>(*index));
    return true;
}

void InventoryMenu::RefreshInfo(const LoadoutButton& focused)
{
    const ItemCollection& items = m_session->GetPersistent().Items;
    const bool capacityCheck = listing.Has(InventoryListing::kCapacityCheck);
    const uint32_t id = focused.itemId;
    // Without the sort flag the fourth entry opens the abilities, which are offered for crew
    // members and not for hats or empty places.
    if (m_bar && !m_continue && !listing.Has(InventoryListing::kSort))
        m_bar->SetEntryHidden(kInfoEntry,
                              focused.IsEmptyPlace() || !ItemCollection::ContainsId(items.Crew, id));
    if (focused.IsEmptyPlace()) {
        // During a capacity check the status bar carries the surplus text, which must not be
        // overwritten; the same holds at the end of the method.
        if (m_status && !capacityCheck)
            m_status->SetInfoText("");
        m_info->ShowEmptySlot();
        return;
    }
    const InventoryListing::Entry* entry = listing.Find(id);
    const bool hasError = entry && !entry->error.empty();
    if (ItemCollection::ContainsId(items.Inventory, id)) {
        m_info->BuildItemInfo(ItemCollection::GetName(items.Inventory, id),
                              hasError ? "" : listing.compareName, false);
        m_info->SetOwner(FindOwner(items, id));
    } else if (ItemCollection::ContainsId(items.Hats, id)) {
        m_info->BuildItemInfo(ItemCollection::GetName(items.Hats, id), "", false);
    } else if (ItemCollection::ContainsId(items.Crew, id)) {
        m_info->BuildItemInfo(ItemCollection::GetName(items.Crew, id), "", false);
    } else {
        return;
    }
    if (m_status && !capacityCheck)
        m_status->SetInfoText(hasError ? LocalizationHandler::LineOrKey(entry->error) : std::string());
}

void InventoryMenu::Update(const UpdateInfo& info)
{
    if (!IsClosing()) {
        LoadoutButton* focused = GetFocused();
        if (focused != m_lastFocused)
            OnFocusChanged(focused);
        if (focused != nullptr) {
            // Focus alone counts as having seen an item: the button drops its new mark and, for a
            // real item, the campaign's collection is told too, as the buttons do not survive a
            // Rebuild.
            focused->ClearNew();
            if (!focused->IsEmptyPlace())
                MarkSeen(m_session->GetPersistent().Items, focused->itemId);
            RefreshInfo(*focused);
        }
        m_info->Update(info);
        // m_overCapacity lasts until the first update after ApplyCapacity set it, so the tutorial
        // is considered once per rebuild rather than on every update.
        if (m_overCapacity && m_session->ShouldShowTutorialPopup(kOverloadTutorial))
            m_session->ShowTutorialPopup(kOverloadTutorial);
        m_overCapacity = false;
    }
    Menu::Update(info);
}

void InventoryMenu::Draw(DrawContext& context)
{
    // The info screen's background lies under the grid.
    m_info->Draw(context);
    // While the info screen has a submenu open, the grid, bar and status are left out.
    if (!m_info->IsSubMenuOpen())
        Menu::Draw(context);
}

void InventoryMenu::PlayCue(const std::string& cue) const
{
    MenuComponents* context = GetContext();
    if (context && context->soundPlayer)
        context->soundPlayer->Play(cue, 0, fpVector3(), 1.0f, 1.0f);
}

} // namespace vek
