/*
 * Runs the pause menu: a column of buttons, a cancel bar and at most one side panel, chosen by the
 * mode at construction. Loadout and options go out through callbacks, while leaving and exiting
 * first ask a yes/no popup whose answer arrives later through a stored connection. A confirmed
 * leave is signalled through the world and a confirmed exit through the global quit event. The
 * world is optional, and without battle components the leave button is frozen. Input, updates and
 * drawing are passed on to the side panel as well.
 */
#include "game/menus/mission/PauseMenu.h"

#include "engine/foundation/settings/LocalizationHandler.h"
#include "engine/foundation/settings/LocalizedFormat.h"
#include "engine/graphics/view/Screen.h"
#include "engine/runtime/input/UserInput.h"
#include "engine/runtime/popups/PopupStack.h"
#include "engine/ui/indicators/IndicatorBar.h"
#include "engine/ui/menus/MenuComponents.h"
#include "engine/ui/menus/MenuInput.h"
#include "engine/ui/widgets/CompoundButton.h"
#include "game/definitions/encounters/EncounterDefinition.h"
#include "game/definitions/presentation/MenuDefinition.h"
#include "game/hud/GameUIComponents.h"
#include "game/hud/MenuOptions.h"
#include "game/menus/mission/MissionObjectivesScreen.h"
#include "game/menus/mission/PauseMenuSub.h"
#include "game/script/Sequence.h"
#include "game/session/campaign/Persistent.h"
#include "game/session/game/GameEvents.h"
#include "game/session/game/GameSession.h"
#include "game/world/World.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <string_view>

