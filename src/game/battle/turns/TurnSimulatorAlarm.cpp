// The encounter's alarm: its stages, the reinforcement waves, the alarm itself and the self-destruct.
#include "game/battle/turns/TurnSimulator.h"

#include "engine/foundation/math/Random.h"
#include "engine/foundation/settings/LocalizationHandler.h"
#include "engine/foundation/settings/LocalizedFormat.h"
#include "game/battle/Simulator.h"
#include "game/battle/actors/ActorSimulator.h"
#include "game/battle/objects/GameObjectSimulator.h"
#include "game/definitions/campaign/DifficultyDefinition.h"
#include "game/definitions/encounters/EncounterDefinition.h"
#include "game/hud/UserInterface.h"
#include "game/mission/entities/EntitySimulator.h"
#include "game/mission/flow/EncounterSimulator.h"
#include "game/mission/objects/EffectSimulator.h"
#include "game/script/SequenceSimulator.h"
#include "game/script/sequences/SequenceAlarm.h"
#include "game/script/sequences/SequenceSelfDestruct.h"
#include "game/session/game/GameSession.h"
#include "game/world/World.h"
#include "game/world/tilemap/TileMap.h"

#include <algorithm>
#include <climits>
#include <string>

namespace vek {
namespace {

// Walks the encounter's alarm stages, spends reinforcement units on waves and plays the alarm and
// self-destruct sequences. Progress is kept in the world: AlarmStep is the current stage (negative
// stops the walk), AlarmTimer counts player turn ends, and the Reinforcement fields hold tier,
// budget and rounds to wait. AdvanceAlarm runs stages until one has to wait; OnPlayerTurnEnd
// counts the waits down and asks RaiseThreat for a wave. The two sequences act while they head the
// sequence queue, so what was queued before them plays first.
constexpr float kAlarmSeconds = 2.5f;
constexpr float kSelfDestructBlastSeconds = 1.2f;
constexpr float kSelfDestructEchoSeconds = 1.7f;

// A shake at least as long keeps its length and takes the larger strength; else the new one replaces it.
void StartShake(World::CameraShake& shake, float seconds, float strength)
{
    // Compares full lengths, not the time left. The self-destruct's first shake (1.2 s, strength
    // 10) gives way to its second (4 s, 40); a 5 s shake of strength 15 would keep its clock and
    // rise to 40.
    if (shake.Duration >= seconds) {
        shake.Amplitude = std::max(shake.Amplitude, strength);
        return;
    }
    shake.Duration = seconds;
    shake.TimeLeft = seconds;
    shake.Amplitude = strength;
}

} // namespace

void TurnSimulator::ShowBanner(const std::string& id, const std::string& text)
{
    m_owner.GetUserInterface().ShowBanner(id, "", text);
}

// Moves at most one stage a call. Both thresholds count from the start of the sequence, so the
// echo at 1.7 s follows half a second after the blast at 1.2 s.
void TurnSimulator::UpdateSelfDestruct(float)
{
    auto* blast = dynamic_cast<SequenceSelfDestruct*>(m_world.FirstUnfinishedSequence());
    if (!blast)
        return;
    // Closed at once outside combat, so that it does not hold up the queue.
    if (!IsCombat()) {
        blast->Done = true;
        return;
    }
    GameSession& session = m_world.GetSession();
    World::CameraShake& shake = m_world.CameraState.Shake;
    if (blast->Stage == 0) {
        blast->Stage = 1;
        ShowBanner("banner_self_destruct", LocalizationHandler::LineOrKey("banner_self_destruct"));
        m_world.PlaySound(const_string_ref("generator_destroyed"), 1.0f, 1.0f);
        StartShake(shake, 1.2f, 10.0f);
    } else if (blast->Stage == 1 && blast->Elapsed > kSelfDestructBlastSeconds) {
        blast->Stage = 2;
        // A fade already running is left alone. Once one runs, Update returns right after this
        // method, so the echo still plays while turns and alarm stages stand still.
        if (session.colourFadeState == GameSession::kColourFadeNone) {
            session.colourFadeState = GameSession::kColourFadeDefeat;
            session.colourFadeRemaining = 2.0f;
            session.colourFadeDuration = 2.0f;
        }
        StartShake(shake, 4.0f, 40.0f);
        m_world.PlaySound(const_string_ref("self_destruct"), 1.0f, 1.0f);
    } else if (blast->Stage == 2 && blast->Elapsed > kSelfDestructEchoSeconds) {
        blast->Stage = 3;
        m_world.PlaySound(const_string_ref("self_destruct"), 1.0f, 1.0f);
    }
    // The sequence queue runs the head's clock.
    if (blast->Elapsed > blast->Duration)
        blast->Done = true;
}

// AlarmActivated is set here, when the alarm starts to play, not when it is queued. A
// kWaitForAlarm stage can pass from the next AdvanceAlarm on.
void TurnSimulator::UpdateAlarmSequence(float dt)
{
    auto* alarm = dynamic_cast<SequenceAlarm*>(m_world.FirstUnfinishedSequence());
    if (!alarm)
        return;
    if (!alarm->Started && m_world.CurrentEncounter) {
        alarm->Started = true;
        alarm->Timer = kAlarmSeconds;
        ShowBanner("banner_alarm_activated", LocalizationHandler::LineOrKey("banner_alarm_activated"));
        m_owner.GetEffectSimulator().TriggerEvent("alarm");
        m_world.AlarmActivated = true;
    }
    alarm->Timer -= dt;
    if (alarm->Timer <= 0.0f || alarm->Skip || !m_world.CurrentEncounter)
        alarm->Done = true;
}

// A stage that returned false is asked again at the next call. Past the last stage AlarmStep
// equals the count and the loop runs nothing.
void TurnSimulator::AdvanceAlarm()
{
    const EncounterDefinition* encounter = m_world.CurrentEncounter.get();
    if (!IsCombat() || !encounter || m_world.AlarmStep < 0)
        return;
    if (const Sequence* head = m_world.FirstUnfinishedSequence(); head && head->GetTypeName() == "evac")
        return;
    const int32_t count = int32_t(encounter->alarmActions.size());
    while (m_world.AlarmStep < count && RunAlarmStage(m_world.AlarmStep))
        ++m_world.AlarmStep;
}

// True lets the walk go on to the next stage in the same call; a stage that returns false must
// bear being called again.
bool TurnSimulator::RunAlarmStage(int32_t index)
{
    const EncounterDefinition& encounter = *m_world.CurrentEncounter;
    const AlarmAction& stage = encounter.alarmActions[size_t(index)];
    switch (stage.type) {
    case AlarmAction::kReinforcements: {
        if (!encounter.HasReinforcementTier(stage.value))
            return true;
        const ReinforcementTier& tier = encounter.GetReinforcementTier(stage.value);
        // Zero rounds let the RaiseThreat below past its countdown. The new tier's startUnits
        // replace whatever budget was left.
        m_world.ReinforcementRounds = 0;
        m_world.ReinforcementBudget = tier.startUnits;
        m_world.ReinforcementTierValue = tier.specificPriority;
        m_world.ReinforcementTier = tier.tier;
        // Only the banner id is clamped: displayTier 7 gives banner_threat_level_5 with a 7 in the
        // text.
        const int32_t level = std::clamp(tier.displayTier, 1, 5);
        ShowBanner(
            "banner_threat_level_" + std::to_string(level),
            (LocalizedFormat::FromKey(const_string_ref("banner_threat_change")) % tier.displayTier).Str());
        RaiseThreat(false, true);
        return true;
    }
    case AlarmAction::kSelfDestruct:
        m_owner.GetSequenceSimulator().QueueSelfDestruct();
        return true;
    case AlarmAction::kWakeTurrets:
        ShowBanner("banner_turrets_activated", LocalizationHandler::LineOrKey("banner_turrets_activated"));
        m_owner.GetActorSimulator().ActivateTurrets();
        return true;
    case AlarmAction::kTimer:
        // -1 means not armed. With a value of 2 the first call stores 2 and waits, two player turn
        // ends under an active alarm bring it to 0, and the next call restores -1 and passes.
        if (m_world.AlarmTimer == -1) {
            m_world.AlarmTimer = stage.value;
            return false;
        }
        if (m_world.AlarmTimer > 0)
            return false;
        m_world.AlarmTimer = -1;
        return true;
    case AlarmAction::kWaitForAlarm:
        return m_world.AlarmActivated;
    default:
        return false;
    }
}

void TurnSimulator::OnPlayerTurnEnd()
{
    // The turn end that brings the timer to 0 runs the stages instead of the regular countdown,
    // income and wave below.
    if (m_world.AlarmTimer >= 1 && m_world.AlarmActivated) {
        if (--m_world.AlarmTimer == 0) {
            AdvanceAlarm();
            return;
        }
    }
    const EncounterDefinition* encounter = m_world.CurrentEncounter.get();
    if (!encounter)
        return;
    // Counted before the wave is tried: after a wait of 2, the next turn end leaves 1 and brings
    // none, the one after reaches 0 and may.
    --m_world.ReinforcementRounds;
    if (encounter->HasReinforcementTier(m_world.ReinforcementTier)) {
        const auto difficulty = m_world.GetSession().GetDifficulty();
        const float multiplier = difficulty ? difficulty->GetEnemyReinforcementMultiplier() : 1.0f;
        // Income also comes while waiting, and unspent units stay: roundUnits 4 at a multiplier of
        // 1.5 adds 6.
        m_world.ReinforcementBudget +=
            multiplier * encounter->GetReinforcementTier(m_world.ReinforcementTier).roundUnits;
    }
    RaiseThreat(false, true);
}

// Forced overrides the countdown and the manual trigger, but the encounter must still have the
// tier. An early return draws no random number.
void TurnSimulator::RaiseThreat(bool forced, bool flush)
{
    const EncounterDefinition* encounter = m_world.CurrentEncounter.get();
    if (m_world.ReinforcementRounds > 0 && !forced)
        return;
    if (m_world.ReinforcementRounds <= 0 && encounter && encounter->manualSpawnTrigger && !forced)
        return;
    if (!encounter || !encounter->HasReinforcementTier(m_world.ReinforcementTier))
        return;
    const ReinforcementTier& tier = encounter->GetReinforcementTier(m_world.ReinforcementTier);
    const TileMap* ship = m_owner.GetEncounterSimulator().FindShip();
    const float spent = m_owner.GetGameObjectSimulator().SpawnReinforcements(
        tier.tier, ship ? ship->Id : 0, m_world.ReinforcementTierValue, m_world.ReinforcementBudget);
    m_world.ReinforcementBudget -= spent;
    // EndFactionTurn fills the next turn list right after the wave, so the newcomers have to be in
    // the registry by then.
    if (flush)
        m_owner.GetEntitySimulator().FlushPendingAdds();
    // Drawn whatever was spent, so that a replay draws the same numbers.
    const float r = Random::GetGlobal().NextFloat();
    // A wave that spent nothing is retried after 1 round. Otherwise r = 0.1 gives 1, 0.4 gives 3
    // and 0.5 gives 2, so half of the draws give 2.
    m_world.ReinforcementRounds = spent <= 0.0f || r < 0.25f ? 1 : r < 0.5f ? 3 : 2;
}

void TurnSimulator::ResetAlarm()
{
    m_world.AlarmActivated = false;
    m_world.AlarmStep = -1;
    m_world.AlarmTimer = -1;
    m_world.ReinforcementTier = 0;
    m_world.ReinforcementBudget = 0.0f;
    m_world.ReinforcementRounds = 0;
    m_world.ReinforcementTierValue = INT_MAX;
}

void TurnSimulator::SetAlarmStage(std::string_view label)
{
    const EncounterDefinition* encounter = m_world.CurrentEncounter.get();
    if (!encounter)
        return;
    const auto& stages = encounter->alarmActions;
    const auto found = std::find_if(stages.begin(), stages.end(),
                                    [label](const AlarmAction& stage) { return stage.label == label; });
    if (found == stages.end())
        return;
    m_world.AlarmStep = int32_t(found - stages.begin());
    // A countdown left from the former stage would pass for the new timer stage's own; -1 makes
    // that stage start from its value.
    m_world.AlarmTimer = -1;
}

void TurnSimulator::TriggerAlarm()
{
    if (m_world.CurrentEncounter && !m_world.AlarmActivated)
        m_owner.GetSequenceSimulator().QueueAlarm();
}

} // namespace vek
