#pragma once

#include "engine/runtime/input/InputNames.h"
#include "platform/script/InputScript.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace vek {

class IInputInjector;

// Plays an input script frame by frame: before each frame's input update it injects the steps' input and
// moves on through the steps that end in that frame. A step that waits ("wait", "until", "hold", the held
// frame of "key" and "click") ends the frame. Main thread only.
class ScriptPlayer
{
public:
    struct Hooks
    {
        // The scene words the "until" steps wait for.
        std::function<std::string()> describeScene;
        // The input names bound to an action in the controls, first binding first.
        std::function<std::vector<std::string>(const std::string& action)> bindings;
    };

    ScriptPlayer(InputScript script, std::string file, Hooks hooks);

    // One frame of dt seconds. Afterwards TakeShot names this frame's picture, if any.
    void InjectFrame(IInputInjector& input, float dt);

    // The file name ("<NN>-<name>.png") of the picture of the frame just injected; empty for none. Taken
    // once.
    std::string TakeShot();
    // A "quit" step was reached or the steps ran out.
    bool IsFinished() const { return m_finished; }
    // Set once the run failed: "<file>:<line>: <problem>; scene: <words>". The run ends then.
    const std::string& GetFailure() const { return m_failure; }
    // Ends the run as failed at the current step, with its failed picture; e.g. for an engine failure.
    void Fail(const std::string& problem);

private:
    // True when the step is over and the next may run in the same frame.
    bool RunStep(const ScriptStep& step, IInputInjector& input, float dt);
    bool PressFor(ButtonEnum code, float seconds, IInputInjector& input, float dt);
    void Release(IInputInjector& input);
    std::string NextShotName(const std::string& name);
    ButtonEnum ActionButton(const std::string& action);

    InputScript m_script;
    std::string m_file;
    Hooks m_hooks;
    size_t m_next = 0;
    // Seconds the current step has run, and whether it has begun.
    float m_elapsed = 0.0f;
    bool m_begun = false;
    // The button the current step holds down; kButtonNone when none.
    ButtonEnum m_held = kButtonNone;
    int32_t m_shotCount = 0;
    std::string m_shot;
    std::string m_failure;
    bool m_finished = false;
};

} // namespace vek
