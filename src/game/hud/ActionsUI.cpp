/*
 * Runs the combat action bar for the current crew member: it keeps one icon per offered action,
 * turns taps and keys into select, confirm and cancel callbacks, and drives the main, cancel and
 * pause buttons of a separate indicator bar. Update is the hub: it settles visibility, drops stale
 * icons, syncs the rest with the actor's action list and then refreshes the buttons. Input
 * handlers and events mostly set flags or move m_highlighted, an index into m_entries, and the
 * next Update carries out the rest. AttachWidgets supplies the bar and description panel, either
 * of which may be null, and SetLayout the scale and the area to keep clear. The game's own rules
 * stay outside, behind selectCallback, confirmCallback and cancelCallback.
 */
#include "game/hud/ActionsUI.h"

#include "engine/audio/ISoundPlayer.h"
#include "engine/foundation/color/PackedColor.h"
#include "engine/foundation/settings/LocalizationHandler.h"
#include "engine/graphics/particles/ParticleManager.h"
#include "engine/graphics/sprites/Sprite.h"
#include "engine/graphics/sprites/SpriteManager.h"
#include "engine/graphics/textures/Frame.h"
#include "engine/runtime/assets/AssetHandler.h"
#include "engine/runtime/input/UserInput.h"
#include "engine/runtime/system/UpdateInfo.h"
#include "engine/ui/indicators/IndicatorBar.h"
#include "engine/ui/menus/MenuItemDesc.h"
#include "engine/ui/widgets/Label.h"
#include "game/actions/movement/ActionWalk.h"
#include "game/actions/support/ActionGuard.h"
#include "game/definitions/actors/ActionDefinition.h"
#include "game/definitions/presentation/MenuDefinition.h"
#include "game/hud/ActionIcon.h"
#include "game/hud/BracketIndicator.h"
#include "game/hud/GameUIComponents.h"
#include "game/hud/MenuOptions.h"
#include "game/hud/UserInterface.h"
#include "game/hud/tactics/TacticsQueries.h"
#include "game/session/game/GameSession.h"
#include "game/visual/Culling.h"
#include "game/world/World.h"
#include "game/world/entities/Actor.h"

#include <algorithm>
#include <cstring>

