/*
 * Runs the screen on which the player assigns crew members and their equipment to a fixed number
 * of rows. The rows hold crew ids, while the equipment is read from and written to the session's
 * campaign; StoreOrder carries the rows' order back to it. One selection of row and slot drives
 * the focus, the info screen and the bar, so a change to it is followed by UpdateSelection.
 * Choosing a slot opens an inventory that takes over input, updates and drawing until it closes.
 * Confirming and cancelling both store the order and differ in the callback Finish runs.
 */
#include "game/menus/inventory/LoadoutMenu.h"

#include "engine/foundation/settings/LocalizationHandler.h"
#include "engine/runtime/input/UserInput.h"
#include "engine/runtime/popups/PopupStack.h"
#include "engine/ui/indicators/IndicatorBar.h"
#include "engine/ui/menus/MenuComponents.h"
#include "engine/ui/menus/MenuInput.h"
#include "engine/ui/menus/MenuNavigation.h"
#include "engine/ui/widgets/ScrollArea.h"
#include "game/definitions/actors/ActorDefinition.h"
#include "game/definitions/presentation/MenuDefinition.h"
#include "game/hud/GameUIComponents.h"
#include "game/menus/crew/InfoScreen.h"
#include "game/menus/inventory/InventoryMenu.h"
#include "game/menus/inventory/LoadoutButton.h"
#include "game/menus/inventory/LoadoutConfirmText.h"
#include "game/menus/inventory/LoadoutRow.h"
#include "game/session/campaign/CrewAssembly.h"
#include "game/session/campaign/Persistent.h"
#include "game/session/game/GameSession.h"
#include "game/visual/RigidCharacterFactory.h"
#include "game/world/World.h"

#include <algorithm>

