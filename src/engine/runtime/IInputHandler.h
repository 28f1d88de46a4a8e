#pragma once

#include "engine/foundation/Event.h"
#include "engine/runtime/UserInput.h"

namespace vek {

// The input layer as the engine sees it. Main thread only.
class IInputHandler
{
public:
    virtual ~IInputHandler() = default;

    // Emitted once per frame with that frame's input.
    virtual Event<UserInput&>& GetInputEvent() = 0;
};

} // namespace vek
