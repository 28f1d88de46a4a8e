#pragma once

// The headless battle played to its end: the enemies plan their own turns, the crew fire at the angle the
// fire-solution search gives them (else guard), and one side is gone within the frame limit.
#include "game/actions/ai/AIActorContext.h"
#include "game/battle/actors/AimSimulator.h"
#include "game/battle/objects/GameObjectSimulator.h"
#include "game/battle/ships/NodeKind.h"
#include "game/battle/ships/TileMapSimulator.h"
#include "game/battle/turns/TurnSimulator.h"
#include "game/definitions/actors/AIDefinition.h"
#include "game/definitions/objects/GameObjectDefinition.h"
#include "game/definitions/presentation/VisualRig.h"
#include "game/session/game/GameSession.h"
#include "game/world/entities/Projectile.h"
#include "game/world/paths/Graph.h"

#include "../FreeFireFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <unordered_set>
#include <vector>

namespace vek::test {

constexpr int32_t kFrameLimit = 30000;
// The crew carry no AI profile, whose reach would be 0; they fire as far as the sample enemies do.
constexpr float kCrewRange = 1800.0f;
// Enough that no first shot ends the battle: the enemies play turns of their own.
constexpr int32_t kHitPoints = 20;
constexpr const char* kSteadyProfile = "steady";

// One activation: the round, the faction and the actor made current.
struct Activation
{
    int32_t round;
    std::string faction;
    uint32_t actorId;
    bool operator==(const Activation&) const = default;
};

// One turn of an enemy: where it stood as it began and as it ended, and whether a live shot of its own flew.
struct EnemyTurn
{
    uint32_t actorId;
    iVector2 from;
    iVector2 to;
    bool fired;
    bool operator==(const EnemyTurn&) const = default;
};

// A hit-point change seen in a frame.
struct HitPointChange
{
    int32_t frame;
    uint32_t actorId;
    int32_t before;
    int32_t after;
    bool operator==(const HitPointChange&) const = default;
};

class BattleEndFixture : public FreeFireFixture
{
protected:
    void SetUp() override
    {
        FreeFireFixture::SetUp();
        ClearNodeFog(*world);
        // The party is the world's crew, as the game's is: the mission is lost only when none of it lives.
        world->CrewIds = world->Party;
        world->Registry.Actors.ForEach([this](Actor& actor) {
            actor.AimCurve.pivotHeight = kChestHeight;
            DressFollowing(actor);
            actor.HitPoints = kHitPoints;
        });
        // The enemies draw their orders all but always the best one.
        for (const uint32_t id : enemyIds)
            RedefineActor(*world->Registry.FindActor(id), [](ActorDefinition& definition) {
                definition.ai = const_string_ref(kSteadyProfile);
            });
        simulator->GetGameObjectSimulator().SetTrace(&hitSteps);
    }
    void TearDown() override
    {
        if (simulator)
            simulator->GetGameObjectSimulator().SetTrace(nullptr);
        FreeFireFixture::TearDown();
    }
    // The dressed character follows its actor as the game's do, its root at the chest.
    void DressFollowing(Actor& actor)
    {
        Dress(actor);
        world->Characters->Registry[actor.Id].attached = false;
        VisualRig rig = actor.Definition->visuals;
        rig.Offset = fpVector2(0.0f, -kChestHeight);
        actor.OwnVisualRig = rig;
    }
    bool EnemiesLeft() const
    {
        for (const uint32_t id : enemyIds)
            if (world->Registry.FindActor(id))
                return true;
        return false;
    }
    bool IsCrew(uint32_t id) const
    {
        return std::find(world->Party.begin(), world->Party.end(), id) != world->Party.end();
    }
    // Notes the current enemy's place and any live shot of its own in flight.
    void FollowEnemyTurn()
    {
        if (enemyTurns.empty())
            return;
        EnemyTurn& turn = enemyTurns.back();
        const Actor* actor = world->Registry.FindActor(turn.actorId);
        if (!actor)
            return;
        turn.to = actor->GetTilePosition();
        world->Registry.Projectiles.ForEach([&](const Projectile& shot) {
            if (shot.ShooterId == turn.actorId && !shot.IsPreview && shot.TraceFlag == Projectile::kLive)
                turn.fired = true;
        });
    }
    // The crew member's turn: at the fire solution's angle when there is one, else guard.
    void PlayCrew(Actor& actor)
    {
        std::unordered_set<int32_t> known;
        for (const uint32_t id : enemyIds)
            if (world->Registry.FindActor(id))
                known.insert(int32_t(id));
        AIActorContext context = AIActorContext::ForActor(*simulator, *world, actor);
        context.Targets = &known;
        uint32_t target = 0;
        float angle = 0.0f;
        bool coversIgnored = false;
        if (context.FindFireSolution(target, angle, coversIgnored, kCrewRange)) {
            simulator->GetActorSimulator().GetAimSimulator().AimAt(actor, angle);
            actor.AimAngle = actor.AimGoal;
            if (Actions().SelectActionByName(actor, "attack")) {
                Actions().ConfirmCurrentAction(actor);
                ++firedTurns;
                return;
            }
        }
        Actions().SelectActionByName(actor, "guard");
    }
    // Frames until one side is gone and the mission's end has run (or the limit).
    void Play()
    {
        std::map<uint32_t, int32_t> hitPoints;
        world->Registry.Actors.ForEach([&](const Actor& actor) { hitPoints[actor.Id] = actor.HitPoints; });
        const Actor* shown = nullptr;
        int32_t shownRound = -1;
        int32_t endFrame = -1;
        for (frame = 0; frame < kFrameLimit; ++frame) {
            hitSteps.clear();
            Step();
            FollowEnemyTurn();
            // A shot or a blow that damages an actor goes through the hit, which notes it; one that kills
            // may take the actor away in the same frame, which counts as a fall to 0.
            const auto damagingHits =
                std::count(hitSteps.begin(), hitSteps.end(), std::string("ActorSimulator::OnActorHit"));
            int32_t changed = 0;
            for (auto& [id, before] : hitPoints) {
                const Actor* actor = world->Registry.FindActor(id);
                const int32_t after = actor ? actor->HitPoints : 0;
                if (after == before)
                    continue;
                changes.push_back({frame, id, before, after});
                EXPECT_LT(after, before) << "actor " << id << " at frame " << frame;
                before = after;
                ++changed;
            }
            EXPECT_LE(changed, damagingHits) << "hit points changed without a hit at frame " << frame;
            const int32_t fade = session->colourFadeState;
            if (!EnemiesLeft() || fade != GameSession::kColourFadeNone) {
                if (endFrame < 0)
                    endFrame = frame;
                if (EnemiesLeft() && fade == GameSession::kColourFadeDone) {
                    defeatFrames = frame - endFrame;
                    return;
                }
                if (!EnemiesLeft())
                    return;
                continue;
            }
            Actor* current = Current();
            if (!current)
                continue;
            if (current == shown && world->RoundNumber == shownRound) {
                // A crew member with actions left after its shot goes on; one whose weapon aims again
                // for its next round with no action left cancels it and guards, as a player would.
                const bool idle = current->ActionState == Actor::kNoAction;
                const bool aimingSpent = current->ActionState == Actor::kActionSelected &&
                                         current->ActionsLeft == 0 &&
                                         current->GetCurrentActionName().view() != "guard";
                if (current->Faction.view() != world->PlayerFaction || !(idle || aimingSpent) ||
                    TurnSimulator::IsActorDone(*current))
                    continue;
                if (aimingSpent)
                    Actions().OnCancelActionEvent(current->Id);
                PlayCrew(*current);
                continue;
            }
            shown = current;
            shownRound = world->RoundNumber;
            log.push_back({world->RoundNumber, current->Faction.str(), current->Id});
            if (current->Faction.view() != world->PlayerFaction)
                enemyTurns.push_back(
                    {current->Id, current->GetTilePosition(), current->GetTilePosition(), false});

            EXPECT_EQ(current->ActionsLeft, current->ActorDef->actionsPerTurn);
            EXPECT_EQ(current->WalkDistanceLeft, current->ActorDef->walkDistance);
            if (current->Faction.view() == world->PlayerFaction)
                PlayCrew(*current);
        }
    }