namespace vek {
namespace {

constexpr int32_t kFocusYes = 0;
constexpr float kNoCountdown = -1.0f;
constexpr int32_t kEncounterUnderWay = 3;

// The game's minutes and seconds since the last save or load; a clock that went back, or a value that is
// not a number, shows 0:00, and a huge one stops at the largest minute count.
std::pair<int32_t, int32_t> MinutesAndSeconds(double seconds)
{
    if (!std::isfinite(seconds) || seconds < 0.0)
        return {0, 0};
    constexpr double kMaxSeconds = double(std::numeric_limits<int32_t>::max()) * 60.0;
    // The cap keeps the minutes within int32_t, as converting a larger double would be undefined.
    // For 125 seconds the result is 2 and 5.
    seconds = std::min(seconds, kMaxSeconds);
    return {int32_t(seconds / 60.0), int32_t(std::fmod(float(seconds), 60.0f))};
}

// Matches on the sequence's type name; empty pointers and finished sequences do not count.
bool HasUnfinishedSequence(const World& world, std::string_view type)
{
    for (const SequencePtr& sequence : world.Sequences)
        if (sequence && !sequence->Done && sequence->GetTypeName() == type)
            return true;
    return false;
}

// The tutorial test comes first, so an encounter with both flags offers the skip. OnAbort tests in
// the same order, which keeps the button and its question in agreement.
const char* LeaveTextId(const EncounterDefinition* encounter)
{
    if (encounter != nullptr && encounter->skipsTutorial)
        return "menu_skip_tutorial";
    if (encounter != nullptr && encounter->canRestart)
        return "menu_restart";
    return "menu_abort";
}

} // namespace

PauseMenu::PauseMenu(MenuComponents* context, int32_t mode) : DynamicMenu(context, kLayoutFile, kSpriteName)
{
    // Set before the buttons are made, because the leave button reads the current encounter
    // through it.
    if (GameUIComponents* battle = GameUIComponents::From(context))
        m_world = &battle->world;
    buttons.push_back(AddButton("menu_loadout", [this] { OnLoadout(); }));
    buttons.push_back(AddButton("menu_options", [this] { OnOptions(); }));
    AddLeaveButton();
    buttons.push_back(AddButton("menu_exit", [this] { OnExit(); }));
    if (auto* bar = FindChild<IndicatorBar>("indicatorbar_bot")) {
        IndicatorBarEntry cancel = IndicatorBarEntry::MakeCancel([this] { Close(); });
        // Close sounds the cue itself.
        cancel.clickCue = std::string();
        bar->SetEntries(cancel);
    }
    if (Screen::IsPhone())
        verticalOffset = float(MenuOptions().SmallScreenMenuPauseOffset);
    LayoutButtons();
    // The objectives panel needs a session and an encounter, so without a world that mode shows
    // the buttons alone.
    if (mode == kSubPanel)
        m_sub = std::make_shared<PauseMenuSub>(context);
    else if (mode == kObjectivesPanel && m_world != nullptr)
        m_objectives = std::make_shared<MissionObjectivesScreen>(
            context, m_world->GetSession(), m_world->CurrentEncounter, &m_world->GetCurrentObjectives());
}

PauseMenu::~PauseMenu() = default;

void PauseMenu::AddLeaveButton()
{
    const EncounterDefinition* encounter = m_world != nullptr ? m_world->CurrentEncounter.get() : nullptr;
    std::shared_ptr<CompoundButton> leave = AddButton(LeaveTextId(encounter), [this] { OnAbort(); });
    // The button stays in the column when leaving is not allowed and is only frozen. This is
    // judged once, as the button is made.
    leave->frozen = !IsLeaveAllowed();
    m_leave = leave.get();
    buttons.push_back(std::move(leave));
}

// Leaving needs a current encounter that is under way and is not of the bar kind.
bool PauseMenu::IsLeaveAllowed() const
{
    if (m_world == nullptr || m_world->EncounterState != kEncounterUnderWay || !m_world->CurrentEncounter ||
        m_world->CurrentEncounter->missionType == EncounterKind::Bar)
        return false;
    // An unfinished evacuation or victory sequence blocks leaving, so that a mission already
    // ending is not aborted on top of it.
    return !HasUnfinishedSequence(*m_world, "evac") && !HasUnfinishedSequence(*m_world, "victory");
}

void PauseMenu::OnLoadout()
{
    // The callbacks are optional; an unset one must not be called, since an empty std::function
    // throws.
    if (onLoadout)
        onLoadout();
}

void PauseMenu::OnOptions()
{
    if (onOptions)
        onOptions();
}

void PauseMenu::ConfirmWith(const std::string& title, const std::string& text, void (PauseMenu::*answer)(int))
{
    const std::shared_ptr<BasicPopup> popup = ShowPopupYesNo(title, text, kFocusYes, kNoCountdown);
    // Returns without waiting for the player. The member holds the connection to the latest popup,
    // and the chosen button's index reaches `answer` when that popup closes.
    m_popupConnection = popup->ClosedEvent().Connect(this, answer);
}

void PauseMenu::OnAbort()
{
    // Read again at the click, so the question fits the encounter as it is now. All three
    // questions lead to the same answer handler.
    const EncounterDefinition* encounter = m_world != nullptr ? m_world->CurrentEncounter.get() : nullptr;
    if (encounter != nullptr && encounter->skipsTutorial) {
        ConfirmWith(LocalizationHandler::LineOrKey("popup_skip_tutorial_title"),
                    LocalizationHandler::LineOrKey("popup_skip_tutorial_text"), &PauseMenu::OnAbortAnswer);
    } else if (encounter != nullptr && encounter->canRestart) {
        ConfirmWith(LocalizationHandler::LineOrKey("popup_confirm_restart_mission_title"),
                    LocalizationHandler::LineOrKey("popup_confirm_restart_mission_text"),
                    &PauseMenu::OnAbortAnswer);
    } else {
        // The abort text names the money the player keeps after a failed mission; without a world
        // it names 0.
        const int32_t kept = m_world != nullptr ? m_world->GetSession().GetMoneyKeptOnMissionFail() : 0;
        ConfirmWith(
            LocalizationHandler::LineOrKey("popup_confirm_abort_mission_title"),
            (LocalizedFormat::FromKey(const_string_ref("popup_confirm_abort_mission_text")) % int(kept))
                .Str(),
            &PauseMenu::OnAbortAnswer);
    }
}

void PauseMenu::OnAbortAnswer(int index)
{
    if (index != kYes)
        return;
    // Other code carries out the exit: this menu only emits the signal and closes itself.
    if (m_world != nullptr)
        m_world->MissionExitConfirmed.Emit();
    Close();
}

void PauseMenu::OnExit()
{
    double since = 0.0;
    if (m_world != nullptr) {
        const GameSession& session = m_world->GetSession();
        // Play time since the last save, which the question shows as minutes and seconds so the
        // player knows how much would be lost.
        since = session.GetPersistent().TotalPlayTime - session.playTimeAtLastSave;
    }
    const auto [minutes, seconds] = MinutesAndSeconds(since);
    ConfirmWith(LocalizationHandler::LineOrKey("popup_confirm_exit_to_menu_title"),
                (LocalizedFormat::FromKey(const_string_ref("popup_confirm_exit_to_menu_text")) %
                 std::to_string(minutes) % std::to_string(seconds))
                    .Str(),
                &PauseMenu::OnExitAnswer);
}

void PauseMenu::OnExitAnswer(int index)
{
    // Any other answer leaves the menu open, and so does this one, as the quit event's listeners
    // take over.
    if (index == kYes)
        QuitGameEvent.Emit();
}

bool PauseMenu::HandleInput(UserInput& input)
{
    // Input is swallowed during the closing animation, so a second press cannot reach the buttons
    // or what lies beneath.
    if (IsClosing())
        return true;
    // Pause and cancel both close the menu and come before the side panel, which therefore does
    // not see that press.
    if (IsMenuPausePressed(input) || IsMenuCancelPressed(input)) {
        Close();
        return true;
    }
    // The panel's result is ignored, so the buttons receive the same input too.
    if (m_sub)
        m_sub->HandleInput(input);
    else if (m_objectives)
        m_objectives->HandleInput(input);
    return Menu::HandleInput(input);
}

void PauseMenu::Close()
{
    // The cue plays only on the call that starts the closing; another Close during the outro stays
    // silent.
    if (!closed && GetAnimationName() != "outro")
        if (const MenuComponents* context = GetContext())
            context->PlayCancelCue();
    Menu::Close();
}

void PauseMenu::Update(const UpdateInfo& info)
{
    DynamicMenu::Update(info);
    if (m_sub) {
        m_sub->Update(info);
    } else if (m_objectives) {
        const int32_t state = m_world != nullptr ? m_world->EncounterState : 0;
        // The header is hidden in encounter states 1 and 2. It is set before the panel's update,
        // so the change counts in the same frame.
        m_objectives->SetHeaderVisible(state != 1 && state != 2);
        m_objectives->Update(info);
    }
}

void PauseMenu::Draw(DrawContext& context)
{
    DynamicMenu::Draw(context);
}

void PauseMenu::DrawSubMenus(DrawContext& context)
{
    // The constructor makes one panel or the other, so the order of these tests does not matter.
    if (m_sub)
        m_sub->Draw(context);
    else if (m_objectives)
        m_objectives->Draw(context);
}

void PauseMenu::RestartIntro()
{
    // The menu and its panel restart together, and a layout without an intro is left as it is.
    if (HasAnimation("intro"))
        PlayAnimation("intro", false);
    if (m_sub) {
        if (m_sub->HasAnimation("intro"))
            m_sub->PlayAnimation("intro", false);
    } else if (m_objectives) {
        m_objectives->RestartIntro();
    }
}

} // namespace vek
