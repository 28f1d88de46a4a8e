/*
 * Shows the game's teaching aids: popups raised through actor effects, lasting control prompts,
 * and hints built from tutorial definitions for the input device in use. Update handles the
 * requests, the popup test and the control prompts, while the StartTutorial methods and
 * UpdateEndTurnHint are entry points of their own. The definition-based hints wait for
 * IsPromptTime, ask IsNewHint whether the hint differs from the last one, and pass the answer to
 * the user interface as the display value. Popups go through ShowPopup, which lets one actor
 * effect finish before the next is queued.
 */
#include "game/battle/presentation/TutorialSimulator.h"

#include "engine/foundation/settings/LocalizationHandler.h"
#include "engine/runtime/debug/DebugOption.h"
#include "engine/runtime/input/InputDevice.h"
#include "engine/runtime/system/System.h"
#include "game/actions/Action.h"
#include "game/actions/ai/AIActorContext.h"
#include "game/battle/Simulator.h"
#include "game/battle/physics/PhysicsSimulator.h"
#include "game/battle/turns/TurnSimulator.h"
#include "game/definitions/actors/ActionDefinition.h"
#include "game/definitions/actors/ModifierDefinition.h"
#include "game/definitions/presentation/TutorialPopupDefinition.h"
#include "game/hud/UserInterface.h"
#include "game/script/SequenceSimulator.h"
#include "game/script/sequences/SequenceActorEffect.h"
#include "game/session/campaign/Persistent.h"
#include "game/session/game/GameSession.h"
#include "game/visual/Culling.h"
#include "game/world/World.h"
#include "game/world/entities/Actor.h"

