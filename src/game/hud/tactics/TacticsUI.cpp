/*
 * Builds the tactics menu from its named layout parts, sizes them to the screen and routes input,
 * updates and drawing between them. The constructor looks up the parts, which may be missing, so
 * the methods test the pointers; the minimap and the turn banner are created here and driven by
 * hand in HandleInput, Update and Draw. LayOut derives one scale from the screen and the action
 * buttons' bar and passes it to the action and crew bars; it runs again when the screen rectangle
 * changes. Draw decides each frame which parts are hidden, and IsOverBars reads some of those
 * flags when the next touch comes.
 */
#include "game/hud/tactics/TacticsUI.h"

#include "engine/foundation/color/Color4.h"
#include "engine/graphics/batches/DrawContext.h"
#include "engine/graphics/batches/QuadBatch.h"
#include "engine/graphics/sprites/Sprite.h"
#include "engine/graphics/sprites/SpriteManager.h"
#include "engine/graphics/view/Screen.h"
#include "engine/runtime/input/UserInput.h"
#include "engine/runtime/system/SystemEvents.h"
#include "engine/runtime/system/UpdateInfo.h"
#include "engine/ui/indicators/IndicatorBar.h"
#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/Label.h"
#include "game/definitions/actors/ActionDefinition.h"
#include "game/definitions/actors/PersonaDefinition.h"
#include "game/definitions/encounters/EncounterDefinition.h"
#include "game/definitions/presentation/MenuDefinition.h"
#include "game/hud/ActionsUI.h"
#include "game/hud/GameUIComponents.h"
#include "game/hud/MenuOptions.h"
#include "game/hud/SpriteAlpha.h"
#include "game/hud/UserInterface.h"
#include "game/hud/minimap/MiniMapMenu.h"
#include "game/hud/tactics/CrewUI.h"
#include "game/hud/tactics/TacticsQueries.h"
#include "game/hud/tactics/TurnUI.h"
#include "game/menus/frontend/ScreenFill.h"
#include "game/session/campaign/PersonaState.h"
#include "game/session/game/GameSession.h"
#include "game/world/World.h"
#include "game/world/entities/Actor.h"

#include <algorithm>
#include <cstring>

