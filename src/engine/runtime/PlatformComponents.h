#pragma once

#include "engine/runtime/IInputHandler.h"

#include <memory>

namespace vek {

// What the platform layer hands the engine at start-up.
struct PlatformComponents
{
    // May be null on a host without input.
    std::shared_ptr<IInputHandler> inputHandler;
};

} // namespace vek
