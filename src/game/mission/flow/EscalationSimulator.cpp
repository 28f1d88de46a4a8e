#include "game/mission/flow/EscalationSimulator.h"

#include "engine/foundation/settings/LogHandler.h"
#include "game/definitions/encounters/EventDefinition.h"

#include <string>

namespace vek {

void EscalationSimulator::RunEventActions(const std::vector<EventDefinition>& actions)
{
    ranActions.insert(ranActions.end(), actions.begin(), actions.end());
    for (const EventDefinition& action : actions)
        LogHandler::Log(LogChannel::kScript, LogHandler::kInfo,
                        "Escalation: event action of type " + std::to_string(action.type) + " not run");
}

} // namespace vek
