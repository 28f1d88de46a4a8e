/*
 * Brings a campaign record into the state a battle starts from, either as a new campaign or as a
 * resumed one. StartNewGame settles which record is current, stamps and seeds it, then branches on
 * NewCampaignPending. StartFreshCampaign resets the decks, applies an outset, merges what a
 * finished run hands over and settles the difficulty; the other branch refills the decks and
 * enters the territory. Both paths end in OnBattleStart.
 */
#include "game/session/campaign/CampaignStart.h"

#include "engine/foundation/settings/LogHandler.h"
#include "engine/foundation/math/Random.h"
#include "game/definitions/campaign/Constants.h"
#include "game/definitions/campaign/DifficultyDefinition.h"
#include "game/session/saves/BuildVersion.h"
#include "game/session/campaign/CampaignHost.h"
#include "game/session/game/GameSession.h"
#include "game/session/campaign/NewGamePlusCarryOver.h"
#include "game/session/campaign/OutsetApplication.h"
#include "game/session/campaign/Persistent.h"
#include "game/world/World.h"

#include <algorithm>
#include <memory>
#include <optional>

namespace vek {
namespace {

void SeedCampaignRandom(Persistent& persistent, Random& random)
{
    // Drawn in its own statement because the evaluation order of function arguments is
    // unspecified; two draws inside one call could swap and change the seed.
    const uint32_t z = random.NextUInt32();
    persistent.CampaignRandom.SetState(z, random.NextUInt32());
}

// A save whose difficulty names no table row cannot be read back, so an unknown one (a fresh header's is
// empty) gives way to the constants' default, else the table's first.
std::optional<size_t> ResolveDifficulty(Persistent& persistent)
{
    const DefinitionTable<DifficultyDefinition>& difficulties = DifficultyDefinition::GetTable();
    if (const std::optional<size_t> index = difficulties.FindIndex(persistent.Difficulty))
        return index;
    std::optional<size_t> fallback = difficulties.FindIndex(Constants::GetDefault().defaultDifficulty.view());
    if (!fallback && difficulties.GetCount() > 0)
        fallback = 0;
    const std::string chosen = fallback ? difficulties.GetAt(*fallback)->GetName().str() : std::string();
    LogHandler::Log(LogChannel::kDefinitions, LogHandler::kWarning,
                    "New campaign: unknown difficulty '" + persistent.Difficulty + "', starting on '" +
                        chosen + "'");
    // With an empty table there is no fallback: the record keeps its unknown name and the caller
    // leaves LowestDifficultyIndex alone.
    if (fallback)
        persistent.Difficulty = chosen;
    return fallback;
}

void StartFreshCampaign(Persistent& persistent, std::shared_ptr<Persistent> finished, World& world,
                        CampaignHost& host)
{
    persistent.PickupDecks.Reset();
    persistent.LootDecks.Reset();
    const Constants& constants = Constants::GetDefault();
    // A non-null `finished` marks a new-game-plus run, which skips the tutorial even when the
    // fresh record's own flag is unset.
    const bool skipTutorial = persistent.TutorialSkipped || finished;
    ApplyOutset((skipTutorial ? constants.outsetSkipTutorial : constants.outsetStart).view(), persistent,
                world, host);
    // Raised to 0 before the cast, since -1 would otherwise become a limit of 4294967295.
    persistent.Items.Inventory.SizeLimit = uint32_t(std::max(constants.inventoryStartSize, 0));
    if (finished) {
        CarryOverNewGamePlus(*finished, persistent);
        finished.reset();
    }
    // Checked after the outset and the carry-over, so a difficulty name that either of them sets
    // is the one resolved.
    if (const std::optional<size_t> difficulty = ResolveDifficulty(persistent))
        persistent.LowestDifficultyIndex = uint32_t(*difficulty);
    persistent.ReceivedGifts.clear();
}

} // namespace

void StartNewGame(World& world, CampaignHost& host, Random& random)
{
    GameSession& session = world.GetSession();
    std::shared_ptr<Persistent> finished;
    if (session.GetPersistent().NewCampaignPending && session.GetPersistent().NewGamePlus)
        finished = session.SetPersistent(std::make_shared<Persistent>());
    // Taken only after the possible swap; a reference from before it would point at the finished
    // record.
    Persistent& persistent = session.GetPersistent();
    persistent.PackedBuildVersion = GetBuildVersion().Pack();
    SeedCampaignRandom(persistent, random);
    // After a swap this reads the fresh record's own flag, so the carry-over depends on a new
    // Persistent starting with it set.
    if (persistent.NewCampaignPending) {
        StartFreshCampaign(persistent, std::move(finished), world, host);
    } else {
        persistent.PickupDecks.Refill();
        persistent.LootDecks.Fill();
        host.EnterTerritory();
    }
    host.OnBattleStart();
    // Cleared last, so the flag still tells a new campaign from a resumed one while the host
    // handles OnBattleStart.
    persistent.NewCampaignPending = false;
}

} // namespace vek