namespace vek {
namespace {

constexpr const char* kIconSprite = "action_wrapper";
constexpr const char* kBracketName = "bracketindicator_default";
constexpr const char* kDescriptionFrame = "Frames/TacticStats/tacticstats";
constexpr const char* kSelectActions[] = {"select_action_1", "select_action_2", "select_action_3",
                                          "select_action_4", "select_action_5"};
// A "Cooldown" of 1 ends in the very turn it began; only longer ones are worth a sound.
constexpr int32_t kAnnouncedCooldown = 2;

// A null action or one without a definition matches no name, so callers may search raw action
// lists with it.
bool NameIs(const ActionPtr& action, const char* name)
{
    return action && action->Definition && std::strcmp(action->Definition->GetName().c_str(), name) == 0;
}

// The negation of this freezes an icon; the guard lookup and the hot keys use the same test, so a
// greyed action cannot be started from the keyboard either.
bool IsUsable(const Action& action)
{
    return action.Available && !action.Disabled;
}

// The AI has chosen to strike an adjacent enemy.
bool IsAiMeleeing(const Actor& actor)
{
    return actor.HasMeleeOrder();
}

// While this holds, ChooseEntry refuses a new choice and ResetHighlight leaves the highlight on
// the action that was performed.
bool ActedThisTurn(const Actor& actor)
{
    return actor.PerformedAction;
}

// An id with no counter reads as 0, and find() leaves the actor's map unchanged where operator[]
// would insert an entry.
int32_t CounterOf(const std::unordered_map<uint32_t, int32_t>& counters, uint32_t id)
{
    const auto found = counters.find(id);
    return found == counters.end() ? 0 : found->second;
}

// Equal sort keys fall back to the definition name, so the order of such icons does not depend on
// which was added first.
bool EntryLess(const ActionsUI::ActionEntry& a, const ActionsUI::ActionEntry& b)
{
    if (a.sortKey != b.sortKey)
        return a.sortKey < b.sortKey;
    return std::strcmp(a.action->Definition->GetName().c_str(), b.action->Definition->GetName().c_str()) < 0;
}

// A walk with neither a path nor a door counts as no preview, which leaves the main button free to
// offer guard.
ActionWalk* PreviewedWalk(const Actor& actor)
{
    auto* walk = dynamic_cast<ActionWalk*>(actor.CurrentAction.get());
    return walk != nullptr && (walk->HasPath() || walk->HasDoorOnly()) ? walk : nullptr;
}

} // namespace

// Without a game the bar connects to no event and Update does no more than the base class.
// m_bracket stays null when the options remove the bracket or the layout has none, so its users
// test it first.
ActionsUI::ActionsUI(MenuComponents* context, MenuItem* parent, const MenuItemDesc& desc, Sprite* node)
    : MenuItem(context, parent, desc, node, 0), m_game(GameUIComponents::From(context)),
      m_particles(LoadUiEffects(context, "The action bar"))
{
    const MenuDefinition& options = MenuOptions();
    m_toggleMode = options.ToggleActionsButtons;
    if (const std::shared_ptr<MenuItem> bracket = FindChildByName(kBracketName)) {
        if (options.RemoveBracketIndicator)
            bracket->RemoveFromParent();
        else
            m_bracket = dynamic_cast<BracketIndicator*>(bracket.get());
    }
    if (m_game != nullptr)
        m_stateConnection =
            m_game->world.GetSession().gameStateChangedEvent.Connect(this, &ActionsUI::OnGameStateChanged);
}

ActionsUI::~ActionsUI() = default;

// Sets flags alone; the icons are torn down in the next Update and not in the middle of the event.
void ActionsUI::OnGameStateChanged()
{
    m_rebuild = true;
    m_resetHighlight = true;
}

// Fills the indicator bar and looks up the description labels. The main button starts with empty
// texts, which UpdateMainEntry replaces once the action bar is shown.
void ActionsUI::AttachWidgets(IndicatorBar* bar, MenuItem* descriptionPanel)
{
    const MenuDefinition& options = MenuOptions();
    m_bar = bar;
    if (m_bar != nullptr) {
        IndicatorBarEntry main("", "", [this] { OnActivatePressed(); });
        main.observeOnly = true;
        std::vector<IndicatorBarEntry> entries;
        if (options.ShowSmallIndicatorButtons) {
            IndicatorBarEntry pause("", "", [this] { OnPausePressed(); });
            pause.kind = IndicatorBarEntry::kPause;
            const IndicatorBarEntry cancel = IndicatorBarEntry::MakeCancel([this] { Cancel(); });
            // Each index must equal the position of its button in the list, since later calls
            // address the buttons by index alone. In the centred group, for example, pause is 0,
            // main 1 and cancel 2.
            if (options.TacticsBarCenterButtonsAsGroup) {
                entries = {pause, main, cancel};
                m_pauseIndex = 0, m_mainIndex = 1, m_cancelIndex = 2;
                m_bar->centreAsGroup = true;
                m_bar->centreButtons = false;
            } else if (options.TacticsBarPauseToTheLeft) {
                entries = {cancel, pause, main};
                m_cancelIndex = 0, m_pauseIndex = 1, m_mainIndex = 2;
            } else {
                entries = {pause, cancel, main};
                m_pauseIndex = 0, m_cancelIndex = 1, m_mainIndex = 2;
            }
        } else {
            // With a single button the cancel index of -1 makes UpdateIndicatorBar skip the cancel
            // entry; cast to size_t, it would address a huge position.
            entries = {main};
            m_mainIndex = 0, m_cancelIndex = -1, m_pauseIndex = -1;
        }
        if (options.TacticsBarForceBorders)
            m_bar->fillMode = IndicatorBar::kFill;
        if (options.TacticsBarCrossBackButton)
            m_bar->crossBackButton = true;
        m_bar->SetEntryList(entries);
    }

    // Cleared before the null check, so that detaching the panel leaves no pointers to the labels
    // of an earlier one.
    m_description = DescriptionWidgets();
    m_description.panel = descriptionPanel;
    m_frame.reset();
    if (descriptionPanel == nullptr)
        return;
    DescriptionWidgets& d = m_description;
    d.header = descriptionPanel->FindChild<Label>("label_desc_header");
    d.text = descriptionPanel->FindChild<Label>("label_desc_text");
    d.details = descriptionPanel->FindChildByName("panel_damage_details").get();
    if (d.details != nullptr) {
        d.detailNames = d.details->FindChild<Label>("label_damage_details_names");
        d.detailValues = d.details->FindChild<Label>("label_damage_details_values");
        d.divider = d.details->FindChildByName("panel_damage_details_divider").get();
    }
    d.total = descriptionPanel->FindChildByName("panel_damage_total").get();
    if (d.total != nullptr) {
        d.totalName = d.total->FindChild<Label>("label_damage_total_name");
        d.totalValue = d.total->FindChild<Label>("label_damage_total_value");
    }
    // The parts start hidden. A label that the layout lacks is null here and is skipped.
    for (MenuItem* part :
         {d.panel, static_cast<MenuItem*>(d.header), static_cast<MenuItem*>(d.text), d.details,
          static_cast<MenuItem*>(d.detailNames), static_cast<MenuItem*>(d.detailValues), d.divider, d.total,
          static_cast<MenuItem*>(d.totalName), static_cast<MenuItem*>(d.totalValue)})
        if (part != nullptr)
            part->hidden = true;
    // The frame is made just for a panel anchored to a lower corner with the dynamic option on;
    // otherwise m_frame stays empty from the reset above.
    const int alignment = descriptionPanel->GetAlignment();
    MenuComponents* context = GetContext();
    if (options.ActionsUIDescDynamic && (alignment == kAlignSouthEast || alignment == kAlignSouthWest) &&
        context != nullptr && context->assetHandler != nullptr)
        m_frame = std::make_shared<Frame>(*context->assetHandler, kDescriptionFrame, fpRect(), ColorWhite());
}

void ActionsUI::SetLayout(const fpRect& avoidArea, float scale)
{
    m_avoidArea = avoidArea;
    m_scale = scale;
    Layout();
}

// Takes effect in the next Update, so a call from inside an icon's callback does not remove that
// icon while it runs. The highlight request accumulates: Refresh(true) followed by Refresh(false)
// still resets.
void ActionsUI::Refresh(bool resetHighlight)
{
    m_rebuild = true;
    m_resetHighlight = m_resetHighlight || resetHighlight;
}

// False means that no icon carries the name or that ChooseEntry turned the choice down.
bool ActionsUI::SelectActionByName(const std::string& name)
{
    for (const ActionEntry& entry : m_entries)
        if (NameIs(entry.action, name.c_str()))
            return ChooseEntry(entry);
    return false;
}

bool ActionsUI::PlayIconEffect(const char* actionName, const char* effectName, bool force)
{
    for (const ActionEntry& entry : m_entries)
        if (NameIs(entry.action, actionName))
            return entry.icon->PlayEffect(effectName, force);
    return false;
}

void ActionsUI::SetActionEntryToggled(bool toggled)
{
    if (m_bar != nullptr)
        m_bar->SetEntryToggled(static_cast<size_t>(m_mainIndex), toggled);
}

// The first rectangle is taken as it is, because a union with the default one could stretch the
// bounds to a place where no icon stands. With no icons the default rectangle is returned.
fpRect ActionsUI::GetIconsBounds() const
{
    fpRect bounds;
    bool first = true;
    for (const ActionEntry& entry : m_entries) {
        bounds = first ? entry.icon->GetScreenRect() : UnionOf(bounds, entry.icon->GetScreenRect());
        first = false;
    }
    return bounds;
}

Actor* ActionsUI::FindCurrentActor() const
{
    return m_game != nullptr ? FindCurrentCrewMember(m_game->world) : nullptr;
}

// Needs a game. Callers test IsTactics() first, which is false without one. The vek:: prefix
// reaches the free function that this method's name hides.
bool ActionsUI::IsPlayerTurn() const
{
    return vek::IsPlayerTurn(m_game->world);
}

bool ActionsUI::IsTactics() const
{
    return m_game != nullptr && m_game->world.GetSession().GetGameState() == GameState::Combat;
}

bool ActionsUI::IsSequencePending() const
{
    return m_game != nullptr && m_game->world.FirstUnfinishedSequence() != nullptr;
}

// The order matters: visibility comes first because a shown bar guarantees an actor, stale icons
// go before the highlight is reset, and both precede SyncEntries, which selects icons by the
// highlight.
void ActionsUI::Update(const UpdateInfo& info)
{
    if (m_game == nullptr) {
        MenuItem::Update(info);
        return;
    }
    Actor* actor = FindCurrentActor();
    const bool wasShown = !m_hidden;
    UpdateVisibility(actor);
    // Id 0 stands for no actor, so losing the actor also counts as a change and rebuilds the
    // icons.
    const uint32_t actorId = actor != nullptr ? actor->Id : 0;
    if (actorId != m_actorId) {
        m_rebuild = m_resetHighlight = true;
        m_actorId = actorId;
    }
    // Blocks input and freezes the cancel button while the actor cannot take orders. Outside
    // combat the turn does not matter, but a missing actor, movement or an unfinished sequence
    // still blocks.
    m_blocked = actor == nullptr || (IsTactics() && !IsPlayerTurn()) ||
                actor->ActionState == Actor::kActionPerforming || actor->IsMoving() || IsSequencePending();
    // Entries hold plain pointers to their icons, so the list is emptied together with the removal
    // from the parent.
    if (m_rebuild) {
        for (const ActionEntry& entry : m_entries)
            entry.icon->RemoveFromParent();
        m_entries.clear();
        m_rebuild = false;
    }
    if (m_resetHighlight) {
        ResetHighlight();
        m_resetHighlight = false;
    }
    UpdateIndicatorBar(actor);

    if (m_hidden) {
        UpdateDescription(false, info.dt);
        if (m_bracket != nullptr)
            m_bracket->hidden = true;
    } else {
        // The actor is not null here, since UpdateVisibility hides the bar without one. Layout
        // also runs on the first frame after the bar was hidden, even if the set of icons is
        // unchanged.
        const bool changed = SyncEntries(*actor);
        if (changed || !wasShown)
            Layout();
        // The highlight goes when all actions are disabled, when its index is past the end, or
        // when the actor's current action is a different one. With three icons left, index 3 is
        // dropped. The range test must stand before the last condition, which indexes the list.
        if (m_locked || m_highlighted >= static_cast<int>(m_entries.size()) ||
            (HasHighlight() && actor->CurrentAction &&
             actor->CurrentAction->Definition !=
                 m_entries[static_cast<size_t>(m_highlighted)].action->Definition))
            ResetHighlight();
        UpdateDescription(HasHighlight(), info.dt);
        if (m_bar != nullptr)
            UpdateMainEntry(*actor);
        // Layout decides m_bracketHidden. It is copied here each time because the branch above
        // hides the bracket along with the bar.
        if (m_bracket != nullptr) {
            m_bracket->hidden = m_bracketHidden;
            m_bracket->SetDimmed(m_locked);
        }
    }

    // Icon layouts are separate sprite trees, so a tint or fade of the bar's own sprite has to be
    // handed on to them each frame.
    if (const Sprite* own = GetLayoutNode())
        for (const ActionEntry& entry : m_entries)
            if (Sprite* layout = entry.icon->GetLayoutNode())
                layout->SetColor(own->color);
    MenuItem::Update(info);
}

// Asking for an open modal needs the game; that branch is reached only in combat, which already
// implies one.
void ActionsUI::UpdateVisibility(const Actor* actor)
{
    if (actor == nullptr || !IsTactics() || !IsPlayerTurn())
        m_hidden = true;
    else
        m_hidden = m_game->userInterface.IsModalOpen();
}

// The indicator bar does not follow m_hidden: in the enemy's turn it stays on screen with its
// cancel button frozen, and it disappears outside combat or during talk.
void ActionsUI::UpdateIndicatorBar(const Actor* actor)
{
    if (m_bar == nullptr)
        return;
    m_bar->hidden = !IsTactics() || m_game->world.GetSession().talkShowing;
    if (m_cancelIndex >= 0)
        UpdateCancelEntry(actor);
}

// Frozen unless there is something to cancel: a cancelable action, or a highlighted one that is
// current but unavailable and has not started. In both cases the definition's hideCancelButton
// keeps the button frozen.
void ActionsUI::UpdateCancelEntry(const Actor* actor)
{
    bool frozen = true;
    if (!m_blocked && !m_hidden && actor != nullptr) {
        const ActionPtr& current = actor->CurrentAction;
        if (actor->CurrentActionCancelable)
            frozen = current && current->Definition->hideCancelButton;
        else if (HasHighlight() && actor->ActionState == Actor::kNoAction && current && !current->Available &&
                 m_entries[static_cast<size_t>(m_highlighted)].action->Definition == current->Definition)
            frozen = current->Definition->hideCancelButton;
    }
    m_bar->SetEntryFrozen(static_cast<size_t>(m_cancelIndex), frozen);
}

// Returns true when icons were added or removed, which tells Update to lay them out again.
// m_locked starts true and survives only if each listed action is disabled, so an actor with no
// listed actions is locked too; one disabled and one enabled action give unlocked.
bool ActionsUI::SyncEntries(Actor& actor)
{
    m_locked = true;
    bool changed = false;
    // A copy: a removed entry must not take the action away under the walk.
    const std::vector<ActionPtr> actions = actor.Actions;
    for (const ActionPtr& action : actions) {
        if (!action || !action->Definition || action->Definition->isBaseAction)
            continue;
        m_locked = m_locked && action->Disabled;
        // SyncEntry stands left of the ||, so it runs for each action; the other way round, the
        // first change would skip the rest.
        changed = SyncEntry(actor, action, action->Definition->index, !IsUsable(*action)) || changed;
    }
    // Cleared after the walk because AddEntry reads the list to announce finished cooldowns; left
    // in place, a later rebuild would announce them again.
    actor.ExpiredCooldowns.clear();
    return changed;
}

// Brings one action's icon up to date, matched by action id. Returns true if an icon was added or
// removed, false if it was merely refreshed.
bool ActionsUI::SyncEntry(Actor& actor, const ActionPtr& action, int32_t sortKey, bool frozen)
{
    const auto found = std::find_if(m_entries.begin(), m_entries.end(),
                                    [&action](const ActionEntry& e) { return e.action->Id == action->Id; });
    const bool hasTargets = !actor.MeleeTargets.empty() || IsAiMeleeing(actor);
    // Melee and attack share a place: with an adjacent target or an AI melee order melee is shown
    // and attack removed, otherwise the reverse.
    const bool unwanted =
        (NameIs(action, "melee") && !hasTargets) || (NameIs(action, "attack") && hasTargets);
    if (unwanted) {
        if (found == m_entries.end())
            return false;
        RemoveEntry(static_cast<size_t>(found - m_entries.begin()));
        return true;
    }
    const bool created = found == m_entries.end();
    if (created)
        AddEntry(actor, action, sortKey, frozen);
    // AddEntry appends, so a new entry is the last one. The iterator found must not be used after
    // that, as growing the vector may invalidate it.
    const auto index =
        static_cast<int>(created ? m_entries.size() - 1 : static_cast<size_t>(found - m_entries.begin()));
    ActionIcon& icon = *m_entries[static_cast<size_t>(index)].icon;
    icon.SetFrozen(frozen);
    bool usedUp = false;
    const int32_t uses = action->Definition->usesPerMission;
    // A limit of 0 means no count is shown and the action is not treated as used up. With a limit
    // of 3 and one use counted, the icon shows 2; at 0 left it also loses its cooldown number
    // below.
    if (uses != 0) {
        const int32_t left = uses - CounterOf(actor.Uses, action->Id);
        icon.SetUsesLeft(left);
        usedUp = left == 0;
    }
    // The action performed this turn shows no cooldown yet, although its counter may already be
    // set.
    const bool spent = ActedThisTurn(actor) && actor.CurrentAction == action;
    icon.SetCooldown(usedUp || spent ? 0 : CounterOf(actor.Cooldowns, action->Id));
    // Comes after SetCooldown, which can deselect the icon, so the highlight has the last word.
    icon.SetSelected(index == m_highlighted);
    return created;
}

// Builds the icon from its own sprite tree, gives it its first state and appends it. It does not
// sort; Layout does that once the whole list is synced.
void ActionsUI::AddEntry(Actor& actor, const ActionPtr& action, int32_t sortKey, bool frozen)
{
    const Sprite* own = GetLayoutNode();
    const SpritePtr tree =
        own != nullptr && own->manager != nullptr ? own->manager->CreateSprite(kIconSprite) : SpritePtr();
    auto icon =
        std::make_shared<ActionIcon>(GetContext(), nullptr, MenuItemDesc(), tree.get(), m_particles.get());
    icon->SetAction(*action);
    const ActionEntry entry{action, icon.get(), sortKey};
    // The callback keeps a copy of the entry and not an index, because sorting and removal move
    // entries about. The icon pointer in that copy stays valid, as the icon itself owns the
    // callback.
    icon->callback = [this, entry] { OnEntryPressed(entry); };
    icon->SetFrozen(frozen);
    const bool expired = std::find(actor.ExpiredCooldowns.begin(), actor.ExpiredCooldowns.end(),
                                   action->Id) != actor.ExpiredCooldowns.end();
    // A cooldown of 3 that has just run out is announced, one of 1 is not, and neither is an
    // action with no uses left.
    if (expired && !action->IsUsedUp(actor) && action->Definition->cooldown >= kAnnouncedCooldown) {
        m_game->world.PlaySound("ability_cooldown_complete", 1.0f, 1.0f);
        icon->PlayEffect("button_cooldown_complete", true);
    }
    // The current size is the index that push_back will give this entry: with two icons present,
    // the new one is selected if the highlight is 2.
    icon->SetSelected(static_cast<int>(m_entries.size()) == m_highlighted);
    if (own != nullptr)
        if (Sprite* layout = icon->GetLayoutNode())
            layout->SetColor(own->color);
    icon->Update(UpdateInfo{0.0f, 0.0, false});
    AddChild(icon);
    m_entries.push_back(entry);
}

// The icon leaves its parent before the erase discards the pointer to it. Entries behind it move
// down by one, so callers must not keep an index across this call.
void ActionsUI::RemoveEntry(size_t index)
{
    m_entries[index].icon->RemoveFromParent();
    m_entries.erase(m_entries.begin() + static_cast<std::ptrdiff_t>(index));
}

// Sorts the entries and places their icons; the sorted order is also the one that the next,
// previous and number keys follow. A column grows down from the top, while a row is flush with the
// right and bottom edges: with a width of 500 and three icons of 100, they start at 200, 300 and
// 400.
void ActionsUI::Layout()
{
    std::stable_sort(m_entries.begin(), m_entries.end(), EntryLess);
    const bool vertical = MenuOptions().ActionsUIVertical;
    const size_t count = m_entries.size();
    float rowHeight = 0.0f;
    for (size_t i = 0; i < count; ++i) {
        ActionIcon& icon = *m_entries[i].icon;
        icon.SetScale(m_scale);
        const float height = icon.GetRect().height;
        if (vertical) {
            const fpRect& screen = icon.GetScreenRect();
            icon.SetRect(fpRect(0.0f, static_cast<float>(i) * height, screen.width, screen.height));
        } else {
            const fpRect& own = GetRect();
            const float width = icon.GetRect().width;
            icon.SetRect(fpRect(own.width - width * static_cast<float>(count - i), own.height - height, width,
                                height));
            rowHeight = height;
        }
        if (Sprite* layout = icon.GetLayoutNode())
            layout->PlayAnimation(icon.GetLayoutNode()->GetAnimationNameAtFrame(layout->currentFrame));
    }
    // The difference between the unscaled and the scaled row height: a row of 80 at scale 0.5
    // gives 160 - 80 = 80. A column leaves rowHeight at 0 and so gives 0. The test avoids a
    // division by zero.
    if (m_scale != 0.0f)
        m_heightAdjustment = rowHeight / m_scale - rowHeight;
    if (m_bracket == nullptr)
        return;
    if (m_entries.empty()) {
        m_bracketHidden = true;
        return;
    }
    // The bracket sits at the left edge of the first icon, halfway down, and is hidden if it would
    // reach into the area to avoid. If that area ends at 300, a bracket starting at 280 gives -20
    // and is hidden; one starting at 300 stays.
    const fpRect& first = m_entries.front().icon->GetRect();
    m_bracket->Place(fpVector2(first.x, first.y + first.height * 0.5f), m_scale);
    m_bracketHidden = m_bracket->GetBounds().x - (m_avoidArea.x + m_avoidArea.width) < 0.0f;
}

// Once the actor has acted this turn the highlight is kept, so callers cannot count on -1
// afterwards.
void ActionsUI::ResetHighlight()
{
    const Actor* actor = FindCurrentActor();
    if (actor == nullptr || !ActedThisTurn(*actor))
        m_highlighted = -1;
}

void ActionsUI::SelectRelative(int step)
{
    const int count = static_cast<int>(m_entries.size());
    if (count == 0)
        return;
    // Stepping back from no highlight should reach the last icon. With five icons, 0 - 1 wraps to
    // 4, while starting from -1 would give 3. Stepping forward needs no such help, as -1 + 1 is 0.
    if (m_highlighted == -1 && step == -1)
        m_highlighted = 0;
    // In C++ the remainder of a negative number is not positive, so count is added before the
    // second remainder: -1 % 5 is -1, and (-1 + 5) % 5 is 4.
    m_highlighted = ((m_highlighted + step) % count + count) % count;
    const ActionEntry& entry = m_entries[static_cast<size_t>(m_highlighted)];
    if (entry.icon->callback)
        entry.icon->callback();
    m_descriptionFade = 0.0f;
}

void ActionsUI::OnEntryPressed(const ActionEntry& entry)
{
    ChooseEntry(entry);
}

// Returns true only if the choice was passed on. In toggle mode the first press latches the icon;
// a second press finds it latched, skips the selection and, if that action is still the actor's
// current one, deselects the icon and cancels. Other refused presses just deselect the icon.
bool ActionsUI::ChooseEntry(const ActionEntry& entry)
{
    if (m_locked)
        return false;
    Actor* actor = FindCurrentActor();
    const bool latched = m_toggleMode && entry.icon->IsLatched();
    if (actor != nullptr && !ActedThisTurn(*actor) && actor->ActionState != Actor::kActionPerforming &&
        std::string_view(actor->Faction.c_str()) == m_game->world.PlayerFaction && !latched) {
        // Highlight and latch are set before selectCallback runs, so whatever it calls on this bar
        // already sees the new choice.
        OnEntryChosen(entry.action->Id);
        const ActionDefinition& definition = *entry.action->Definition;
        if (selectCallback)
            selectCallback(actor->Id, entry.action,
                           LocalizationHandler::LineOrKey(definition.localizedNameId.c_str()));
        m_chargeDamage = definition.properties.GetBool("ChargeDamageCounter", false);
        m_chargeHeal = definition.properties.GetBool("ChargeHealCounter", false);
        return true;
    }
    if (actor != nullptr && actor->GetCurrentActionName() == entry.action->Definition->GetName()) {
        if (entry.icon->IsLatched()) {
            entry.icon->SetSelected(false);
            Cancel();
        }
        return false;
    }
    entry.icon->SetSelected(false);
    return false;
}

// Marks the chosen icon with sound, effect and highlight, and with the latch in toggle mode. An id
// without an icon changes nothing.
void ActionsUI::OnEntryChosen(uint32_t actionId)
{
    for (size_t i = 0; i < m_entries.size(); ++i) {
        const ActionEntry& entry = m_entries[i];
        if (entry.action->Id != actionId)
            continue;
        const std::string sound = entry.action->Definition->selectSound.str();
        MenuComponents* context = GetContext();
        if (!sound.empty() && context != nullptr && context->soundPlayer != nullptr)
            context->soundPlayer->Play(sound, 0, fpVector3(), 1.0f, 1.0f);
        entry.icon->PlayEffect("button_select", true);
        if (m_toggleMode)
            entry.icon->SetLatched(true);
        m_highlighted = static_cast<int>(i);
        return;
    }
}

// Passes the actor id recorded by the last Update, the same actor for whom the icons were built.
void ActionsUI::ActivateHighlighted()
{
    if (confirmCallback && HasHighlight())
        confirmCallback(m_actorId, m_entries[static_cast<size_t>(m_highlighted)].action);
}

// Ignored while a sequence is unfinished. The highlight is reset last and, if the actor has
// already acted, stays.
void ActionsUI::Cancel()
{
    if (IsSequencePending())
        return;
    if (cancelCallback)
        cancelCallback(m_actorId);
    ResetHighlight();
}

// One button, three meanings, tried in order: confirm the highlighted action, confirm the
// previewed move, or select guard.
void ActionsUI::OnActivatePressed()
{
    if (HasHighlight()) {
        ActivateHighlighted();
        return;
    }
    Actor* actor = FindCurrentActor();
    if (actor == nullptr || actor->ActionState == Actor::kActionPerforming)
        return;
    // Returns even when the move is not ready, so that a press meant for moving never falls
    // through to guard and ends the turn.
    if (m_mainMode == kMainMove) {
        if (auto* walk = dynamic_cast<ActionWalk*>(actor->CurrentAction.get());
            walk != nullptr && m_game->world.MoveConfirmReady)
            walk->ConfirmRequested = true;
        return;
    }
    if (Action* guard = FindGuard(*actor); guard != nullptr && selectCallback) {
        selectCallback(actor->Id, ActionPtr(guard), "");
        if (auto* guarding = dynamic_cast<ActionGuard*>(guard))
            guarding->ResetConfirmDelay();
    }
}

void ActionsUI::OnPausePressed()
{
    if (m_game != nullptr)
        m_game->userInterface.RequestPauseMenu();
}

// First half of the end-turn key: pressing selects guard and releasing confirms it in
// OnEndTurnReleased. Both are bound to the main button only while it offers guard.
void ActionsUI::OnEndTurnPressed()
{
    if (HasHighlight() || m_mainMode != kMainGuard)
        return;
    Actor* actor = FindCurrentActor();
    if (actor == nullptr || actor->ActionState == Actor::kActionPerforming)
        return;
    if (Action* guard = FindGuard(*actor); guard != nullptr && selectCallback)
        selectCallback(actor->Id, ActionPtr(guard), "");
}

// Confirms only if guard is the selected action and has not started, so a release without a
// successful press does nothing.
void ActionsUI::OnEndTurnReleased()
{
    if (HasHighlight())
        return;
    const Actor* actor = FindCurrentActor();
    if (actor == nullptr || actor->ActionState != Actor::kActionSelected)
        return;
    if (auto* guard = dynamic_cast<ActionGuard*>(actor->CurrentAction.get()))
        guard->RequestConfirm();
}

// Returns null if guard is missing or unusable. The actor's action list keeps ownership of the
// result.
Action* ActionsUI::FindGuard(const Actor& actor) const
{
    const auto found = std::find_if(actor.Actions.begin(), actor.Actions.end(),
                                    [](const ActionPtr& action) { return NameIs(action, "guard"); });
    return found != actor.Actions.end() && IsUsable(**found) ? found->get() : nullptr;
}

// Replaces the whole entry, so the press and release handlers of guard vanish when the button
// changes to another mode. Needs a bar.
void ActionsUI::SetMainEntry(int mode, const std::string& textId, const std::string& action)
{
    m_mainMode = mode;
    IndicatorBarEntry entry(action, textId, [this] { OnActivatePressed(); });
    if (mode == kMainGuard) {
        entry.press = [this] { OnEndTurnPressed(); };
        entry.release = [this] { OnEndTurnReleased(); };
    }
    entry.observeOnly = true;
    m_bar->SetEntry(static_cast<size_t>(m_mainIndex), entry);
}

// Chooses what the main button offers: the highlighted action first, then a previewed move, then
// guard. Called only with a bar and a shown action bar.
void ActionsUI::UpdateMainEntry(const Actor& actor)
{
    const size_t index = static_cast<size_t>(m_mainIndex);
    if (HasHighlight()) {
        const ActionEntry& entry = m_entries[static_cast<size_t>(m_highlighted)];
        // The entry is rewritten only when the highlight moves; the frozen state below is set on
        // each call.
        if (m_highlighted != m_mainShown) {
            m_mainShown = m_highlighted;
            SetMainEntry(kMainAction, entry.action->Definition->localizedVerbId.str(), "activate");
        }
        m_bar->SetEntryFrozen(index,
                              m_blocked || !(actor.CurrentActionCancelable && IsUsable(*entry.action)));
        return;
    }
    // Forgets the shown icon, so that highlighting the same one again rewrites the button after
    // move or guard has replaced its text.
    m_mainShown = -1;
    const ActionWalk* walk = PreviewedWalk(actor);
    const bool ready = m_game->world.MoveConfirmReady;
    const bool guard = IsGuardAvailable(actor);
    // With -1 the button keeps its present text. A path that is not yet ready, for example, leaves
    // the guard text in place, but frozen, since the walk decides the state below.
    int wanted = -1;
    if (walk != nullptr) {
        if (ready)
            wanted = kMainMove;
    } else if (guard) {
        wanted = kMainGuard;
    }
    if (wanted == kMainMove && m_mainMode != kMainMove)
        SetMainEntry(kMainMove, "action_verb_move", "activate");
    else if (wanted == kMainGuard && m_mainMode != kMainGuard)
        SetMainEntry(kMainGuard, "action_guard", "end_turn");
    // A button still showing an action that is no longer highlighted stays frozen until move or
    // guard takes it over.
    bool frozen = true;
    if (m_mainMode != kMainAction)
        frozen = walk != nullptr ? !ready : !guard;
    m_bar->SetEntryFrozen(index, frozen);
}

// Selection keys come first, then the hot keys of single actions, and the icons' own touch
// handling last; the first to take the input ends the search.
bool ActionsUI::HandleInput(UserInput& input)
{
    if (m_blocked || m_game == nullptr)
        return false;
    const Actor* actor = FindCurrentActor();
    if (actor == nullptr)
        return false;
    if (IsTactics() && !m_locked && HandleSelectionInput(input))
        return true;
    if (HandleHotKeys(input, *actor))
        return true;
    return MenuItem::HandleInput(input);
}

// HandleInput has already made sure of an actor. Changing the choice is closed once the actor has
// acted, but cancel and activate still work on a kept highlight.
bool ActionsUI::HandleSelectionInput(UserInput& input)
{
    const Actor* actor = FindCurrentActor();
    if (!ActedThisTurn(*actor)) {
        // The previous key is read even if next was pressed, so both are consumed in the same
        // frame: from icon 1 the choice goes to 2 and back to 1.
        const bool next = input.ConsumePressed("next_action");
        if (next)
            SelectRelative(1);
        if (input.ConsumePressed("prev_action")) {
            SelectRelative(-1);
            return true;
        }
        if (next)
            return true;
        for (size_t i = 0; i < std::size(kSelectActions); ++i) {
            // The key is consumed before the range test, so with three icons the fifth key is
            // swallowed without choosing anything.
            if (!input.ConsumePressed(kSelectActions[i]) || i >= m_entries.size())
                continue;
            // A second press of the same number key confirms the action that the first press
            // chose.
            if (static_cast<int>(i) == m_highlighted)
                ActivateHighlighted();
            else
                ChooseEntry(m_entries[i]);
            return true;
        }
    }
    if (!HasHighlight())
        return false;
    if (input.ConsumePressed("cancel") || input.ConsumePressed("cancel_or_pause")) {
        Cancel();
        return true;
    }
    if (input.ConsumePressed("activate")) {
        ActivateHighlighted();
        return true;
    }
    return false;
}

// Walks the actor's actions and not the icons, so base actions, which have no icon, can have a key
// too. The first usable match wins, and the highlight is left as it was.
bool ActionsUI::HandleHotKeys(UserInput& input, const Actor& actor)
{
    for (const ActionPtr& action : actor.Actions) {
        if (!action || !action->Definition || !IsUsable(*action) || action->Definition->inputAction.empty())
            continue;
        const ActionDefinition& definition = *action->Definition;
        uint32_t flags = 0;
        input.GetTriggerFlags(definition.inputAction.c_str(), flags);
        // One shared bit is enough: flags of 3 match a trigger of 2, flags of 1 do not.
        if ((flags & definition.inputTrigger) == 0)
            continue;
        if (selectCallback)
            selectCallback(actor.Id, action,
                           LocalizationHandler::LineOrKey(definition.localizedNameId.c_str()));
        return true;
    }
    return false;
}

// The game state is asked again here, as it may have changed since the last Update set m_hidden.
void ActionsUI::Draw(DrawContext& context)
{
    if (!IsTactics() || m_hidden || hidden)
        return;
    MenuItem::Draw(context);
    for (const ActionEntry& entry : m_entries)
        entry.icon->DrawIcon(context);
    for (const ActionEntry& entry : m_entries)
        entry.icon->DrawLabels(context);
    for (const ActionEntry& entry : m_entries)
        entry.icon->DrawEffects(context);
}

} // namespace vek