    // Checks the end of a battle played: the limit (the message tells who held the turn), shots both ways,
    // walkers on the floor, the defeat's fade, the rounds' order.
    void ExpectEndedFairly()
    {
        ASSERT_LT(frame, kFrameLimit)
            << "the battle did not end: round " << world->RoundNumber << ", activations " << log.size()
            << ", crew turns fired " << firedTurns << ", hit-point changes " << changes.size() << ", fade "
            << session->colourFadeState << Stalled();
        EXPECT_GT(firedTurns, 0);
        EXPECT_FALSE(changes.empty());
        // The enemies shoot back: one walks to its order's tile and still fires that turn, and the crew are
        // hurt.
        EXPECT_TRUE(std::any_of(enemyTurns.begin(), enemyTurns.end(),
                                [](const EnemyTurn& turn) { return turn.fired && turn.from != turn.to; }));
        EXPECT_TRUE(std::any_of(changes.begin(), changes.end(),
                                [this](const HitPointChange& change) { return IsCrew(change.actorId); }));
        // The enemies walk: none ends a turn in the air.
        for (const EnemyTurn& turn : enemyTurns) {
            const GraphNode* node = simulator->GetTileMapSimulator().GetNode(turn.to);
            EXPECT_TRUE(node && NodeKind::IsStanding(node->kindBits))
                << "enemy " << turn.actorId << " at " << turn.to.x << "," << turn.to.y;
        }
        if (EnemiesLeft()) {
            EXPECT_EQ(session->colourFadeState, GameSession::kColourFadeDone);
            EXPECT_NEAR(float(defeatFrames) * kDt, 2.0f, 2.0f * kDt) << "the defeat's fade lasts 2 s";
        }
        // Rounds rise by one, the crew first in each; the enemies had turns of their own.
        ASSERT_FALSE(log.empty());
        EXPECT_TRUE(
            std::any_of(log.begin(), log.end(), [](const Activation& a) { return a.faction != "crew"; }));
        EXPECT_EQ(log.front().round, 1);
        EXPECT_EQ(log.front().faction, "crew");
        for (size_t i = 1; i < log.size(); ++i) {
            const int32_t step = log[i].round - log[i - 1].round;
            EXPECT_TRUE(step == 0 || step == 1) << "at activation " << i;
            if (step == 1) {
                EXPECT_EQ(log[i].faction, "crew") << "round " << log[i].round << " begins with the crew";
            }
            if (step == 0 && log[i - 1].faction != "crew") {
                EXPECT_NE(log[i].faction, "crew") << "the crew never follow the enemies in a round";
            }
        }
    }

    // Who holds the turn at the end, and with what.
    std::string Stalled() const
    {
        const Actor* current = Current();
        if (!current)
            return ", nobody current";
        return ", current " + current->Faction.str() + " " + std::to_string(current->Id) + " order " +
               current->AiOrder.str() + " actions " + std::to_string(current->ActionsLeft) + " state " +
               std::to_string(current->ActionState) + " action " + current->GetCurrentActionName().str();
    }

    int32_t frame = 0;
    int32_t firedTurns = 0;
    int32_t defeatFrames = -1;
    std::vector<Activation> log;
    std::vector<HitPointChange> changes;
    std::vector<EnemyTurn> enemyTurns;
    // The hit's steps of the current frame.
    std::vector<std::string> hitSteps;
};

} // namespace vek::test
