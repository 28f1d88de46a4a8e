#pragma once

namespace vek {

// Registers the action creators by definition class name, once at start-up. No action kinds exist yet.
void RegisterActionTypes();

} // namespace vek