namespace vek {
namespace {

constexpr const char* kTurnSprite = "ui_turn";

// The first part of that name, depth first: some parts sit inside the area they move in.
MenuItem* FindPart(const MenuItem& root, const std::string& name)
{
    // At each level the direct children are tried before any subtree, so a shallow part wins over
    // a deeper one of the same name within that level. The result is a plain pointer; the tree
    // remains the owner.
    if (const std::shared_ptr<MenuItem> child = root.FindChildByName(name))
        return child.get();
    for (const std::shared_ptr<MenuItem>& child : root.GetChildren())
        if (MenuItem* found = FindPart(*child, name))
            return found;
    return nullptr;
}

template <class T> T* FindPartAs(const MenuItem& root, const std::string& name)
{
    // Null both when no part has the name and when the first one found is of another type; the
    // search does not go on to a later match.
    return dynamic_cast<T*>(FindPart(root, name));
}

fpRect Grown(const fpRect& r, float margin)
{
    // With a margin of 10, (100, 50, 40, 20) becomes (90, 40, 60, 40): the margin is added on both
    // sides, hence twice in the size.
    return fpRect(r.x - margin, r.y - margin, r.width + 2.0f * margin, r.height + 2.0f * margin);
}

bool Contains(const fpRect& r, const fpVector2& point)
{
    // The left and top edges belong to the rectangle, the right and bottom ones do not: from x 10
    // with width 20, a point at 10 is inside and one at 30 is not. A rectangle without area
    // contains nothing.
    return r.width > 0.0f && r.height > 0.0f && point.x >= r.x && point.x < r.x + r.width && point.y >= r.y &&
           point.y < r.y + r.height;
}

bool Overlap(const fpRect& a, const fpRect& b)
{
    // Strict comparisons, so rectangles that merely share an edge do not overlap.
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

IndicatorBarEntry MakeActivateEntry(boost::function<void()> click)
{
    // Starts without action or text; UpdateActivateEntry fills these in once the world has a hint.
    IndicatorBarEntry entry("", "", std::move(click));
    entry.kind = IndicatorBarEntry::kDynamic;
    entry.observeOnly = true;
    // Engaged and empty: silent.
    entry.clickCue = std::string();
    return entry;
}

void SetNodeColor(MenuItem* item, const Color4& color)
{
    if (item != nullptr)
        if (Sprite* node = item->GetLayoutNode())
            node->SetColor(color);
}

} // namespace

// The order counts: the minimap and the status bar must be known before SetUpMiniMapButton, the
// actions bar and the description before AttachWidgets, and SetUpActionsBar must have set the
// bar's width before LayOut computes the scale from it.
TacticsUI::TacticsUI(GameUIComponents* context) : Menu(context, "UI/ui", "ui_tactics_status"), m_game(context)
{
    const MenuDefinition& options = MenuOptions();
    if (const Sprite* own = GetLayoutNode(); own != nullptr && own->manager != nullptr)
        if (SpritePtr tree = own->manager->CreateSprite(kTurnSprite)) {
            m_turn = std::make_shared<TurnUI>(context, this, MenuItemDesc(), tree.get());
            // Qualified because the menu's own GetScreenRect member would hide the free function.
            m_turn->SetScreenRect(vek::GetScreenRect(0));
        }
    m_actions = FindPartAs<ActionsUI>(*this, "actionsui_actionsarea");
    m_crew = FindPartAs<CrewUI>(*this, "crewui_crewarea");
    m_mapArea = FindPart(*this, "mapui_maparea");
    // The minimap exists when the display option is on, or when the layout has no map area and the
    // toggle input is enabled. Otherwise m_miniMap stays null for the menu's whole life.
    if ((m_mapArea == nullptr && options.MiniMapToggleInput) || options.MiniMapDisplayOption)
        m_miniMap = std::make_shared<MiniMapMenu>(context);
    m_statusBar = FindPart(*this, "statusbar_top");
    m_miniMapButton = FindPartAs<Button>(*this, "button_minimap");
    SetUpMiniMapButton(options.ShowSmallIndicatorButtons);
    m_bottomBar = FindPartAs<IndicatorBar>(*this, "indicatorbar_bot");
    SetUpBottomBar(options.ShowSmallIndicatorButtons);
    m_crewName = FindPartAs<Label>(*this, "label_crew_name");
    m_actionsBar = FindPartAs<IndicatorBar>(*this, "indicatorbar_actions");
    SetUpActionsBar();
    m_description = FindPart(*this, "panel_action_desc");
    m_turnPanel = FindPart(*this, "panel_turnui_default");
    if (m_actions != nullptr)
        m_actions->AttachWidgets(m_actionsBar, m_description);
    if (SystemEvents* events = SystemEvents::Instance())
        m_startupConnection =
            events->GetChannel(SystemEvents::kPlatformStartupFinished).Connect([this] { LayOut(); });
    LayOut();
}

TacticsUI::~TacticsUI() = default;

void TacticsUI::SetUpMiniMapButton(bool smallButtons)
{
    if (m_miniMapButton == nullptr)
        return;
    // The button needs a minimap to toggle, a status bar to sit beside and the small-buttons
    // option. Without one of them it is hidden and forgotten, so the later null tests also keep
    // Update and Draw from showing it again.
    if (m_statusBar == nullptr || !m_miniMap || !smallButtons) {
        m_miniMapButton->hidden = true;
        m_miniMapButton = nullptr;
        return;
    }
    MiniMapMenu* miniMap = m_miniMap.get();
    m_miniMapButton->callback = [miniMap] { miniMap->Toggle(); };
    m_miniMapButton->toggled = false;
    if (Screen::IsPhone()) {
        const fpRect& r = m_miniMapButton->GetRect();
        // The touch rectangle and the sprite are enlarged by the same factor, so that what is seen
        // matches what can be touched: a width of 44 becomes 44 * 20 / 11 = 80.
        m_miniMapButton->SetRect(fpRect(r.x, r.y, r.width * kPhoneButtonScale, r.height * kPhoneButtonScale));
        if (Sprite* node = m_miniMapButton->GetLayoutNode()) {
            node->SetRootScale(fpVector2(kPhoneButtonScale, kPhoneButtonScale));
            node->dirty = true;
        }
    }
    // Read after the phone enlargement, so the overlap is judged on the final size. A button from
    // x 10 to 90 over a status bar starting at 50 moves that bar to 91, leaving a gap of one unit.
    const fpRect button = m_miniMapButton->GetScreenRect();
    const fpRect status = m_statusBar->GetScreenRect();
    if (Overlap(button, status)) {
        const float left = std::max(status.x, button.x + button.width + 1.0f);
        m_statusBar->SetScreenRect(fpRect(left, status.y, status.width, status.height));
    }
}

void TacticsUI::SetUpBottomBar(bool smallButtons)
{
    if (m_bottomBar == nullptr)
        return;
    std::vector<IndicatorBarEntry> entries;
    if (smallButtons) {
        GameUIComponents* game = m_game;
        IndicatorBarEntry pause("menu_pause", "", [game] { game->userInterface.RequestPauseMenu(); });
        pause.kind = IndicatorBarEntry::kPause;
        entries.push_back(pause);
    }
    // The activate entry comes after the optional pause entry, so its index is 1 with small
    // buttons and 0 without. Update relies on pause being entry 0 under the same option.
    m_activateIndex = static_cast<int32_t>(entries.size());
    entries.push_back(MakeActivateEntry([this] { OnActivate(); }));
    m_bottomBar->SetEntryList(entries);
    // Stays invisible until UpdateActivateEntry has a hint to show.
    m_bottomBar->SetEntryInvisible(static_cast<size_t>(m_activateIndex), true);
    if (MenuOptions().RoamingIndicatorBarDisableBorders)
        m_bottomBar->fillMode = IndicatorBar::kMinimal;
}

void TacticsUI::SetUpActionsBar()
{
    if (m_actionsBar == nullptr)
        return;
    const MenuDefinition& options = MenuOptions();
    const bool phone = Screen::IsPhone();
    m_actionsBar->SetDynamicButtonPadding(0.0f);
    m_actionsBar->SetButtonSize(
        static_cast<float>(phone ? options.TacticsBarButtonSizeSmallScreen : options.TacticsBarButtonSize));
    if (options.TacticsBarWidthOverride) {
        const fpRect& r = m_actionsBar->GetRect();
        const float width = options.TacticsBarWidthOverrideValue;
        // Narrows or widens the bar around its centre: x 100 and width 400 with an override of 300
        // give x = 100 + (400 - 300) / 2 = 150.
        m_actionsBar->SetRect(fpRect(r.x + (r.width - width) * 0.5f, r.y, width, r.height));
    }
    if (phone) {
        // The lowered bar's buttons take touches only on themselves, without a phone's 50 units above and
        // below.
        m_actionsBar->touchMargin = fpVector2();
        const fpRect& r = m_actionsBar->GetRect();
        // The lower edge stays where it was: y 600 and height 120 become y 630 and height 90. The
        // rectangle is read anew so that a width override made above is kept.
        m_actionsBar->SetRect(fpRect(r.x, r.y + r.height - kPhoneBarHeight, r.width, kPhoneBarHeight));
    }
}

float TacticsUI::ComputeScale(float screenWidth, float barWidth, float minimum, float maximum)
{
    // Half the room beside the bar over the reference: a screen of 1920 and a bar of 800 leave 560
    // on each side, and 560 / 600 is about 0.93. The upper limit is applied last, so it wins if
    // the two limits are ever crossed.
    const float scale = (screenWidth - barWidth) * 0.5f / kScaleReference;
    return std::min(std::max(scale, minimum), maximum);
}

void TacticsUI::LayOut()
{
    const MenuDefinition& options = MenuOptions();
    // Remembered so that Update can tell when the screen's rectangle has changed and this method
    // has to run again.
    m_laidOutScreen = vek::GetScreenRect(screen);
    const float barWidth = m_actionsBar != nullptr ? m_actionsBar->GetRect().width : 0.0f;
    float minimum = options.TacticsScaleMin, maximum = options.TacticsScaleMax;
    // Single display mode is tested first, so its limits also apply on a phone that is in that
    // mode.
    if (Screen::IsSingleDisplayMode())
        minimum = options.TacticsScaleMinOverlaid, maximum = options.TacticsScaleMaxOverlaid;
    else if (Screen::IsPhone())
        minimum = options.TacticsScaleMinSmallScreen, maximum = options.TacticsScaleMaxSmallScreen;
    m_scale = ComputeScale(m_laidOutScreen.width, barWidth, minimum, maximum);
    ApplySafeArea();
    // Both bars get the same rectangle and scale; CrewUI uses it to hide its bracket where it
    // would reach into the action buttons. Without an actions bar the rectangle is empty.
    const fpRect avoid = m_actionsBar != nullptr ? m_actionsBar->GetScreenRect() : fpRect();
    if (m_actions != nullptr)
        m_actions->SetLayout(avoid, m_scale);
    if (m_crew != nullptr)
        m_crew->SetLayout(avoid, m_scale);
}

void TacticsUI::OnActivate()
{
    const World& world = m_game->world;
    const Actor* actor = FindCurrentCrewMember(world);
    // Activation belongs to roaming and to the leader; a current member who is not the leader is
    // ignored.
    if (actor == nullptr || actor->Id != world.LeaderActorId ||
        world.GetSession().GetGameState() != GameState::Roaming)
        return;
    ActionPtr activate;
    for (const ActionPtr& action : actor->Actions)
        if (action && action->Definition &&
            std::strcmp(action->Definition->GetName().c_str(), "activate") == 0) {
            activate = action;
            break;
        }
    // The callback is called even if the actor has no action named "activate"; activate is then
    // null and the receiver has to cope with that.
    if (m_onActionChosen)
        m_onActionChosen(actor->Id, activate, std::string());
}

void TacticsUI::SetTurnText(const std::string& faction)
{
    if (m_turn)
        m_turn->SetTurnText(faction);
}

void TacticsUI::RefreshActions(bool resetHighlight)
{
    if (m_actions != nullptr)
        m_actions->Refresh(resetHighlight);
}

bool TacticsUI::PlayIconEffect(const std::string& action, const std::string& effect, bool force)
{
    return m_actions != nullptr && m_actions->PlayIconEffect(action.c_str(), effect.c_str(), force);
}

bool TacticsUI::SelectActionByName(const std::string& action)
{
    return m_actions != nullptr && m_actions->SelectActionByName(action);
}

void TacticsUI::SetActionEntryToggled(bool toggled)
{
    if (m_actions != nullptr)
        m_actions->SetActionEntryToggled(toggled);
}

void TacticsUI::FlashActionDescription()
{
    if (m_actions != nullptr)
        m_actions->FlashActionDescription();
}

float TacticsUI::GetHeightAdjustment() const
{
    return m_actions != nullptr ? m_actions->GetHeightAdjustment() : 0.0f;
}

bool TacticsUI::IsMiniMapOnSecondScreen() const
{
    // A minimap counts as being on the second screen when its screen index differs from this
    // menu's, whichever of the two has the higher number.
    return m_miniMap && m_miniMap->screen != screen;
}

bool TacticsUI::IsMiniMapAvailable() const
{
    return m_miniMap && !m_miniMap->hidden && !IsMiniMapOnSecondScreen();
}

bool TacticsUI::IsMiniMapCompact() const
{
    return IsMiniMapAvailable() && m_miniMap->IsCompactShown();
}

bool TacticsUI::IsMiniMapOpen() const
{
    // Unlike IsMiniMapAvailable, this also holds for a minimap on the second screen.
    return m_miniMap && !m_miniMap->hidden && m_miniMap->IsExpanded();
}

bool TacticsUI::IsMiniMapPanning() const
{
    return m_miniMap && m_miniMap->IsPanning();
}

void TacticsUI::ApplyMiniMapHold(const MiniMapHoldFlags& flags)
{
    if (!m_miniMap)
        return;
    m_miniMap->SetFaded(flags.faded);
    m_miniMap->SetForcedCompact(flags.compact);
}

void TacticsUI::SetOnActionChosen(ActionChosenCallback callback)
{
    // Copied before the move below: OnActivate needs its own callback, which also works when the
    // layout has no action bar.
    m_onActionChosen = callback;
    if (m_actions != nullptr)
        m_actions->selectCallback = std::move(callback);
}

void TacticsUI::SetOnActionCancel(ActionSelectionCallback callback)
{
    if (m_actions != nullptr)
        m_actions->cancelCallback = std::move(callback);
}

void TacticsUI::SetOnActionConfirm(ActionHoverCallback callback)
{
    if (m_actions != nullptr)
        m_actions->confirmCallback = std::move(callback);
}

void TacticsUI::SetOnCrewSelected(CrewSelectedCallback callback)
{
    if (m_crew == nullptr)
        return;
    // An empty callback must not be wrapped: the lambda would make crewSelected look set, and
    // OnIconPressed would then call through to nothing.
    if (!callback) {
        m_crew->crewSelected = nullptr;
        return;
    }
    m_crew->crewSelected = [callback = std::move(callback)](uint32_t id) { callback(id); };
}

// The icon bars and the minimap button get a margin around them so that near misses count as hits;
// the two indicator bars are tested on their exact button bounds and only while shown.
bool TacticsUI::IsOverBars(const fpVector2& point) const
{
    if (m_actions != nullptr && Contains(Grown(m_actions->GetIconsBounds(), kActionsTouchMargin), point))
        return true;
    if (m_crew != nullptr && Contains(Grown(m_crew->GetIconsBounds(), kCrewTouchMargin), point))
        return true;
    for (const IndicatorBar* bar : {m_bottomBar, m_actionsBar})
        if (bar != nullptr && !bar->hidden && Contains(bar->GetButtonsBounds(), point))
            return true;
    return m_miniMapButton != nullptr && !m_miniMapButton->hidden &&
           Contains(Grown(m_miniMapButton->GetScreenRect(), kMiniMapButtonMargin), point);
}

bool TacticsUI::HandleInput(UserInput& input)
{
    // On the space map the whole screen, minimap key included, leaves input alone.
    if (m_game == nullptr || m_game->world.GetSession().IsOnSpaceMap())
        return false;
    // The minimap's own consumption must not take the event from the battle.
    UserInput copy = input;
    // Built after the copy above, so the minimap gets the input as it came in, before the filter
    // or the children have dealt with it.
    const ScreenInputFilter filter(*this, input);
    const bool secondScreen = IsMiniMapOnSecondScreen();
    bool toggled = false;
    if (m_miniMap && !secondScreen && input.IsPressed("minimap")) {
        m_miniMap->Toggle();
        toggled = true;
    }
    // Tells the world each time input is handled in combat with the map expanded, even if no part
    // below takes the event.
    if (m_miniMap && !m_miniMap->hidden && m_miniMap->IsExpanded() &&
        m_game->world.GetSession().GetGameState() == GameState::Combat)
        m_game->world.HudInputUsed = true;
    // A hidden menu still lets the minimap be toggled, and passes input on to one that lives on
    // the second screen.
    if (hidden) {
        if (toggled)
            return true;
        return secondScreen && m_miniMap->HandleInput(copy);
    }
    // A toggle ends the matter for the children, which are not asked in that case.
    bool taken = toggled || HandleChildrenInput(input);
    const bool miniMapShown = m_miniMap && !m_miniMap->hidden;
    PointerState& pointer = input.pointer;
    bool result = taken;
    // No touch is held, and there is either no tap or the children took it: the minimap is offered
    // the input only if they did not.
    if (!pointer.down && (taken || !pointer.tap)) {
        result = taken || (miniMapShown && m_miniMap->HandleInput(copy));
    } else if (IsOverBars(pointer.position)) {
        // A touch on a bar that no child took, such as one between two icons, loses its click
        // flags here so that it does not count as a click on the battle behind.
        pointer.ClearClickFlags();
    } else if (!taken && miniMapShown) {
        const bool tap = pointer.tap;
        if (m_miniMap->HandleInput(copy)) {
            // A tap that the expanded map refuses lies outside it: the map collapses, and the
            // events are cleared so that the same tap does not also give an order in the battle. A
            // touch that is held without a tap leaves the map open.
            taken = true;
        } else if (m_miniMap->IsExpanded() && tap) {
            pointer.ClearEvents();
            m_miniMap->Collapse();
            taken = true;
        }
        result = taken;
    }
    // The turn banner is asked last and whatever happened above; it can only turn the result to
    // true.
    if (m_turn && m_turn->HandleInput(input))
        result = true;
    return result;
}

void TacticsUI::Update(const UpdateInfo& info)
{
    if (m_game == nullptr) {
        Menu::Update(info);
        return;
    }
    if (RectsDiffer(vek::GetScreenRect(screen), m_laidOutScreen))
        LayOut();
    const MenuDefinition& options = MenuOptions();
    // The menu's own color is passed to the parts each frame, so a fade of the menu reaches them;
    // white stands in when there is no layout node.
    const Color4 color = GetLayoutNode() != nullptr ? GetLayoutNode()->color : Color4White();
    SetNodeColor(m_actions, color);
    SetNodeColor(m_crew, color);
    SetNodeColor(m_actionsBar, color);
    if (m_actionsBar != nullptr && options.ShowSmallIndicatorButtons) {
        // Small buttons are useless on a screen that takes no touches, so the first two action
        // entries and the pause entry disappear there. The minimum guards a bar with fewer than
        // two entries.
        const bool elsewhere = Screen::GetTouchScreenIndex() != screen;
        for (size_t i = 0; i < std::min<size_t>(2, m_actionsBar->GetEntries().size()); ++i)
            m_actionsBar->SetEntryInvisible(i, elsewhere);
        if (m_bottomBar != nullptr && !m_bottomBar->GetEntries().empty())
            m_bottomBar->SetEntryInvisible(0, elsewhere);
    }
    if (m_miniMapButton != nullptr && m_miniMap) {
        m_miniMapButton->hidden = IsMiniMapOnSecondScreen();
        m_miniMapButton->toggled = !m_miniMap->hidden && m_miniMap->IsExpanded();
    }
    Menu::Update(info);
    if (m_turn) {
        if (m_turnPanel != nullptr) {
            // The banner follows its panel and is moved by the crew bar's height adjustment: a
            // panel at y 100 and an adjustment of 20 put it at 120. Its own size is kept.
            const fpRect& panel = m_turnPanel->GetScreenRect();
            const fpRect& banner = m_turn->GetScreenRect();
            const float lift = m_crew != nullptr ? m_crew->GetHeightAdjustment() : 0.0f;
            m_turn->SetScreenRect(fpRect(panel.x, panel.y + lift, banner.width, banner.height));
        }
        SetNodeColor(m_turn.get(), color);
        m_turn->Update(info);
    }
    // UpdateActivateEntry does not test m_bottomBar itself, so the test has to stay here.
    if (m_game->world.GetSession().GetGameState() == GameState::Roaming && m_bottomBar != nullptr)
        UpdateActivateEntry();
    UpdateCrewName(info.dt);
    if (m_miniMap)
        m_miniMap->Update(info);
}

void TacticsUI::UpdateActivateEntry()
{
    const std::string& hint = m_game->world.HintText;
    const size_t index = static_cast<size_t>(m_activateIndex);
    // The entry is replaced only when the hint changes. An empty hint is remembered too but leaves
    // the old entry in place, as the visibility set below hides it; the same hint coming back
    // later counts as a change and is set again.
    if (hint != m_hintText) {
        m_hintText = hint;
        if (!hint.empty()) {
            IndicatorBarEntry entry = MakeActivateEntry([this] { OnActivate(); });
            entry.action = "activate";
            entry.text = hint;
            m_bottomBar->SetEntry(index, entry);
        }
    }
    m_bottomBar->SetEntryInvisible(index,
                                   !(MenuOptions().AlwaysShowIndicatorBarInteraction && !hint.empty()));
}

void TacticsUI::UpdateCrewName(float dt)
{
    if (m_crewName == nullptr)
        return;
    // With the option off the timer is refilled each frame and never runs out. With it on, only
    // FlashCrewName starts it.
    if (!MenuOptions().HideNameLabel)
        m_nameTimer = kNameAlways;
    if (m_nameTimer > 0.0f)
        m_nameTimer -= dt;
    if (m_nameTimer <= 0.0f) {
        m_crewName->hidden = true;
        return;
    }
    // The timer itself serves as the alpha: of a flash of 2 s, the first second is opaque (1.5 is
    // clamped to 1) and the last one fades (0.5 left gives 0.5).
    SetSpriteAlpha(*m_crewName, std::clamp(m_nameTimer, 0.0f, 1.0f));
    const World& world = m_game->world;
    const Actor* member = FindCurrentCrewMember(world);
    const PersonaState* persona = member != nullptr ? world.FindPersonaState(*member) : nullptr;
    // These conditions hide the label without stopping the timer, so a flash can run out behind a
    // modal window.
    const bool show = world.GetSession().GetGameState() == GameState::Combat && IsPlayerTurn(world) &&
                      !m_game->userInterface.IsModalOpen() && persona != nullptr &&
                      persona->Definition != nullptr;
    m_crewName->hidden = !show;
    if (show)
        m_crewName->SetTextId(persona->Definition->localizedNameId.str());
}

bool TacticsUI::IsBusy() const
{
    const UserInterface& ui = m_game->userInterface;
    return ui.IsModalOpen() || ui.IsMenuScreenOpen() || m_game->world.GetSession().IsOnSpaceMap();
}

void TacticsUI::Draw(DrawContext& context)
{
    if (m_game == nullptr) {
        Menu::Draw(context);
        return;
    }
    const MenuDefinition& options = MenuOptions();
    const GameSession& session = m_game->world.GetSession();
    const bool single = Screen::IsSingleDisplayMode();
    // In the pass for the other screen only the minimap and a banner without a panel may appear.
    // The minimap condition here is the exact opposite of the display-mode test further down, so
    // the map is drawn in one pass or the other, never in both.
    if (context.screenIndex != screen) {
        if (m_miniMap && !single && options.MiniMapHideWhenScreensOverlaid)
            m_miniMap->Draw(context);
        if (m_turn && m_turnPanel == nullptr)
            m_turn->Draw(context);
        return;
    }
    // Drawn before everything else of this screen, so that the bars lie on top of the map.
    if (m_miniMap && !m_game->userInterface.IsMenuScreenOpen() && !session.IsOnSpaceMap() &&
        (single || !options.MiniMapHideWhenScreensOverlaid))
        m_miniMap->Draw(context);
    const bool busy = IsBusy();
    // These three are hidden and shown again here. The description and the actions bar below are
    // only ever hidden, so nothing in this method brings them back.
    for (MenuItem* part : {m_mapArea, static_cast<MenuItem*>(m_actions), static_cast<MenuItem*>(m_crew)})
        if (part != nullptr)
            part->hidden = busy;
    if (busy) {
        if (m_description != nullptr)
            m_description->hidden = true;
        if (m_actionsBar != nullptr)
            m_actionsBar->hidden = true;
    }
    // Must come before Menu::Draw to lie beneath the parts drawn there.
    if (m_actions != nullptr)
        m_actions->DrawDescriptionFrame(context);
    const bool roaming = session.GetGameState() == GameState::Roaming;
    if (m_statusBar != nullptr) {
        const EncounterDefinition* encounter = m_game->world.CurrentEncounter.get();
        // Shown while roaming, either without an encounter or in one of the Bar kind.
        m_statusBar->hidden =
            busy || !roaming || (encounter != nullptr && encounter->missionType != EncounterKind::Bar);
    }
    if (m_bottomBar != nullptr)
        m_bottomBar->hidden = busy || !roaming || session.talkShowing;
    if (m_turn && m_turnPanel != nullptr)
        m_turn->Draw(context);
    // Update has already set this flag from the screen alone; the busy state is added here, just
    // before drawing.
    if (m_miniMapButton != nullptr)
        m_miniMapButton->hidden = busy || IsMiniMapOnSecondScreen();
    Menu::Draw(context);
    const float dimming = m_game->world.SecondScreenDimming;
    if (context.screenIndex == 1 && !single && dimming > 0.0f && context.quadBatch != nullptr) {
        // The batch is closed so that the fill covers what was drawn so far, and opened again
        // because the caller expects to get it back open.
        context.quadBatch->End();
        FillScreen(context, PackColor(Color4(0.0f, 0.0f, 0.0f, dimming)));
        context.quadBatch->Begin(kBlendAlpha, fpMatrix4::Identity());
    }
}

} // namespace vek
