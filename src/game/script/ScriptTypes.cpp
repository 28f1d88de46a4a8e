#include "game/script/ScriptTypes.h"

namespace vek {

void RegisterEngineScriptNodes() {}

void RegisterGameScriptNodes() {}

void RegisterSequenceTypes() {}

} // namespace vek
