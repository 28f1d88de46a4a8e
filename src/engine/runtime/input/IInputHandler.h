#pragma once

#include "engine/foundation/containers/Event.h"
#include "engine/runtime/input/InputNames.h"
#include "engine/runtime/input/UserInput.h"

#include <memory>
#include <string>

namespace vek {

class InputContext;

// The input layer as the engine and the game see it: registered input contexts, a stack of active ones,
// and the per-frame input. Main thread only.
class IInputHandler
{
public:
    virtual ~IInputHandler() = default;

    // Registers the context under its name, replacing one of the same name.
    virtual void AddContext(const std::shared_ptr<InputContext>& context) = 0;
    // Pushes the registered context of that name on top of the active ones; an unregistered name is
    // logged and ignored.
    virtual void ActivateContext(const std::string& name) = 0;
    // Removes the top-most active context of that name, if any.
    virtual void DeactivateContext(const std::string& name) = 0;
    // The registered context of that name, or null.
    virtual std::shared_ptr<InputContext> GetContext(const std::string& name) const = 0;
    // The text a key cap shows for an input name ("Key.Space" shows "Space"); false, with `out` unchanged,
    // for an unknown name.
    virtual bool GetInputDisplayName(const std::string& input, std::string& out) const = 0;

    // Emitted once per frame with that frame's input.
    virtual Event<UserInput&>& GetInputEvent() = 0;
    // Emitted for every press of a button code, bound or not.
    virtual Event<ButtonEnum>& GetButtonEvent() = 0;
};

} // namespace vek
