#pragma once

#include "engine/runtime/input/IInputHandler.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace vek {

// What the platform layer hands the engine at start-up.
struct PlatformComponents
{
    // May be null on a host without input.
    std::shared_ptr<IInputHandler> inputHandler;
    // Ends the program once the frame is over: the answer to a state's quit message. May be empty.
    std::function<void()> quit;
    // The global random generator's seed, for a run that must repeat; none: from the clock.
    std::optional<uint32_t> randomSeed;
};

} // namespace vek