namespace vek {
namespace {

constexpr int32_t kPromptMode = 3;
constexpr float kControlPromptScale = 0.9f;
// Side of the square around the aim point, which reaches 15 units to each side.
constexpr float kAimBoxSize = 30.0f;
// The bodies an aim target may fall on.
constexpr uint32_t kAimTargetBodies = 6373;

std::string Line(const std::string& id)
{
    return id.empty() ? std::string() : LocalizationHandler::LineOrKey(id);
}

ButtonHint Prompt(const std::string& textId, const std::string& action, float scale, fpVector2 position = {})
{
    return ButtonHint{Line(textId), action, kPromptMode, position, scale};
}

ButtonHint IndicatorPrompt(const TutorialDefinition::Indicator& indicator, fpVector2 position)
{
    return Prompt(indicator.Text, indicator.Action, 1.0f, position);
}

// True for an empty list too, so callers have to rule that out first.
bool AllOnTarget(const std::vector<TutorialDefinition::Indicator>& indicators)
{
    return std::all_of(indicators.begin(), indicators.end(),
                       [](const TutorialDefinition::Indicator& indicator) { return indicator.TextOnTarget; });
}

} // namespace

TutorialSimulator::TutorialSimulator(Simulator& owner, World& world) : m_owner(owner), m_world(world)
{
    DebugOption(DebugOption::kButton, "tutorials", "game");
    DebugOption(DebugOption::kButton, "testTutorialPopups", "game debug");
}

// An actor effect of any kind counts, not just a popup's. Finished sequences may still be in the
// list and are passed over.
bool TutorialSimulator::IsActorEffectPending() const
{
    return std::any_of(m_world.Sequences.begin(), m_world.Sequences.end(), [](const SequencePtr& sequence) {
        return !sequence->Done && dynamic_cast<const SequenceActorEffect*>(sequence.get());
    });
}

Actor* TutorialSimulator::TurnActor() const
{
    return m_owner.GetTurnSimulator().CurrentActor();
}

// Prompts wait until no sequence is running. After that, roaming allows them whoever's turn it is;
// otherwise it must be the player faction's turn.
bool TutorialSimulator::IsPromptTime() const
{
    if (m_world.FirstUnfinishedSequence())
        return false;
    return m_world.GetSession().GetGameState() == GameState::Roaming ||
           m_owner.GetTurnSimulator().CurrentFaction() == m_world.PlayerFaction;
}

bool TutorialSimulator::IsNewHint(int32_t inputFlavor, const std::string& tutorialName)
{
    // Compared before the new values are stored, and stored on every call: the same device and
    // name give true once, then false until one of them changes. Ask once per hint, since a second
    // call would answer false.
    const bool isNew = inputFlavor != m_hintDevice || tutorialName != m_hintName;
    m_hintDevice = inputFlavor;
    m_hintName = tutorialName;
    return isNew;
}

void TutorialSimulator::ResetTutorials()
{
    Persistent& persistent = m_world.GetSession().GetPersistent();
    persistent.TutorialSkipped = false;
    persistent.ShownTutorialPopups.clear();
}

// Returns true only when the popup was queued. A refusal marks nothing as shown, so the same name
// can be tried again later.
bool TutorialSimulator::ShowPopup(const std::string& name, const Actor& actor)
{
    if (IsActorEffectPending())
        return false;
    GameSession& session = m_world.GetSession();
    if (actor.Faction.view() != m_world.PlayerFaction || !session.ShouldShowTutorialPopup(name))
        return false;
    // Looked up before anything is queued or marked, so a name without a definition leaves no
    // trace.
    const TutorialPopupDefinition* popup = TutorialPopupDefinition::GetTable().FindRecord(name);
    if (!popup)
        return false;
    SequenceActorEffect& effect = m_owner.GetSequenceSimulator().QueueActorEffectDefault(actor, "");
    effect.WorldText = const_string_ref("modifier_positive");
    effect.Text = Line(popup->HeaderId.str());
    effect.Tutorial = name;
    session.MarkTutorialPopupShown(name);
    return true;
}

void TutorialSimulator::OnModifierAdded(const Actor& actor)
{
    // Goes through all of the actor's modifiers, not just the one that was added. A refused popup
    // lets the next instance try; a queued one ends its own group, and the other groups are still
    // tried.
    for (const auto& [group, instances] : actor.Modifiers)
        for (const ActorModifier& instance : instances) {
            const const_string_ref popup = instance.Definition->activateTutorial;
            if (!popup.empty() && ShowPopup(popup.str(), actor))
                break;
        }
}

void TutorialSimulator::Update(const UpdateInfo&)
{
    // The popup test starts from a reset, because popups already marked as shown could otherwise
    // be refused.
    if (testPopupsRequested) {
        testPopupsRequested = false;
        m_testIndex = 0;
        ResetTutorials();
    }
    if (resetRequested) {
        resetRequested = false;
        ResetTutorials();
    }
    // A negative index means no test is running. With three popups the index goes 0, 1, 2, one
    // step per update without a pending actor effect, and at 3 it returns to -1.
    if (m_testIndex >= 0 && !IsActorEffectPending()) {
        const auto& popups = TutorialPopupDefinition::GetTable();
        if (size_t(m_testIndex) < popups.GetCount()) {
            if (const Actor* leader = m_owner.GetLeaderActor())
                ShowPopup(popups.GetAt(size_t(m_testIndex))->GetName().str(), *leader);
            // Advances even without a leader or when ShowPopup refuses, so the test cannot get
            // stuck on one entry.
            ++m_testIndex;
        } else {
            m_testIndex = -1;
        }
    }
    ShowButtonPrompts();
}

void TutorialSimulator::ShowButtonPrompts()
{
    if (System::GetInputDevice() == kInputDeviceTouchscreen)
        return;
    const Actor* actor = TurnActor();
    if (!actor || actor->Faction.view() != m_world.PlayerFaction || m_world.FirstUnfinishedSequence())
        return;
    // Points at one of the two member lists, which outlive the branch that fills them.
    const std::vector<ButtonHint>* prompts = nullptr;
    if (actor->Aiming) {
        m_aimingPrompts = {
            Prompt("button_aim_gun", "move_up / move_left / move_down / move_right", kControlPromptScale),
            Prompt("button_fire", "activate", kControlPromptScale),
            Prompt("button_cancel", "cancel", kControlPromptScale),
        };
        prompts = &m_aimingPrompts;
    } else {
        m_movingPrompts = {
            Prompt("button_move_camera", "camera_up / camera_left / camera_down / camera_right",
                   kControlPromptScale),
            Prompt("button_move_cursor", "move_up / move_left / move_down / move_right", kControlPromptScale),
            Prompt("button_confirm_move", "activate", kControlPromptScale),
            Prompt("button_aim_gun", "next_action", kControlPromptScale),
            Prompt("action_guard", "end_turn", kControlPromptScale),
        };
        prompts = &m_movingPrompts;
    }
    // The lists are rebuilt on each update that gets this far, but the user interface hears of
    // them only when they differ from what it was last given.
    if (*prompts == m_shownPrompts)
        return;
    m_shownPrompts = *prompts;
    m_owner.GetUserInterface().ShowControlHints(m_shownPrompts);
}

// Answers whether the current actor owns the action and has it available, and highlights its icon
// if so. Callers drop the hint on false.
bool TutorialSimulator::HighlightAbility(const std::string& actionName)
{
    const Actor* actor = TurnActor();
    if (!actor)
        return false;
    const auto action = std::find_if(actor->Actions.begin(), actor->Actions.end(), [&](const ActionPtr& a) {
        return a->Definition->GetName().view() == actionName;
    });
    if (action == actor->Actions.end() || !(*action)->Available)
        return false;
    // The sound depends on the icon effect being added, but the result does not: an available
    // action counts as highlighted either way.
    if (m_owner.GetUserInterface().AddActionIconEffect(actionName, "button_tutorial_highlight", false))
        m_world.PlaySound("show_tutorial_highlight", 1.0f, 1.0f);
    return true;
}

void TutorialSimulator::StartTutorial(const std::string& name)
{
    const TutorialDefinition* tutorial = TutorialDefinition::GetTable().FindRecord(name);
    const std::vector<TutorialDefinition::Indicator>* indicators =
        tutorial ? tutorial->FindIndicatorSet(System::GetInputDevice()) : nullptr;
    if (!indicators)
        return;
    // Only the first indicator of the device's set is used, and only if it has no filter. Filtered
    // ones depend on a situation that the other entry points test.
    const TutorialDefinition::Indicator& first = indicators->front();
    if (!IsPromptTime() || !first.Filter.empty())
        return;
    const int32_t display = IsNewHint(first.InputFlavor, name) ? 1 : 0;
    // An indicator without an ability passes straight through; one that names an ability is shown
    // only if the actor can use it now.
    if (!first.HighlightAbility.empty() && !HighlightAbility(first.HighlightAbility))
        return;
    m_owner.GetUserInterface().ShowHintTextWithButtons({first.Action}, Line(first.Text), display, 0,
                                                       first.Life);
}

bool TutorialSimulator::IsAimTargetOnEnemy(const Actor& actor) const
{
    // The box is centred on the aim point: a target at (100, 50) gives a corner at (85, 35) and a
    // size of 30 by 30.
    const fpRect box(actor.AimTargetPoint.x - kAimBoxSize / 2.0f, actor.AimTargetPoint.y - kAimBoxSize / 2.0f,
                     kAimBoxSize, kAimBoxSize);
    std::vector<Entity*> found;
    m_owner.GetPhysicsSimulator().QueryEntitiesInRect(box, kAimTargetBodies, found);
    return std::any_of(found.begin(), found.end(), [&](const Entity* entity) {
        if (!entity->IsActor() || entity->RemovalState != 0)
            return false;
        const Actor& other = static_cast<const Actor&>(*entity);
        // An actor without a faction is no enemy. The body's own bounds are tested again, so being
        // found by the query is not enough.
        return other.Active && !other.Faction.empty() && other.Faction.view() != m_world.PlayerFaction &&
               OverlapsStrictly(other.Body.GetBounds(), box);
    });
}

void TutorialSimulator::StartTutorialStep(const std::string& name)
{
    const Actor* actor = TurnActor();
    const TutorialDefinition* tutorial = TutorialDefinition::GetTable().FindRecord(name);
    if (!tutorial || !actor || !actor->AimGizmoShown)
        return;
    const int32_t device = System::GetInputDevice();
    std::vector<TutorialDefinition::Indicator> indicators;
    // The drag test comes first and saves the physics query, as nothing is shown during a drag
    // anyway.
    if (!actor->AimGizmoDragging && IsAimTargetOnEnemy(*actor))
        indicators = tutorial->FindIndicatorsWithFilter("aim_gizmo_at_target", device);
    // A tutorial without indicators for an enemy under the aim falls back to its general aiming
    // ones.
    if (indicators.empty())
        indicators = tutorial->FindIndicatorsWithFilter("aim_gizmo", device);
    if (indicators.empty() || !IsPromptTime() || actor->AimGizmoDragging)
        return;
    const int32_t display = IsNewHint(indicators.front().InputFlavor, name) ? 1 : 0;
    std::vector<ButtonHint> prompts;
    fpVector2 offset;
    // Indicators not placed on the target make no prompt here, though they decide below whether
    // the grouped hints are shown too. With several on the target, the last one's offset places
    // the group.
    for (const TutorialDefinition::Indicator& indicator : indicators)
        if (indicator.TextOnTarget) {
            prompts.push_back(IndicatorPrompt(indicator, actor->AimTargetPoint + indicator.Offset));
            offset = indicator.Offset;
        }
    if (prompts.empty())
        return;
    UserInterface& ui = m_owner.GetUserInterface();
    // For a mix, say one indicator on the target and one off it, both calls are made; if all are
    // on the target, only the action hints are.
    if (!AllOnTarget(indicators))
        ui.ShowButtonHintsAt(prompts, actor->AimTargetPoint + offset, display);
    ui.ShowActionHints(prompts, display);
}

void TutorialSimulator::ShowPromptsAround(const std::vector<TutorialDefinition::Indicator>& indicators,
                                          const std::string& name, fpVector2 position, bool useHighlights)
{
    if (indicators.empty() || !IsPromptTime())
        return;
    const int32_t display = IsNewHint(indicators.front().InputFlavor, name) ? 1 : 0;
    std::vector<ButtonHint> prompts;
    fpVector2 offset;
    size_t onTarget = 0;
    for (const TutorialDefinition::Indicator& indicator : indicators) {
        // The offset carries over to later indicators. In the order off, on with (0, -40), off,
        // the first prompt keeps the initial offset and the other two stand 40 above the position.
        if (indicator.TextOnTarget) {
            offset = indicator.Offset;
            ++onTarget;
        }
        // HighlightAbility changes the action bar, so it is called only when highlights are wanted
        // and an ability is named. Without highlights the prompt is added whatever the ability's
        // state.
        if (!useHighlights || indicator.HighlightAbility.empty() ||
            HighlightAbility(indicator.HighlightAbility))
            prompts.push_back(IndicatorPrompt(indicator, position + offset));
    }
    if (prompts.empty())
        return;
    UserInterface& ui = m_owner.GetUserInterface();
    // Compared with the number of indicators, not of prompts: if two of two are on the target and
    // one was dropped for its ability, these are still action hints.
    if (onTarget == indicators.size())
        ui.ShowActionHints(prompts, display);
    else if (onTarget > 0)
        ui.ShowButtonHintsAt(prompts, position + offset, display);
    else
        ui.ShowButtonHints(prompts, 0, display);
}

void TutorialSimulator::StartTutorialForActor(const std::string& name, fpVector2 position)
{
    if (const TutorialDefinition* tutorial = TutorialDefinition::GetTable().FindRecord(name))
        ShowPromptsAround(tutorial->FindIndicatorsWithFilter("", System::GetInputDevice()), name, position,
                          true);
}

void TutorialSimulator::StartTutorialAtTarget(const std::string& name, fpVector2 position)
{
    const TutorialDefinition* tutorial = TutorialDefinition::GetTable().FindRecord(name);
    if (!tutorial)
        return;
    const int32_t device = System::GetInputDevice();
    std::vector<TutorialDefinition::Indicator> indicators;
    // The filtered set is tried only with the walk cursor on a target; if it is empty, the
    // unfiltered set stands in.
    if (m_world.WalkCursorOnTarget)
        indicators = tutorial->FindIndicatorsWithFilter("at_target", device);
    if (indicators.empty())
        indicators = tutorial->FindIndicatorsWithFilter("", device);
    ShowPromptsAround(indicators, name, position, false);
}

void TutorialSimulator::UpdateEndTurnHint()
{
    Actor* actor = TurnActor();
    if (actor && m_world.Features.contains(const_string_ref("run"))) {
        const AIActorContext context = AIActorContext::ForActor(m_owner, m_world, *actor);
        // Gives 1 if the actor can perform the action, 0 if it owns the action but cannot, and -1
        // if it does not own it.
        const auto canPerform = [&](std::string_view action) -> int {
            for (const ActionPtr& owned : actor->Actions)
                if (owned->Definition->GetName().view() == action)
                    return owned->CanPerform(context) ? 1 : 0;
            return -1;
        };
        // Guard must be owned and possible, while walk may be blocked or missing: guard 1 with
        // walk 0 or -1 shows the hint, guard -1 does not.
        const bool onlyGuardLeft = canPerform("guard") == 1 && canPerform("walk") != 1;
        if (onlyGuardLeft && !m_world.FirstUnfinishedSequence() &&
            m_owner.GetTurnSimulator().CurrentFaction() == m_world.PlayerFaction) {
            const int32_t device = System::GetInputDevice();
            const int32_t display = device == m_endTurnDevice ? 1 : 0;
            m_endTurnDevice = device;
            UserInterface& ui = m_owner.GetUserInterface();
            if (IsPointerDevice(device)) {
                ui.ShowHintTextWithButtons({}, Line("indicator_end_turn_press"), display, 0, 0.0f);
                // The action bar entry is lit only while the actor is idle, with no action
                // running, no guard and no aiming. Otherwise control falls through and an earlier
                // highlight is switched off.
                if (!actor->CurrentAction && actor->GuardState == 0 && !actor->Aiming) {
                    ui.SetActionBarEntryToggled(true);
                    m_endTurnHighlight = true;
                    // Leaves before the block below, which would switch the highlight off again in
                    // the same call.
                    return;
                }
            } else {
                ui.ShowHintTextWithButtons({"end_turn"}, Line("indicator_end_turn"), display, 0, 0.0f);
            }
        }
    }
    // Reached whenever the highlight is not wanted, also without an actor or after a change to a
    // non-pointer device. The flag makes the switch-off happen once, and only for a highlight set
    // here.
    if (m_endTurnHighlight) {
        m_owner.GetUserInterface().SetActionBarEntryToggled(false);
        m_endTurnHighlight = false;
    }
}

} // namespace vek
