/*
 * Carries out lists of event actions by passing each one to the part of the game that handles it.
 * Quest steps and modal replies hand their lists to the one method here, which switches on the
 * action's type. An action that completes an objective can come back in with that objective's own
 * events before the outer list has finished.
 */
#include "game/mission/flow/EscalationSimulator.h"

#include "engine/foundation/settings/LocalizationHandler.h"
#include "engine/foundation/settings/LogHandler.h"
#include "game/battle/Simulator.h"
#include "game/definitions/encounters/EventDefinition.h"
#include "game/hud/UserInterface.h"
#include "game/mission/flow/QuestSimulator.h"
#include "game/mission/presentation/MusicSimulator.h"
#include "game/session/game/GameSession.h"
#include "game/world/World.h"

#include <string>

namespace vek {
namespace {

constexpr float kEventSoundVolume = 1.0f;
constexpr float kEventSoundPitch = 1.0f;

} // namespace

void EscalationSimulator::RunEventActions(const std::vector<EventDefinition>& actions)
{
    // Recorded before the run, so events started by a completed objective land behind the whole
    // list that caused them.
    ranActions.insert(ranActions.end(), actions.begin(), actions.end());
    for (const EventDefinition& action : actions) {
        switch (action.type) {
        case kEventEndGame:
            // Only raises a flag; EvacSimulator::Finish reads it and queues the end game in place
            // of the normal win.
            m_world.GetSession().endGamePending = true;
            break;
        case kEventCompleteObjective:
            m_owner.GetQuestSimulator().CompleteObjective(action.name1.view());
            break;
        case kEventPlaySound:
            m_world.PlaySound(action.name1, kEventSoundVolume, kEventSoundPitch);
            break;
        case kEventOverrideMusic:
            m_owner.GetMusicSimulator().Override(action.name1.str());
            break;
        case kEventShowBanner:
            m_owner.GetUserInterface().ShowBanner(action.name1.str(),
                                                  LocalizationHandler::LineOrKey(action.name2.str()),
                                                  LocalizationHandler::LineOrKey(action.name3.str()));
            break;
        default:
            // The range check keeps a type outside the table from reaching EventTypeName.
            if (action.type >= 0 && action.type < kEventTypeCount)
                LogHandler::Log(LogChannel::kScript, LogHandler::kInfo,
                                std::string("Escalation: event action '") + EventTypeName(action.type) +
                                    "' not run");
            break;
        }
    }
}

} // namespace vek
