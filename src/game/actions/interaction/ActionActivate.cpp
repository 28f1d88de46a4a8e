/*
 * Decides whether the actor can use something where it stands, shows the prompt for it, and
 * carries the use out. CanPerform finds a target, builds its name and verb and hands them to the
 * HUD. Begin uses an object at once, or starts a recruit offer or a talk and records the speaker
 * in TalkTarget and TalkPending. UpdatePerform holds that conversation until the input lock is
 * taken, has PlaceForTalk position the actor once, and turns it when it has stopped walking. A
 * Target set from outside takes precedence over the search around the actor and lasts until End
 * clears it.
 */
#include "game/actions/interaction/ActionActivate.h"

#include "engine/foundation/settings/LocalizationHandler.h"
#include "engine/foundation/settings/SafeFormat.h"
#include "game/actions/ActionContext.h"
#include "game/actions/ActionPrompt.h"
#include "game/actions/ai/AIActorContext.h"
#include "game/battle/Simulator.h"
#include "game/battle/actors/ActorSimulator.h"
#include "game/battle/actors/MovementSimulator.h"
#include "game/battle/ships/TileMapSimulator.h"
#include "game/definitions/actors/ActorDefinition.h"
#include "game/definitions/actors/PersonaDefinition.h"
#include "game/definitions/items/ItemDefinition.h"
#include "game/definitions/objects/GameObjectDefinition.h"
#include "game/definitions/objects/PathBlockFlags.h"
#include "game/definitions/objects/SpecialType.h"
#include "game/definitions/presentation/MenuDefinition.h"
#include "game/hud/UserInterface.h"
#include "game/mission/crew/CrewSimulator.h"
#include "game/mission/crew/ShopSimulator.h"
#include "game/mission/flow/ConversationSimulator.h"
#include "game/mission/objects/InteractionSimulator.h"
#include "game/script/sequences/SequenceConversation.h"
#include "game/session/campaign/Persistent.h"
#include "game/session/campaign/PersonaState.h"
#include "game/session/game/GameSession.h"
#include "game/world/World.h"
#include "game/world/entities/Actor.h"
#include "game/world/paths/TilePath.h"

#include <cmath>
#include <vector>

