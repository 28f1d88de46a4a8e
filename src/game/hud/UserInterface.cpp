/*
 * Owns the HUD screens and the modal menus and decides which of them get input, time and drawing
 * in each frame. CreateScreens builds the screens, while the modal menus live in m_slots and are
 * made when opened. Input, updates and drawing each walk the popups, info cards, slots and screens
 * in an order of priority, so a change to one order usually needs a look at the others.
 * RequestBlur settles whether a blur is wanted and must run before Draw, which reads that flag to
 * place it. Menu callbacks can replace screens or empty slots, so calls hold a shared pointer
 * while they run.
 */
#include "game/hud/UserInterface.h"

#include "engine/foundation/math/fpMatrix4.h"
#include "engine/graphics/batches/DrawContext.h"
#include "engine/graphics/batches/QuadBatch.h"
#include "engine/graphics/device/BlendMode.h"
#include "engine/graphics/view/Screen.h"
#include "engine/runtime/assets/AssetHandler.h"
#include "engine/runtime/debug/DebugOption.h"
#include "engine/runtime/input/UserInput.h"
#include "engine/runtime/system/SystemComponents.h"
#include "engine/runtime/system/UpdateInfo.h"
#include "engine/ui/menus/BlurScreen.h"
#include "game/definitions/encounters/EncounterDefinition.h"
#include "game/definitions/presentation/MenuDefinition.h"
#include "game/hud/AlarmUI.h"
#include "game/hud/BannerQueue.h"
#include "game/hud/GameUIComponents.h"
#include "game/hud/MenuOptions.h"
#include "game/hud/MiniMapHold.h"
#include "game/hud/MoneyCount.h"
#include "game/hud/StatusUI.h"
#include "game/hud/TalkUI.h"
#include "game/hud/tactics/TacticsUI.h"
#include "game/menus/inventory/InventoryMenu.h"
#include "game/menus/items/ItemsMenu.h"
#include "game/menus/mission/InfoCardMenu.h"
#include "game/menus/mission/PauseMenu.h"
#include "game/menus/options/OptionsMenu.h"
#include "game/menus/popups/PopupMenu.h"
#include "game/session/camera/CursorMoveAxes.h"
#include "game/session/campaign/Persistent.h"
#include "game/session/game/GameSession.h"
#include "game/space/SpaceMenu.h"
#include "game/world/World.h"

#include <algorithm>

