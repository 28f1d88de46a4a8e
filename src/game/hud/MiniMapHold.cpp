/*
 * Turns the world's sequence queue, input lock and docking state, with the HUD's own inputs, into
 * the minimap's two flags for one frame. The latch is the one state carried between calls; it is
 * updated first, so the fade reads its new value. The compact flag ignores it.
 */
#include "game/hud/MiniMapHold.h"

#include "game/definitions/encounters/EncounterDefinition.h"
#include "game/session/game/GameSession.h"
#include "game/world/World.h"
#include "game/world/tilemap/ShipsDocking.h"

#include <algorithm>
#include <string_view>

namespace vek {
namespace {

bool IsPending(const World& world, std::string_view kind)
{
    return std::any_of(world.Sequences.begin(), world.Sequences.end(), [kind](const SequencePtr& sequence) {
        return sequence && !sequence->Done && sequence->GetTypeName() == kind;
    });
}

bool AnyPending(const World& world)
{
    return world.FirstUnfinishedSequence() != nullptr;
}

} // namespace

MiniMapHoldFlags ComputeMiniMapHold(bool& latch, const World& world, const MiniMapHoldInputs& inputs)
{
    const bool frozen = world.InputLock.GetValue() != 0;
    const bool inBar = world.CurrentEncounter && world.CurrentEncounter->missionType == EncounterKind::Bar;
    // Only docking sets the latch; pending sequences, talk or a freeze prolong it but cannot start
    // it.
    if (!inBar && AnyShipDockingIn(world))
        latch = true;
    else if (latch)
        latch = AnyPending(world) || inputs.talkShowing || frozen;

    const bool evacPending = IsPending(world, "evac");
    const bool onSpaceMap = world.GetSession().IsOnSpaceMap();
    MiniMapHoldFlags flags;
    // Off the second screen a pending evac fades by itself, so the inventory term below matters
    // only on the second screen.
    if (!inputs.onSecondScreen && (latch || inputs.talkShowing || frozen || evacPending))
        flags.faded = true;
    else
        flags.faded = onSpaceMap || inputs.resultsOpen || (evacPending && inputs.inventoryOpen);

    const Sequence* front = world.FirstUnfinishedSequence();
    // Only the first unfinished sequence counts here, whereas evac matches anywhere in the queue.
    const std::string_view frontKind = front ? std::string_view(front->GetTypeName()) : std::string_view();
    if (onSpaceMap || inputs.talkShowing || inputs.buyOpen)
        flags.compact = true;
    else if (frontKind == "conversation" || frontKind == "enemyIntro" || frontKind == "spawn")
        flags.compact = true;
    else
        flags.compact = frozen;
    return flags;
}

} // namespace vek