namespace vek {
namespace {

constexpr int32_t kAllFunctions = 7;
// CanPerform passes this in place of kAllFunctions in every game state other than roaming.
constexpr int32_t kTacticsFunctions = 2;
// Put directly in front of a number the campaign falls short of, so the tag and the number travel
// as one format argument.
constexpr const char* kRed = "{color 1,0,0,1}";
constexpr const char* kConsoleName = "map_console";

// Without a default menu definition the verb is shown.
bool ShowsVerb()
{
    const MenuDefinition* options = MenuDefinition::GetDefault();
    return !options || options->ActionIndicatorShowVerb;
}

std::string Formatted(const char* id, const std::string& argument)
{
    LocalizedFormat format = LocalizedFormat::FromKey(const_string_ref(id));
    SafeFormat::Append(format, argument);
    return format.Str();
}

bool IsRoaming(const World& world)
{
    return world.GetSession().GetGameState() == GameState::Roaming;
}

bool IsShop(const GameObject& object)
{
    return object.Definition && object.Definition->specialType == kSpecialTypeShop;
}

// The three terms of an offer: its price in money, the reputation and the quest it needs.
struct Requirements
{
    // The defaults ask for nothing: GetPriceText prints no price for 0 and skips the quest check
    // for an empty quest.
    int32_t price = 0;
    int32_t reputation = 0;
    const_string_ref quest;
};

// Reads a character's terms from its persona and any other object's from its shop loot. A
// character without a persona definition keeps the default terms and is not tried as a shop, since
// the else belongs to the outer test.
Requirements RequirementsOf(Simulator& owner, World& world, const GameObject& target)
{
    Requirements terms;
    if (const Actor* character = world.Registry.FindActor(target.Id)) {
        if (const PersonaState* state = world.FindPersonaState(*character); state && state->Definition)
            terms = {state->Definition->recruitCost, state->Definition->recruitReputation,
                     state->Definition->recruitQuest};
    } else if (const ItemDefinition* item = owner.GetShopSimulator().GetShopLoot(target, 1).Item) {
        terms = {item->GetLoot().cost, item->GetLoot().reputation, item->GetLoot().questRequired};
    }
    return terms;
}

// Centres the hint over the target, 80 units less than the y of its bounds; a shop or the map
// console adds its own offset. Bounds at (200, 300) with a width of 120 give (260, 220) before
// that offset.
fpVector2 HintPlace(const GameObject& target)
{
    const fpRect box = target.Body.GetBounds();
    const MenuDefinition* options = MenuDefinition::GetDefault();
    float y = box.y - 80.0f;
    if (options && IsShop(target))
        y += options->ActionIndicatorOnTargetShopOffset;
    else if (options && target.Definition && target.Definition->GetName() == kConsoleName)
        y += options->ActionIndicatorOnTargetConsoleOffset;
    return fpVector2(box.x + box.width / 2.0f, y);
}

} // namespace

// Tries the id among the objects first and then among the actors. Begin and FindTarget both start
// here, and search for something near only when this gives null.
GameObject* ActionActivate::FindChosenTarget(const World& world) const
{
    if (GameObject* object = world.Registry.FindGameObject(Target))
        return object;
    return world.Registry.FindActor(Target);
}

GameObject* ActionActivate::FindTarget(Simulator& owner, World& world, iVector2 tile,
                                       const Actor& actor) const
{
    if (GameObject* chosen = FindChosenTarget(world))
        return chosen;
    return owner.GetActorSimulator().FindBestInteractable(tile, actor.Id, kAllFunctions);
}

// A check with side effects: on success it also sets the prompt text and the button hints. The
// early returns leave both as they were.
bool ActionActivate::CanPerform(const AIActorContext& context)
{
    if (!Action::CanPerform(context))
        return false;
    Simulator& owner = *context.Owner;
    World& world = *context.TheWorld;
    const Actor& actor = *context.TheActor;
    ActorSimulator& actors = owner.GetActorSimulator();
    // A ladder step rules the action out for everyone, a drop or flight step only for actors that
    // do not fly.
    if (actors.GetMovementSimulator().IsOnLadderStep(actor) ||
        (!actor.ActorDef->isFlying && actors.IsOnDropOrFlightStep(actor)))
        return false;
    const GameObject* target = FindTarget(owner, world, context.Tile, actor);
    if (!target)
        return false;

    std::string name;
    std::string verb;
    const bool roaming = IsRoaming(world);
    const Actor* character = world.Registry.FindActor(target->Id);
    // Only while roaming is a character someone to recruit or talk to; in other states it goes
    // through the plain interaction check below.
    if (character && roaming) {
        const PersonaState* state = world.FindPersonaState(*character);
        if (!state || !state->Definition)
            return false;
        name = LocalizationHandler::LineOrKey(state->Definition->localizedNameId.c_str());
        // The recruit offer comes before the talk, the same order that Begin follows. When neither
        // applies the verb stays empty, and the character's name alone is enough for the check to
        // succeed.
        if (owner.GetShopSimulator().CanRecruit(*character))
            verb = GetPriceText(owner, world, *target);
        else if (owner.GetConversationSimulator().TryTalkTo(character->Id, 0) && ShowsVerb())
            verb = LocalizationHandler::LineOrKey("interact_talk");
    } else if (owner.GetInteractionSimulator().CanInteract(
                   actor.Id, target->Id, roaming ? kAllFunctions : kTacticsFunctions, true)) {
        if (IsShop(*target)) {
            const CostRecord loot = owner.GetShopSimulator().GetShopLoot(*target, 1);
            // A shop with nothing to sell leaves both strings empty, so the check fails below and
            // no prompt appears.
            if (loot.IsSet()) {
                name = LocalizationHandler::LineOrKey(loot.Item->GetLocalizedNameId().c_str());
                verb = GetPriceText(owner, world, *target);
            }
        } else {
            if (target->Definition && !target->Definition->interactDisplayName.empty())
                name = LocalizationHandler::LineOrKey(target->Definition->interactDisplayName.c_str());
            if (ShowsVerb())
                verb = LocalizationHandler::LineOrKey("interact_use");
        }
    }
    // An object may lack a display name and the options may hide the verb, so only the lack of
    // both means that there is nothing to offer.
    if (name.empty() && verb.empty())
        return false;

    owner.GetInteractionSimulator().SetPromptText(verb);
    std::vector<ButtonHint> hints;
    // The verb's hint comes first and carries the "activate" input; the name's hint carries none.
    if (!verb.empty())
        ActionPrompt::Set(hints.emplace_back(), verb, "activate", 3, 1.0f);
    if (!name.empty())
        ActionPrompt::Set(hints.emplace_back(), name, "", 3, 1.0f);
    const MenuDefinition* options = MenuDefinition::GetDefault();
    UserInterface& ui = owner.GetUserInterface();
    if (options && options->ActionIndicatorOnTarget)
        ui.ShowButtonHintsAt(hints, HintPlace(*target), 1);
    else
        ui.ShowButtonHints(hints, 0, 1);
    return true;
}

// Joins the verb, if shown, with at most one of the terms. A price of 50 that the campaign can pay
// gives the verb, ": " and the formatted 50; a free offer with enough reputation gives the verb
// alone.
std::string ActionActivate::GetPriceText(Simulator& owner, World& world, const GameObject& target) const
{
    const bool showVerb = ShowsVerb();
    const bool character = world.Registry.FindActor(target.Id) != nullptr;
    std::string line = showVerb
                           ? LocalizationHandler::LineOrKey(character ? "interact_recruit" : "interact_buy")
                           : std::string();
    const Requirements terms = RequirementsOf(owner, world, target);
    const Persistent& campaign = world.GetSession().GetPersistent();
    // An unfinished quest yields no line at all, not even the verb, so CanPerform is left with the
    // name.
    if (!terms.quest.empty() && !campaign.Quests.IsCompleted(terms.quest.view()))
        return {};
    // Missing reputation hides the price. With a reputation of 5 against a required 8 the line
    // shows a red 8 and says nothing about money.
    if (campaign.Reputation < terms.reputation) {
        if (showVerb)
            line += ": ";
        line += Formatted("term_rep", kRed + std::to_string(terms.reputation));
        owner.GetUserInterface().KeepStatusVisible();
    } else if (terms.price > 0) {
        const std::string price = std::to_string(terms.price);
        if (showVerb)
            line += ": ";
        // Too little money only changes the colour here. For a price of 50, holding 40 prints it
        // red and holding exactly 50 prints it plain.
        line += Formatted("term_money", campaign.Money < terms.price ? kRed + price : price);
    }
    return line;
}

void ActionActivate::Begin(ActionContext& context)
{
    // End does not clear these two, so they are reset before the returns below; otherwise
    // UpdatePerform could place the actor for the speaker of an earlier talk.
    TalkTarget = 0;
    TalkPending = false;
    Actor& actor = context.TheActor;
    GameObject* target = FindChosenTarget(context.TheWorld);
    if (!target)
        target = context.Owner.GetActorSimulator().FindInteractableAt(actor, kAllFunctions);
    if (!target)
        return;
    Actor* character = context.TheWorld.Registry.FindActor(target->Id);
    if (!character) {
        // Using an object leaves TalkPending false, so no speakers are placed afterwards.
        context.Owner.GetInteractionSimulator().Interact(actor.Id, target->Id, kAllFunctions);
        return;
    }
    if (context.Owner.GetShopSimulator().CanRecruit(*character)) {
        context.Owner.GetCrewSimulator().OfferRecruit(*character);
    } else {
        ConversationSimulator& talks = context.Owner.GetConversationSimulator();
        // The second call runs only when the first returns false. When both fail, the character is
        // not marked as talked to and nothing is left pending.
        if (!talks.TalkTo(character->Id, 1) && !talks.TalkTo(character->Id, 0))
            return;
        talks.MarkTalkedTo(character->Id);
    }
    // A recruit offer arrives here too, so its speakers are placed in the same way as for a talk.
    TalkTarget = character->Id;
    TalkPending = true;
}

void ActionActivate::UpdateSelected(float, ActionContext& context)
{
    // There is nothing to aim or confirm, so the first update after the selection moves on.
    context.Proceed = true;
}

void ActionActivate::UpdatePerform(float dt, ActionContext& context)
{
    World& world = context.TheWorld;
    if (!world.IsConversationPlaying()) {
        context.Proceed = true;
        // Begin does not reset the facing, so it is cleared here; a later use would otherwise
        // start with the old speaker's direction.
        PendingFacing = fpVector2(0.0f, 0.0f);
        return;
    }
    // The cast relies on the first unfinished sequence being the conversation whenever
    // IsConversationPlaying is true.
    auto& conversation = static_cast<SequenceConversation&>(*world.FirstUnfinishedSequence());
    if (TalkPending)
        conversation.Hold = true;
    // While the lock is 0 a pending talk stays held and the actor is not moved yet.
    if (world.InputLock.GetValue() == 0)
        return;
    conversation.Hold = false;
    if (TalkPending) {
        // Cleared first, so that the placing happens once and later updates go straight on to the
        // facing.
        TalkPending = false;
        PlaceForTalk(context);
    }
    Actor& actor = context.TheActor;
    const bool facing = PendingFacing.x != 0.0f || PendingFacing.y != 0.0f;
    // The delay runs only while the actor has no walk steps left. With updates of 0.05 seconds,
    // 0.12 falls to 0.07, 0.02 and -0.03, so the third one turns the actor.
    if (!actor.HasWalkSteps() && facing && !(PendingFacing == actor.Facing)) {
        FacingDelay -= dt;
        if (FacingDelay <= 0.0f)
            actor.Facing = PendingFacing;
    }
}

void ActionActivate::PlaceForTalk(ActionContext& context)
{
    Actor& actor = context.TheActor;
    actor.WalkPath.Clear();
    Actor* target = context.TheWorld.Registry.FindActor(TalkTarget);
    if (!target || !target->Node)
        return;
    MovementSimulator& movement = context.Owner.GetActorSimulator().GetMovementSimulator();
    // A target further right is faced to the right; equal positions count as a target on the left.
    PendingFacing = actor.Body.GetPosition().x < target->Body.GetPosition().x ? fpVector2(1.0f, 0.0f)
                                                                              : fpVector2(-1.0f, 0.0f);
    const iVector2 actorTile = actor.Node ? actor.Node->worldTile : actor.GetTilePosition();
    const iVector2 difference = target->Node->worldTile - actorTile;
    // The cast drops the fraction: a diagonal neighbour at 1.41 counts as 1 and is too close,
    // while an offset of (1, 2), at 2.23, counts as 2 and needs no step back.
    const auto length =
        static_cast<int32_t>(std::sqrt(float(difference.x * difference.x + difference.y * difference.y)));
    if (length <= 1) {
        // Walks to the tile two steps from the target on one side; false when it cannot without a drop.
        const auto tryAwayFrom = [&](iVector2 away) {
            const std::optional<iVector2> stand = StepAway(context.Owner, *target->Node, away, 2);
            TilePath planned;
            if (stand)
                movement.PlanWalkTo(actor, *stand, away, planned);
            // Only a drop rejects a side that has a stand tile; a plan without steps passes.
            if (stand && !PathHasStepKind(planned, int32_t(GraphEdgeKind::Drop)))
                return true;
            // Cancels the rejected walk before the other side is tried.
            movement.StopActor(actor);
            return false;
        };
        const iVector2 away(PendingFacing.x > 0.0f ? -1 : 1, 0);
        // The near side comes first. With the target at column 10 and the actor at 9, it tries
        // column 8 while facing right, then column 12 while facing left. The far side must also
        // give the actor walk steps; if it does not, the flipped facing is turned back and the
        // actor stays where it is.
        if (!tryAwayFrom(away)) {
            PendingFacing = fpVector2(-PendingFacing.x, 0.0f);
            if (!tryAwayFrom(iVector2(-away.x, 0)) || !actor.HasWalkSteps()) {
                movement.StopActor(actor);
                PendingFacing = fpVector2(-PendingFacing.x, 0.0f);
            }
        }
    }
    // Comes after the choice of side, because the target faces against the final PendingFacing. It
    // turns at once, without waiting for the actor to arrive.
    const PersonaState* persona = context.TheWorld.FindPersonaState(*target);
    if (persona && persona->Definition && persona->Definition->faceWhenTalking)
        target->Facing = fpVector2(-PendingFacing.x, -PendingFacing.y);
    FacingDelay = kFacingDelay;
}

void ActionActivate::End(ActionContext& context)
{
    Action::End(context);
    Target = 0;
}

std::optional<iVector2> ActionActivate::StepAway(Simulator& owner, const GraphNode& from, iVector2 direction,
                                                 int32_t steps)
{
    const GraphNode* node = owner.GetTileMapSimulator().GetNode(from.worldTile);
    const MovementSimulator& movement = owner.GetActorSimulator().GetMovementSimulator();
    // A step without a node leaves null, which ends the loop and gives no tile; 0 steps give the
    // start's own tile.
    for (int32_t step = 0; node && step < steps; ++step)
        node = movement.FindNodeAt(*node, direction, kPathBlockDoorLocked);
    if (!node)
        return std::nullopt;
    return node->worldTile;
}

// Empty references are skipped before they are resolved. A path without steps has no kind at all,
// which is why tryAwayFrom accepts an empty plan.
bool ActionActivate::PathHasStepKind(const TilePath& path, int32_t kind)
{
    for (const PathNodeRef& step : path.steps)
        if (!step.IsEmpty() && int32_t(step.Resolve().kind) == kind)
            return true;
    return false;
}

} // namespace vek