namespace vek {
namespace {

// At 4 per second a full fade takes a quarter of a second.
constexpr float kFadeSpeed = 4.0f;
// How long the blur stays above the modal menus after a popup.
constexpr float kPopupLinger = 0.2f;

using S = ModalSlot;

} // namespace

UserInterface::UserInterface(SystemComponents& components, World& world)
    : m_context(components), m_world(world)
{
    GameSession& session = world.GetSession();
    // No input hint of the battle survives a switch to or from the space map.
    const auto dropHints = [this] {
        // The test is needed because the events are connected before CreateScreens has made the
        // buttons.
        if (m_buttons)
            m_buttons->ClearShownHints();
    };
    m_connections.push_back(session.spaceMapEnteredEvent.Connect(dropHints));
    m_connections.push_back(session.spaceMapLeftEvent.Connect(dropHints));
    // UpdateFade returns early without this option, so the HUD has to start fully opaque here.
    if (!MenuOptions().FadeUiWhileFrozen)
        m_world.HudAlpha = 1.0f;
}

UserInterface::~UserInterface() = default;

void UserInterface::CreateScreens(SpaceGame& spaceGame, Simulator& simulator)
{
    const MenuDefinition& options = MenuOptions();
    // They were made with the components about to go.
    m_slots.FinishAll();
    // The screens below keep using these components, so the object has to live as long as they do.
    m_components = std::make_unique<GameUIComponents>(m_context, m_world, simulator, *this);
    GameUIComponents* components = m_components.get();
    m_spaceMenu = std::make_shared<SpaceMenu>(components, m_world.GetSession(), spaceGame);
    m_tactics = std::make_shared<TacticsUI>(components);
    // Visibility and alpha are set just as UpdateScreens does, so the new screen matches the
    // current fade before its first update.
    m_tactics->hidden = m_world.HudAlpha == 0.0f;
    if (Sprite* layout = m_tactics->GetLayoutNode())
        layout->SetColor(Color4(layout->color.r, layout->color.g, layout->color.b, m_world.HudAlpha));
    m_buttons = std::make_shared<ButtonsUI>(components);
    m_buttons->hidden = options.HideButtonsUI;
    m_alarm = std::make_shared<AlarmUI>(components);
    m_talk = std::make_shared<TalkUI>(components);
    m_status = std::make_shared<StatusUI>(components);
    m_infoCards = std::make_shared<InfoCardMenu>(components);
    m_popups = std::make_shared<PopupMenu>(components);
    m_banners = std::make_unique<BannerQueue>(*components);
    // Cleared first so that making the screens again without a configured background does not keep
    // the earlier one.
    m_bottomBackground = Texture();
    if (!options.BackgroundBottom.empty() && m_context.assetHandler)
        m_bottomBackground = m_context.assetHandler->GetTexture(options.BackgroundBottom.str());
    // Built and dropped: no debug menu collects them yet.
    DebugOption(DebugOption::kToggle, "hideUI", "visualizer");
    DebugOption(DebugOption::kToggle, "hideHelp", "visualizer");
}

// The popup menu object exists all the time; a popup shows only while it has a window.
bool UserInterface::IsPopupShowing() const
{
    return m_popups && m_popups->GetWindow() != nullptr;
}

bool UserInterface::IsInfoCardOpen() const
{
    return m_infoCards && m_infoCards->visible;
}

// Covers the pause menu, info cards and popups only. A slot such as Loot does not count on its
// own, so the status, alarm and banners keep updating under it.
bool UserInterface::IsModalOpen() const
{
    return m_slots.IsFilled(S::Pause) || IsInfoCardOpen() || IsPopupShowing();
}

// While this holds, Draw leaves out the HUD screens and RequestBlur asks for no blur on their
// account.
bool UserInterface::IsMenuScreenOpen() const
{
    return MenuOptions().LoadoutInventoryOpaque && m_slots.AnyOpaque();
}

bool UserInterface::HasPendingSequence(std::string_view kind) const
{
    return std::any_of(m_world.Sequences.begin(), m_world.Sequences.end(),
                       [kind](const SequencePtr& sequence) {
                           // Null and finished sequences are skipped. Comparing type names also
                           // finds a queued sequence that merely names its kind.
                           return sequence && !sequence->Done && sequence->GetTypeName() == kind;
                       });
}

bool UserInterface::OfferInput(ModalSlot slot, UserInput& input)
{
    // The copy keeps the menu alive if its own input handler empties or refills the slot.
    const std::shared_ptr<Menu> menu = m_slots.Get(slot);
    return menu && menu->HandleInput(input);
}

// Asks from front to back: popup, session lock, info card and blocking menus, pause, the other
// menus, the HUD screens, and last the pause key. True means the frame's input is taken.
bool UserInterface::HandleInput(UserInput& input)
{
    // Any return before the roaming step in OfferScreenInputs therefore leaves no cursor move
    // stored from an earlier frame.
    ClearLastCursorMove();
    // Stands before the session lock, so a popup can still be answered while the lock holds. Input
    // it does not use goes on to the checks below.
    if (IsPopupShowing()) {
        const std::shared_ptr<PopupMenu> popups = m_popups;
        if (popups->HandleInput(input))
            return true;
    }
    if (m_world.GetSession().inputLock != 0)
        return true;
    if (IsInfoCardOpen() || m_slots.AnyFilled(ModalSlotTraits::kBlocking)) {
        if (IsInfoCardOpen()) {
            const std::shared_ptr<InfoCardMenu> cards = m_infoCards;
            cards->HandleInput(input);
        } else {
            // The dereference needs one of these four to be filled, so a slot given the kBlocking
            // trait must be listed here as well.
            OfferInput(*m_slots.FirstFilled({S::Difficulty, S::Options, S::Inventory, S::Items}), input);
        }
        // Consumed even if the menu ignored it, so nothing behind a blocking menu reacts.
        input.ConsumeAll();
        return true;
    }
    if (m_slots.IsFilled(S::Pause)) {
        OfferInput(S::Pause, input);
        // Unlike the branches around it, this one claims the frame without ConsumeAll, so presses
        // the pause menu did not consume stay readable for the caller.
        return true;
    }
    if (const std::optional<ModalSlot> front =
            m_slots.FirstFilled({S::Loot, S::Loadout, S::Objectives, S::Buy})) {
        OfferInput(*front, input);
        input.ConsumeAll();
        return true;
    }
    // These two let input through to the HUD when they do not use it. Summary is asked only if
    // Experience declined.
    if (OfferInput(S::Experience, input) || OfferInput(S::Summary, input)) {
        input.ConsumeAll();
        return true;
    }
    if (OfferScreenInputs(input))
        return true;
    if (input.IsPressed("menu_pause") && CanPause()) {
        OpenPauseMenu();
        return true;
    }
    return false;
}

bool UserInterface::OfferScreenInputs(UserInput& input)
{
    // Held while they run, as a callback may make the screens again.
    const std::shared_ptr<TalkUI> talk = m_talk;
    const std::shared_ptr<ButtonsUI> buttons = m_buttons;
    const std::shared_ptr<SpaceMenu> spaceMenu = m_spaceMenu;
    const std::shared_ptr<TacticsUI> tactics = m_tactics;
    const std::shared_ptr<AlarmUI> alarm = m_alarm;
    const std::shared_ptr<StatusUI> status = m_status;
    if (talk && !talk->hidden && talk->HandleInput(input))
        return true;
    if (buttons && !buttons->hidden && buttons->HandleInput(input))
        return true;
    // Read after the talk box had its turn. The value stays above 0 for a moment after a
    // conversation, and the space map gets no input until it reaches 0.
    const bool talkShows = talk && talk->GetShowValue() > 0.0f;
    if (spaceMenu && !spaceMenu->hidden && !talkShows && spaceMenu->HandleInput(input))
        return true;
    // The move is stored only if the talk box, buttons and space menu left the input alone, and
    // before the tactics screen can claim it.
    if (m_world.GetSession().GetGameState() == GameState::Roaming)
        StoreLastCursorMove(input);
    if (tactics && tactics->HandleInput(input))
        return true;
    if (alarm && !alarm->hidden && alarm->HandleInput(input))
        return true;
    return status && status->HandleInput(input);
}

// The press is consumed and reported as handled even when pausing is not allowed, so it does not
// trigger something else.
bool UserInterface::HandleCancelOrPause(UserInput& input)
{
    if (!input.ConsumePressed("cancel_or_pause"))
        return false;
    if (CanPause())
        OpenPauseMenu();
    return true;
}

bool UserInterface::RequestPauseMenu()
{
    if (!CanPause())
        return false;
    OpenPauseMenu();
    return true;
}

// A queued newGamePlus sequence forbids pausing until it is done, as do the space map, a popup and
// the slots that block pause.
bool UserInterface::CanPause() const
{
    return !IsPopupShowing() && !m_slots.AnyBlocksPause() && !HasPendingSequence("newGamePlus") &&
           !m_world.GetSession().IsOnSpaceMap();
}

void UserInterface::OpenPauseMenu()
{
    // Works as a toggle: with a pause menu already in the slot, the request closes it and makes no
    // second one.
    if (const std::shared_ptr<Menu> open = m_slots.Get(S::Pause)) {
        open->Close();
        return;
    }
    const EncounterDefinition* encounter = m_world.CurrentEncounter.get();
    // A Zarpo encounter opens the menu on its objectives panel; any other kind, or no encounter,
    // opens it on the sub panel.
    const bool boarding = encounter && encounter->missionType == EncounterKind::Zarpo;
    auto pause = std::make_shared<PauseMenu>(m_components.get(),
                                             boarding ? PauseMenu::kObjectivesPanel : PauseMenu::kSubPanel);
    // The menus opened by these callbacks go into their own slots, so the pause menu stays in its
    // slot beneath them.
    pause->onLoadout = [this] { OpenItemsMenu(); };
    pause->onOptions = [this] { OpenOptionsMenu(); };
    pause->onClosed = [] {};
    m_slots.Fill(S::Pause, std::move(pause));
}

void UserInterface::OpenItemsMenu()
{
    auto items = std::make_shared<ItemsMenu>(m_components.get());
    items->onInventory = [this] {
        // Read when the player opens the list, not when the items menu is made. Selling is offered
        // while roaming; the crew and hat lists are for viewing in any state.
        const bool roaming = m_world.GetSession().GetGameState() == GameState::Roaming;
        OpenInventoryList(InventoryMenu::kAllItems,
                          roaming ? InventoryMenu::kOpenedToSell : InventoryMenu::kOpenedToView, nullptr);
    };
    items->onCharacter = [this] {
        OpenInventoryList(InventoryMenu::kCrewMembers, InventoryMenu::kOpenedToView, nullptr);
    };
    items->onHats = [this] {
        OpenInventoryList(InventoryMenu::kHats, InventoryMenu::kOpenedToView, nullptr);
    };
    m_slots.Fill(S::Items, std::move(items));
}

void UserInterface::OpenOptionsMenu()
{
    m_slots.Fill(S::Options, std::make_shared<OptionsMenu>(m_components.get(), true));
}

void UserInterface::OpenInventoryList(int32_t mode, int32_t openingContext, std::function<void()> onClosed)
{
    std::shared_ptr<InventoryMenu> inventory =
        InventoryMenu::Create(m_components.get(), m_world.GetSession(), nullptr, mode, openingContext);
    // Set before the slot takes the menu. The nullptr passed by the callers above becomes an empty
    // function.
    inventory->onClosed = std::move(onClosed);
    m_slots.Fill(S::Inventory, std::move(inventory));
}

// The fade runs before UpdateScreens, which applies the new alpha in the same frame.
void UserInterface::Update(const UpdateInfo& frame)
{
    const std::shared_ptr<StatusUI> status = m_status;
    if (status && !IsModalOpen())
        status->Update(frame);
    UpdateMoney(frame.dt);
    UpdateFade(frame.dt);
    // Taken before UpdateModals advances the talk box, so the session sees the value of the box's
    // previous update.
    m_world.GetSession().talkShowing = m_talk && m_talk->GetShowValue() > 0.0f;
    UpdateScreens(frame);
    UpdateModals(frame);
    if (m_banners && !IsModalOpen())
        m_banners->Update(frame.dt);
    // Cleared once the screens have updated, so a hint has to be set again for each frame in which
    // it should show.
    m_world.HintText.clear();
    // Draw sets the time anew while a popup shows, so the countdown takes effect after it closes.
    // At its end the blur moves back below the modal menus.
    if (m_popupLinger > 0.0f) {
        m_popupLinger -= frame.dt;
        if (m_popupLinger <= 0.0f)
            m_blurAboveModals = false;
    }
}

void UserInterface::UpdateMoney(float dt)
{
    AdvanceMoneyCount(m_world.Money, m_world.GetSession().GetPersistent().Money, m_moneyAccumulator, dt);
}

void UserInterface::UpdateFade(float dt)
{
    if (!MenuOptions().FadeUiWhileFrozen)
        return;
    const bool frozen = m_world.InputLock.GetValue() != 0 || m_world.HudHidden;
    const float step = kFadeSpeed * dt;
    // With dt 0.0625 the step is 0.25, so a full fade takes four frames. The clamp makes alpha end
    // at exactly 0, which the equality tests for hiding the tactics screen rely on.
    m_world.HudAlpha = std::clamp(m_world.HudAlpha + (frozen ? -step : step), 0.0f, 1.0f);
}

void UserInterface::UpdateScreens(const UpdateInfo& frame)
{
    if (const std::shared_ptr<SpaceMenu> spaceMenu = m_spaceMenu)
        spaceMenu->Update(frame);
    if (const std::shared_ptr<TacticsUI> tactics = m_tactics) {
        tactics->hidden = m_world.HudAlpha == 0.0f;
        if (Sprite* layout = tactics->GetLayoutNode())
            layout->SetColor(Color4(layout->color.r, layout->color.g, layout->color.b, m_world.HudAlpha));
        tactics->Update(frame);
        // Follows the tactics update because the height adjustment is read from that screen.
        if (!MenuOptions().ActionsUIVertical && m_status)
            m_status->PlaceObjectives(tactics->GetHeightAdjustment());
    }
    if (const std::shared_ptr<ButtonsUI> buttons = m_buttons)
        buttons->Update(frame);
    if (const std::shared_ptr<AlarmUI> alarm = m_alarm; alarm && !IsModalOpen())
        alarm->Update(frame);
    // Popups are updated here and not in UpdateModals, which returns early while one shows and so
    // could not advance it.
    if (const std::shared_ptr<PopupMenu> popups = m_popups)
        popups->Update(frame);
}

// An open info card or popup halts all the slots and the talk box. Otherwise every slot is
// updated, not just the front one, and the talk box comes last.
void UserInterface::UpdateModals(const UpdateInfo& frame)
{
    if (IsInfoCardOpen()) {
        const std::shared_ptr<InfoCardMenu> cards = m_infoCards;
        cards->Update(frame);
        return;
    }
    if (IsPopupShowing())
        return;
    for (size_t i = 0; i < kModalSlotCount; ++i)
        if (m_slots.Update(ModalSlot(i), frame))
            OnSlotEmptied(ModalSlot(i));
    if (const std::shared_ptr<TalkUI> talk = m_talk)
        talk->Update(frame);
}

// The menu that becomes visible again replays its intro: the pause menu after options or items,
// the items menu after the inventory. A slot beneath that is empty is skipped, as the inventory
// need not have been opened from there.
void UserInterface::OnSlotEmptied(ModalSlot slot)
{
    if (slot == S::Options || slot == S::Items) {
        if (const auto pause = m_slots.GetAs<PauseMenu>(S::Pause))
            pause->RestartIntro();
    } else if (slot == S::Inventory) {
        if (const std::shared_ptr<Menu> items = m_slots.Get(S::Items); items && items->HasAnimation("intro"))
            items->PlayAnimation("intro", false);
    }
}

void UserInterface::RequestBlur(DrawContext& context)
{
    BlurScreen* blur = BlurScreen::Instance();
    const auto request = [&] {
        // The flag is set even without a blur instance; Draw uses it for ordering and DrawBlur
        // tests the instance again.
        m_blurRequested = true;
        if (blur)
            blur->Request(context.screenIndex);
    };
    // An opaque menu needs no blur of the HUD, which is not drawn then. Other blurring menus, info
    // cards and popups ask for one and return; failing those, the summary alone decides.
    if (IsMenuScreenOpen()) {
        m_blurRequested = false;
    } else if (m_slots.AnyBlurs() || IsInfoCardOpen() || IsPopupShowing()) {
        request();
        return;
    } else {
        m_blurRequested = m_slots.IsFilled(S::Summary);
        if (m_blurRequested) {
            request();
            return;
        }
    }
    // After a popup closes, the first screen keeps its blur for the remaining linger time, so it
    // does not vanish at once.
    if (m_popupLinger > 0.0f && context.screenIndex == 0)
        request();
}

void UserInterface::Draw(DrawContext& context)
{
    if (!context.quadBatch)
        return;
    QuadBatch& batch = *context.quadBatch;
    batch.Begin(kBlendAlpha, fpMatrix4::Identity());
    // The background belongs to screens other than the first and is centred: an image 400 wide in
    // an area 480 wide starts 40 from the left edge.
    if (context.screenIndex != 0 && !Screen::IsSingleDisplayMode() && !m_bottomBackground.IsEmpty()) {
        const fpRect screen = context.GetScreen().visibleRect;
        const fpVector2 size = m_bottomBackground.GetNaturalSize();
        batch.AddTexture(m_bottomBackground, fpVector2(screen.x + (screen.width - size.x) / 2.0f,
                                                       screen.y + (screen.height - size.y) / 2.0f));
    }
    if (!IsMenuScreenOpen())
        DrawScreens(context);
    // The blur is drawn at one of two depths, and the conditions here and below exclude each
    // other. Normally it lies over the HUD and under the modal menus; with a popup it lies over
    // those menus too.
    if (m_blurRequested && !m_blurAboveModals && !IsPopupShowing())
        DrawBlur(context);
    const auto pause = m_slots.GetAs<PauseMenu>(S::Pause);
    // Drawn here even if another modal covers the pause menu. DrawModal tests the same option and
    // leaves the sub menus out, so they are not drawn twice.
    if (pause && MenuOptions().AlwaysDrawPauseSubMenu && !IsMenuScreenOpen())
        pause->DrawSubMenus(context);
    DrawModal(context);
    HoldMiniMap();
    if (m_banners && !IsModalOpen())
        m_banners->Draw(context);
    if (m_blurRequested && (m_blurAboveModals || IsPopupShowing())) {
        // Remembers the upper position, so the blur does not jump below the menus as soon as the
        // popup is gone; Update resets it when the linger time ends.
        m_blurAboveModals = true;
        DrawBlur(context);
        if (IsPopupShowing())
            m_popupLinger = kPopupLinger;
    }
    // Comes after both blur positions, so the popup itself stays sharp.
    if (m_popups)
        m_popups->Draw(context);
    batch.End();
}

// Runs from Draw and passes the current slots and talk state on. The latch is a member, so it
// carries over from one call to the next.
void UserInterface::HoldMiniMap()
{
    if (!m_tactics || !m_tactics->GetMiniMap())
        return;
    MiniMapHoldInputs inputs;
    inputs.onSecondScreen = m_tactics->IsMiniMapOnSecondScreen();
    inputs.talkShowing = m_world.GetSession().talkShowing;
    inputs.resultsOpen =
        m_slots.IsFilled(S::Loot) || m_slots.IsFilled(S::Experience) || m_slots.IsFilled(S::Summary);
    inputs.inventoryOpen = m_slots.IsFilled(S::Inventory);
    inputs.buyOpen = m_slots.IsFilled(S::Buy);
    m_tactics->ApplyMiniMapHold(ComputeMiniMapHold(m_miniMapLatch, m_world, inputs));
}

void UserInterface::DrawBlur(DrawContext& context)
{
    if (BlurScreen* blur = BlurScreen::Instance()) {
        blur->Request(context.screenIndex);
        blur->Draw(context, true);
    }
}

// The space map and the tactics screen exclude each other, while the status is drawn in both
// places. An open buy menu removes the tactics screen and the input hints, and the hints also go
// while a talk line is typing.
void UserInterface::DrawScreens(DrawContext& context)
{
    const GameSession& session = m_world.GetSession();
    const bool onSpaceMap = session.IsOnSpaceMap();
    const bool buyOpen = m_slots.IsFilled(S::Buy);
    if (m_spaceMenu && onSpaceMap)
        m_spaceMenu->Draw(context);
    // A freeze of level 2 hides the input hints; other levels leave them.
    if (m_buttons && m_world.InputLock.GetValue() != 2 && !debugHideHelp && !buyOpen && !IsTalkTyping())
        m_buttons->Draw(context);
    if (m_tactics && !onSpaceMap && !debugHideUI && !session.demo && !buyOpen)
        m_tactics->Draw(context);
    if (m_alarm && !debugHideUI && session.GetGameState() == GameState::Combat && !IsModalOpen())
        m_alarm->Draw(context);
    if (m_status && !debugHideUI && !session.demo)
        m_status->Draw(context);
}

// Draws at most one layer and returns at the first match: info card, front menus, pause, the other
// menus, and the talk box if nothing else is open.
void UserInterface::DrawModal(DrawContext& context)
{
    if (IsInfoCardOpen()) {
        m_infoCards->Draw(context);
        return;
    }
    // On screens other than the first, a showing popup suppresses these four menus, and the search
    // goes on with the pause menu.
    if (context.screenIndex == 0 || !IsPopupShowing())
        if (const std::optional<ModalSlot> first =
                m_slots.FirstFilled({S::Difficulty, S::Options, S::Inventory, S::Items})) {
            m_slots.Get(*first)->Draw(context);
            return;
        }
    if (const auto pause = m_slots.GetAs<PauseMenu>(S::Pause)) {
        // Without the option Draw has not drawn the sub menus, so they are drawn here, just before
        // the menu itself.
        if (!MenuOptions().AlwaysDrawPauseSubMenu)
            pause->DrawSubMenus(context);
        pause->Draw(context);
        return;
    }
    if (const std::optional<ModalSlot> last =
            m_slots.FirstFilled({S::Loot, S::Loadout, S::Objectives, S::Buy, S::Summary, S::Experience}))
        m_slots.Get(*last)->Draw(context);
    else if (m_talk)
        m_talk->Draw(context);
}

} // namespace vek
