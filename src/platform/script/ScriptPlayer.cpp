/*
 * Plays a parsed script into the input injector, one call of InjectFrame a frame. RunStep says
 * whether the current step is done; if so the next one starts in the same frame, unless a picture
 * is pending. m_begun and m_elapsed belong to the current step and are reset between steps, while
 * m_held carries the pressed button from frame to frame. Fail ends the run with a message and a
 * last picture. The caller should collect the picture's name with TakeShot after each frame, since
 * a later shot overwrites it.
 */
#include "platform/script/ScriptPlayer.h"

#include "engine/runtime/input/InputDevice.h"
#include "platform/input/DesktopInputMap.h"
#include "platform/input/InputInjector.h"

#include <SDL2/SDL_mouse.h>

#include <algorithm>
#include <cstdio>
#include <sstream>
#include <utility>

namespace vek {
namespace {

std::vector<std::string> SplitWords(const std::string& text)
{
    std::vector<std::string> words;
    std::istringstream stream(text);
    for (std::string word; stream >> word;)
        words.push_back(word);
    return words;
}

// Whole words in any order; a word wanted twice needs to be in the scene only once.
bool HasAllWords(const std::vector<std::string>& scene, const std::vector<std::string>& wanted)
{
    for (const std::string& word : wanted) {
        if (std::find(scene.begin(), scene.end(), word) == scene.end())
            return false;
    }
    return true;
}

std::string Join(const std::vector<std::string>& words)
{
    std::string text;
    for (const std::string& word : words)
        text += (text.empty() ? "" : " ") + word;
    return text;
}

} // namespace

ScriptPlayer::ScriptPlayer(InputScript script, std::string file, Hooks hooks)
    : m_script(std::move(script)), m_file(std::move(file)), m_hooks(std::move(hooks))
{
}

std::string ScriptPlayer::TakeShot()
{
    // Taking the name clears it, so each picture is handed out once and InjectFrame can again
    // finish several steps in a frame.
    return std::exchange(m_shot, {});
}

std::string ScriptPlayer::NextShotName(const std::string& name)
{
    char number[16];
    // The count goes up first and is shared with the failure picture: a shot "menu" followed by a
    // failure gives "01-menu.png" and "02-failed.png".
    std::snprintf(number, sizeof(number), "%02d-", ++m_shotCount);
    return number + name + ".png";
}

void ScriptPlayer::Fail(const std::string& problem)
{
    // The first failure is kept; a later one would hide the cause.
    if (!m_failure.empty())
        return;
    // m_next moves on only after a step is done, so it still points at the step that failed.
    const int32_t line = m_next < m_script.steps.size() ? m_script.steps[m_next].line : 0;
    const std::string scene = m_hooks.describeScene ? m_hooks.describeScene() : std::string();
    m_failure = m_file + ":" + std::to_string(line) + ": " + problem + "; scene: " + scene;
    m_shot = NextShotName("failed");
    m_finished = true;
}

ButtonEnum ScriptPlayer::ActionButton(const std::string& action)
{
    const std::vector<std::string> inputs =
        m_hooks.bindings ? m_hooks.bindings(action) : std::vector<std::string>();
    if (inputs.empty()) {
        Fail("the action " + action + " has no binding in the controls");
        return kButtonNone;
    }
    // Only the first binding is tried, even if a later one is a button. On kButtonNone the failure
    // is already recorded, so the caller just has to stop.
    const ButtonEnum code = InputKeyFromName(inputs.front());
    if (code == kButtonNone)
        Fail("the first binding of " + action + " is not a button: " + inputs.front());
    return code;
}

void ScriptPlayer::Release(IInputInjector& input)
{
    if (m_held == kButtonNone)
        return;
    input.InjectRelease(std::exchange(m_held, kButtonNone));
}

// Pressed in the step's first frame, held down in every frame until the time has run, released in the
// frame after: the press event comes before the frame's input handling, as a real key's does.
bool ScriptPlayer::PressFor(ButtonEnum code, float seconds, IInputInjector& input, float dt)
{
    if (!m_begun) {
        m_begun = true;
        m_held = code;
        input.SetDevice(kInputDeviceMouseAndKeyboard);
        input.InjectPress(code);
        input.InjectDown(code, true);
        return false;
    }
    // Time counts from the second frame. Holding for 0.05 s at 0.02 s a frame presses in frame 1,
    // holds in frames 2 and 3 (0.02, 0.04) and releases in frame 4 (0.06). With 0 seconds the
    // release comes in frame 2, so press and release never share a frame.
    m_elapsed += dt;
    if (m_elapsed < seconds) {
        input.InjectDown(code, true);
        return false;
    }
    Release(input);
    return true;
}

bool ScriptPlayer::RunStep(const ScriptStep& step, IInputInjector& input, float dt)
{
    switch (step.kind) {
    case ScriptStep::kWait:
        // The first frame's dt passed before the step began, so it is not counted; a wait of 0 is
        // over in the frame it starts.
        if (m_begun)
            m_elapsed += dt;
        m_begun = true;
        return m_elapsed >= step.seconds;
    case ScriptStep::kUntil: {
        if (m_begun)
            m_elapsed += dt;
        m_begun = true;
        const std::string scene = m_hooks.describeScene ? m_hooks.describeScene() : std::string();
        // The scene is checked before the limit, so one that arrives in the very frame the time
        // runs out still counts.
        if (HasAllWords(SplitWords(scene), step.words))
            return true;
        if (m_elapsed > step.seconds) {
            std::ostringstream problem;
            problem << "the scene " << Join(step.words) << " did not come within " << step.seconds << " s";
            Fail(problem.str());
        }
        return false;
    }
    case ScriptStep::kKey:
        return PressFor(InputKeyFromName(step.name), 0.0f, input, dt);
    case ScriptStep::kHold:
        return PressFor(InputKeyFromName(step.name), step.seconds, input, dt);
    case ScriptStep::kAction: {
        // The binding is looked up only in the first frame; after that the held button is used, so
        // the button released is the one that was pressed.
        const ButtonEnum code = m_begun ? m_held : ActionButton(step.name);
        return code != kButtonNone && PressFor(code, 0.0f, input, dt);
    }
    case ScriptStep::kPoint:
    case ScriptStep::kClick:
        // The pointer is placed before the press in the same frame, so the click lands there.
        // PressFor then sets m_begun, which keeps the axes from being injected again in the
        // release frame.
        if (!m_begun) {
            // The mouse axes read view units, which are screen 0's virtual units.
            input.SetDevice(kInputDeviceMouseAndKeyboard);
            input.InjectAxis(kAxisMouseX, step.x);
            input.InjectAxis(kAxisMouseY, step.y);
        }
        return step.kind == ScriptStep::kPoint ||
               PressFor(ButtonFromMouseButton(SDL_BUTTON_LEFT), 0.0f, input, dt);
    case ScriptStep::kShot:
        m_shot = NextShotName(step.name);
        return true;
    case ScriptStep::kQuit:
        m_finished = true;
        // Not reported as done, so InjectFrame returns at once and m_next stays on the quit step.
        return false;
    }
    return true;
}

void ScriptPlayer::InjectFrame(IInputInjector& input, float dt)
{
    // Steps that need no time run together: a point followed by a key moves the pointer and
    // presses the key in one frame. A finished or failed run injects nothing more.
    while (!m_finished && m_failure.empty()) {
        if (m_next >= m_script.steps.size()) {
            m_finished = true;
            return;
        }
        if (!RunStep(m_script.steps[m_next], input, dt))
            return;
        ++m_next;
        // Time a step ran over is dropped, not credited to the next one.
        m_elapsed = 0.0f;
        m_begun = false;
        // One picture a frame: a second shot waits for the next frame.
        if (!m_shot.empty())
            return;
    }
}

} // namespace vek