namespace vek {
namespace {

constexpr int32_t kFocusFirst = 0;
// Indexed by slot. RefreshRow shows these in the item slots of a crew member who carries nothing
// there.
constexpr const char* kEmptyIcons[kSlotCount] = {"", "Icons/Symbols/icon_weapon",
                                                 "Icons/Symbols/icon_utility", "Icons/Symbols/icon_utility",
                                                 "Icons/Symbols/icon_hat"};

uint32_t SlotId(const Loadout& loadout, int32_t slot)
{
    switch (slot) {
    case kSlotWeapon:
        return loadout.Weapon;
    case kSlotUtility1:
        return loadout.Utility1;
    case kSlotUtility2:
        return loadout.Utility2;
    case kSlotHat:
        return loadout.Hat;
    default:
        return loadout.CrewId;
    }
}

// The name of what the crew member carries in the slot; empty without a record or an item.
std::string SlotName(const ItemCollection& items, const Loadout* loadout, int32_t slot)
{
    if (loadout == nullptr)
        return std::string();
    // Hats live in a pool of their own; the weapon and both utilities share the inventory pool.
    const ItemPool& pool = slot == kSlotHat ? items.Hats : items.Inventory;
    return ItemCollection::GetName(pool, SlotId(*loadout, slot));
}

} // namespace

LoadoutMenu::LoadoutMenu(MenuComponents* context, GameSession& session, int32_t rowCount)
    : Menu(context, kLayoutFile, kLayoutName), rowCount(ClampLoadoutRowCount(rowCount)), m_session(&session),
      m_info(std::make_shared<InfoScreen>(context, session)), m_list(FindChild<ScrollArea>(kListName)),
      m_bar(FindChild<IndicatorBar>(kBarName))
{
    // Made before AddRows, because the rows receive a plain pointer to the factory.
    if (context != nullptr && context->assetHandler != nullptr)
        m_characters = std::make_unique<RigidCharacterFactory>(*context->assetHandler);
    AddRows();
    Refresh();
    if (m_list) {
        m_list->navigation->FocusFirst();
        navigation->SetFocus(FindChildByName(kListName));
    }
    SetUpBar();
    // Comes last, since it needs the rows for the focus and the bar's entries for freezing.
    UpdateSelection();
}

LoadoutMenu::~LoadoutMenu()
{
    // The popup's answer calls back into this menu, so an open popup must not outlast it.
    if (m_confirmPopup)
        RemovePopup(m_confirmPopup);
    // The list belongs to the base menu, which is destroyed after this class's members. Emptying
    // it here keeps it from holding rows whose character factory is already gone.
    if (m_list)
        m_list->ClearChildren();
}

void LoadoutMenu::AddRows()
{
    if (m_list == nullptr)
        return;
    // The menu moves the selection itself, and the rows stay where they are.
    m_list->navigation->flags &=
        ~(MenuNavigation::kKeepFocus | MenuNavigation::kWrapHorizontal | MenuNavigation::kWrapVertical);
    m_list->inputLocked = true;
    const std::vector<uint32_t>& party = m_session->GetPersistent().Items.Party;
    const LoadoutRows ids = MakeLoadoutRows(party, rowCount);
    for (int32_t i = 0; i < rowCount; ++i) {
        auto row = std::make_shared<LoadoutRow>(GetContext(), m_list, m_characters.get());
        const fpRect& own = row->GetRect();
        // Rows are stacked without gaps: at a row height of 100 the third one starts 200 below
        // kRowTop.
        row->SetRect(fpRect(0.0f, kRowTop + static_cast<float>(i) * own.height, own.width, own.height));
        row->crewId = ids[static_cast<size_t>(i)];
        // The row is captured by index, not by crew id, because the id in a row changes while its
        // place does not.
        for (int32_t slot = 0; slot < kSlotCount; ++slot)
            row->GetButton(slot).callback = [this, i, slot] { SelectSlot(i, slot); };
        m_list->AddChild(row);
        m_rows.push_back(std::move(row));
    }
}

void LoadoutMenu::SetUpBar()
{
    if (m_bar == nullptr)
        return;
    // RefreshInfo addresses the remove and done entries by index, so this order and those
    // constants have to change together.
    m_bar->SetEntries4(IndicatorBarEntry::MakeCancel([this] { OnCancel(); }),
                       IndicatorBarEntry("menu_accept", "loadout_set", [this] { OnAccept(); }),
                       IndicatorBarEntry("menu_sell", "inventory_remove", [this] { OnRemove(); }),
                       IndicatorBarEntry("menu_info", "loadout_done", [this] { OnDone(); }));
    const MenuDefinition* options = MenuDefinition::GetDefault();
    // A padding of zero or less leaves the bar's own spacing, and a larger one is capped at
    // kMaxBarSpacing.
    if (options && options->IndicatorBarDynamicButtonsPadding > 0.0f)
        m_bar->SetDynamicButtonPadding(std::min(options->IndicatorBarDynamicButtonsPadding, kMaxBarSpacing));
}

LoadoutRows LoadoutMenu::CrewIds() const
{
    LoadoutRows ids;
    for (const auto& row : m_rows)
        ids.push_back(row->crewId);
    return ids;
}

void LoadoutMenu::SetCrewIds(const LoadoutRows& ids)
{
    for (size_t i = 0; i < m_rows.size() && i < ids.size(); ++i)
        m_rows[i]->crewId = ids[i];
}

bool LoadoutMenu::HasCrew() const
{
    return std::any_of(m_rows.begin(), m_rows.end(), [](const auto& row) { return row->crewId != 0; });
}

// Builds the actor afresh from the campaign's current state on each call, so the result reflects
// equipment that was just changed. Null when the id has no name in the crew pool, which callers
// must handle.
std::shared_ptr<ActorDefinition> LoadoutMenu::BuildActor(uint32_t crewId) const
{
    const Persistent& campaign = m_session->GetPersistent();
    const std::string& name = ItemCollection::GetName(campaign.Items.Crew, crewId);
    if (name.empty())
        return nullptr;
    ActorChangeSources sources;
    return BuildCrewActorDefinition(name.c_str(), campaign.Items, campaign.Difficulty, campaign.PersonaStates,
                                    sources, nullptr, false, true);
}

void LoadoutMenu::Refresh()
{
    ItemCollection& items = m_session->GetPersistent().Items;
    // Placed crew members count as seen.
    for (const auto& row : m_rows)
        items.Crew.NewIds.erase(row->crewId);
    for (const auto& row : m_rows)
        RefreshRow(*row);
}

void LoadoutMenu::RefreshRow(LoadoutRow& row)
{
    const ItemCollection& items = m_session->GetPersistent().Items;
    if (row.crewId == 0) {
        for (int32_t slot = 0; slot < kSlotCount; ++slot)
            row.GetButton(slot).SetItem("", false, false, false);
        return;
    }
    const std::shared_ptr<ActorDefinition> actor = BuildActor(row.crewId);
    if (!actor)
        return;
    const std::string& crewName = ItemCollection::GetName(items.Crew, row.crewId);
    // The crew slot's marker tells that some unplaced crew member is still unseen; it says nothing
    // about the one shown.
    row.GetButton(kSlotCrew).SetItem(crewName, false, false, !items.Crew.NewIds.empty());
    // Without a record yet every item slot is empty.
    const Loadout* loadout = items.FindLoadout(crewName);
    for (int32_t slot = kSlotWeapon; slot < kSlotCount; ++slot) {
        const std::string name = SlotName(items, loadout, slot);
        row.GetButton(slot).SetItem(name.empty() ? kEmptyIcons[slot] : name, false, false,
                                    HasNewItemFor(items, actor->weaponClasses, slot));
    }
}

void LoadoutMenu::UpdateSelection()
{
    if (m_list)
        navigation->SetFocus(FindChildByName(kListName));
    for (size_t i = 0; i < m_rows.size(); ++i) {
        LoadoutRow& row = *m_rows[i];
        const bool selected = static_cast<int32_t>(i) == m_selection.row;
        row.SetSelected(selected);
        if (!selected) {
            row.navigation->ClearFocus();
            continue;
        }
        // The focus is a chain from menu to list to row to button, and each link is set here. Rows
        // exist only if the list was found, so the list needs no test inside the loop.
        m_list->navigation->SetFocus(m_rows[i]);
        row.navigation->SetFocus(row.GetButton(m_selection.slot).shared_from_this());
    }
    RefreshInfo();
}

void LoadoutMenu::RefreshInfo()
{
    const ItemCollection& items = m_session->GetPersistent().Items;
    m_slotFilled = false;
    // Without the list there are no rows, and even the first selection is out of range.
    if (m_selection.row < 0 || m_selection.row >= static_cast<int32_t>(m_rows.size())) {
        m_info->BuildItemInfo("", "", false);
    } else if (const uint32_t crewId = m_rows[static_cast<size_t>(m_selection.row)]->crewId; crewId == 0) {
        m_info->ShowNoCrew();
    } else {
        const std::string& crewName = ItemCollection::GetName(items.Crew, crewId);
        const std::string name = m_selection.slot == kSlotCrew
                                     ? crewName
                                     : SlotName(items, items.FindLoadout(crewName), m_selection.slot);
        // Taken from what is really equipped, before the weapon case below falls back. An empty
        // weapon slot shows the weapon of the built actor, yet remove stays frozen.
        m_slotFilled = !name.empty();
        switch (m_selection.slot) {
        case kSlotCrew:
            m_info->BuildItemInfo(name, "", false);
            break;
        case kSlotWeapon: {
            const std::shared_ptr<ActorDefinition> actor = name.empty() ? BuildActor(crewId) : nullptr;
            m_info->BuildItemInfo(actor ? actor->weapon.str() : name, "", false);
            m_info->SetOwner(crewName);
            break;
        }
        case kSlotUtility1:
        case kSlotUtility2:
            if (name.empty())
                m_info->ShowEmptyUtility();
            else
                m_info->BuildItemInfo(name, "", false);
            m_info->SetOwner(crewName);
            break;
        default:
            if (name.empty())
                m_info->ShowEmptyHat();
            else
                m_info->BuildItemInfo(name, "", false);
            break;
        }
    }
    if (m_bar == nullptr)
        return;
    const bool crew = HasCrew();
    // Remove needs something in the selected slot, and done needs at least one row with a crew
    // member.
    m_bar->SetEntryFrozen(kRemoveEntry, !m_slotFilled);
    m_bar->SetEntryFrozen(kDoneEntry, !crew);
    m_bar->SetEntryToggled(kDoneEntry, crew);
}

// The first choice of a slot only moves the selection there; choosing the selected slot again
// opens its inventory. OnAccept passes the current selection and so goes straight to opening.
void LoadoutMenu::SelectSlot(int32_t row, int32_t slot)
{
    m_inventory.reset();
    if (row != m_selection.row || slot != m_selection.slot) {
        m_selection = {row, slot};
        UpdateSelection();
        return;
    }
    if (row < 0 || row >= static_cast<int32_t>(m_rows.size()))
        return;
    const uint32_t crewId = m_rows[static_cast<size_t>(row)]->crewId;
    // An empty place offers only its crew slot.
    if (slot != kSlotCrew && crewId == 0)
        return;
    // The inventory works on the same session, so the campaign gets the rows' present order before
    // it opens.
    StoreOrder();
    m_inventory = InventoryMenu::Create(GetContext(), *m_session, m_info, slot,
                                        InventoryListing::kOpenedForSlot, crewId);
    m_inventory->onClosed = [this] { OnInventoryClosed(); };
    // Row and slot are captured by value, so the chosen entry goes to the slot the inventory was
    // opened for.
    m_inventory->onItemChosen = [this, row, slot](uint32_t& id) { OnItemChosen(row, slot, id); };
}

void LoadoutMenu::OnAccept()
{
    SelectSlot(m_selection.row, m_selection.slot);
}

void LoadoutMenu::OnItemChosen(int32_t row, int32_t slot, uint32_t& id)
{
    if (row >= 0 && row < static_cast<int32_t>(m_rows.size())) {
        // Equipping works on a copy of the ids for all rows, which is then written back as a
        // whole, so a change to another row is carried over too.
        LoadoutRows ids = CrewIds();
        EquipChosen(m_session->GetPersistent().Items, ids, static_cast<size_t>(row), slot, id);
        SetCrewIds(ids);
    }
    // The inventory is closed but not released, because this runs inside a callback it owns.
    // Update drops it once it reports closed.
    if (m_inventory)
        m_inventory->Close();
    Refresh();
    RefreshInfo();
}

void LoadoutMenu::OnInventoryClosed()
{
    UpdateSelection();
    Refresh();
}

void LoadoutMenu::OnRemove()
{
    if (m_selection.row < 0 || m_selection.row >= static_cast<int32_t>(m_rows.size()))
        return;
    LoadoutRows ids = CrewIds();
    // False means nothing was removed, and the rows and info screen stay as they are.
    if (!RemoveFromSlot(m_session->GetPersistent().Items, ids, static_cast<size_t>(m_selection.row),
                        m_selection.slot))
        return;
    SetCrewIds(ids);
    Refresh();
    RefreshInfo();
}

void LoadoutMenu::StoreOrder()
{
    ItemCollection& items = m_session->GetPersistent().Items;
    StoreCrewOrder(CrewIds(), items.Party, items.CrewOrder);
}

void LoadoutMenu::MarkLoadoutsChanged()
{
    if (GameUIComponents* game = GameUIComponents::From(GetContext()))
        game->world.LoadoutsChanged = true;
}

void LoadoutMenu::OnDone()
{
    // One confirmation at a time; OnConfirmResult clears the pointer and so allows the next.
    if (m_confirmPopup)
        return;
    UpdateSelection();
    const ItemCollection& items = m_session->GetPersistent().Items;
    const LoadoutRows ids = CrewIds();
    const LoadoutGap gap = FindLoadoutGap(items, ids, [this](uint32_t crewId) {
        const std::shared_ptr<ActorDefinition> actor = BuildActor(crewId);
        // A crew member whose actor cannot be built counts as having no weapon classes.
        return actor ? actor->weaponClasses : std::vector<const_string_ref>();
    });
    const MenuDefinition* options = MenuDefinition::GetDefault();
    // Without a default definition the setting comes from a default-constructed one.
    const bool separated =
        options ? options->LoadoutConfirmTextSeparated : MenuDefinition().LoadoutConfirmTextSeparated;
    const std::string message = ComposeLoadoutConfirmMessage(DescribeLoadoutGap(gap, items), separated);
    m_confirmPopup =
        ShowPopupTwoButtons(LocalizationHandler::LineOrKey("popup_confirm_loadout_title"), message,
                            "loadout_confirm", "loadout_cancel", kFocusFirst, ConfirmLockSeconds(items, ids));
    m_confirmAnswer = m_confirmPopup->ClosedEvent().Connect([this](int result) { OnConfirmResult(result); });
}

void LoadoutMenu::OnConfirmResult(int32_t result)
{
    m_confirmPopup.reset();
    // Nobody to send: the menu stays.
    if (result != 1 || !HasCrew())
        return;
    // Set before closing, since Finish reads it to pick the callback.
    m_confirmed = true;
    StoreOrder();
    MarkLoadoutsChanged();
    Close();
}

// Cancelling does not undo anything: equipment was written to the campaign as it was chosen, and
// the order is stored here as well.
void LoadoutMenu::OnCancel()
{
    StoreOrder();
    MarkLoadoutsChanged();
    Close();
}

// Input goes to one taker at a time: a closing menu swallows it, then the info screen may take it,
// then an open inventory keeps all of it, and what remains moves the selection or reaches the base
// menu.
bool LoadoutMenu::HandleInput(UserInput& input)
{
    if (IsClosing())
        return true;
    if (m_info->HandleInput(input))
        return true;
    if (m_inventory) {
        m_inventory->HandleInput(input);
        return true;
    }
    if (input.ConsumePressed("menu_cancel")) {
        if (MenuComponents* context = GetContext())
            context->PlayCancelCue();
        OnCancel();
        return true;
    }
    int32_t slotStep = 0, rowStep = 0;
    // One call moves one step in one direction; with several held, left wins over right and
    // horizontal over vertical.
    if (input.IsPressed("menu_left") || IsMenuLeftRepeated(input))
        slotStep = -1;
    else if (input.IsPressed("menu_right") || IsMenuRightRepeated(input))
        slotStep = 1;
    else if (input.IsPressed("menu_up") || IsMenuUpRepeated(input))
        rowStep = -1;
    else if (input.IsPressed("menu_down") || IsMenuDownRepeated(input))
        rowStep = 1;
    if (slotStep == 0 && rowStep == 0)
        return Menu::HandleInput(input);
    // The direction is used up here so that nothing else reading this input moves a second time.
    ConsumeMenuActions(input);
    m_selection = MoveLoadoutSelection(m_selection, rowCount, slotStep, rowStep);
    UpdateSelection();
    return true;
}

void LoadoutMenu::Update(const UpdateInfo& info)
{
    if (m_inventory) {
        // The copy keeps the inventory alive while its own callbacks run. The comparison below
        // makes sure that only this inventory is dropped, not another one opened during the
        // update.
        const std::shared_ptr<InventoryMenu> open = m_inventory;
        open->Update(info);
        if (open->closed && m_inventory == open)
            m_inventory.reset();
        return;
    }
    m_info->Update(info);
    Menu::Update(info);
}

void LoadoutMenu::Draw(DrawContext& context)
{
    ApplySafeArea();
    // An open submenu of the info screen replaces the whole picture, even that of an open
    // inventory.
    if (m_info->IsSubMenuOpen()) {
        m_info->Draw(context);
        return;
    }
    if (m_inventory) {
        m_inventory->Draw(context);
        return;
    }
    // The info screen's background lies under the rows.
    m_info->Draw(context);
    Menu::Draw(context);
}

void LoadoutMenu::Finish()
{
    // Whatever closes the menu without a confirmation counts as cancelled. The callback runs
    // before the base finishes the menu.
    const std::function<void()>& callback = m_confirmed ? onConfirmed : onCancelled;
    if (callback)
        callback();
    Menu::Finish();
}

} // namespace vek
