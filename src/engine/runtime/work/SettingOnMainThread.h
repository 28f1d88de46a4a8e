#pragma once

#include "engine/foundation/archive/Variant.h"

#include <string>

namespace vek {

// Any thread. The settings store has no lock: on the main thread, or before the work queues exist, the
// setting changes at once; elsewhere the change is posted to the main-thread queue and happens at its next
// pump.
void SetSettingOnMainThread(const std::string& key, const Variant& value);

} // namespace vek
