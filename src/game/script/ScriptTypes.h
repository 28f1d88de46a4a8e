#pragma once

#include <string>
#include <vector>

namespace vek {

// The level scripts' node kinds and the sequence queue's kinds, registered by name once at start-up. No
// script node kinds exist yet, so the first two register nothing.
void RegisterEngineScriptNodes();
void RegisterGameScriptNodes();
// The 22 kinds of SequenceTypeNames, each with its record.
void RegisterSequenceTypes();
// In their order of registration.
std::vector<std::string> SequenceTypeNames();

} // namespace vek
