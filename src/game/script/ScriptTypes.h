#pragma once

namespace vek {

// The level scripts' node kinds and the sequence queue's kinds, registered by name once at start-up.
// No kinds exist yet, so they register nothing.
void RegisterEngineScriptNodes();
void RegisterGameScriptNodes();
void RegisterSequenceTypes();

} // namespace vek
