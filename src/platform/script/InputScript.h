#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace vek {

// One step of an input script, with the line it came from (counting from 1).
struct ScriptStep
{
    enum Kind : uint8_t
    {
        kWait,
        kUntil,
        kKey,
        kHold,
        kAction,
        kPoint,
        kClick,
        kShot,
        kQuit,
    };

    Kind kind = kWait;
    int32_t line = 0;
    // wait, hold, until (its time limit): seconds of game time.
    float seconds = 0.0f;
    // key, hold: the input name; action: the action name; shot: the picture's name.
    std::string name;
    // until: every word must be among the scene's words.
    std::vector<std::string> words;
    // point, click: virtual units of screen 0.
    float x = 0.0f;
    float y = 0.0f;
};

// A played-back run of the program: its random seed and its steps, in order.
struct InputScript
{
    static constexpr uint32_t kDefaultSeed = 1;
    static constexpr float kDefaultUntilLimit = 60.0f;

    uint32_t seed = kDefaultSeed;
    std::vector<ScriptStep> steps;
};

// A line that does not parse; what() reads "<file>:<line>: <problem>".
class InputScriptError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// One step a line, '#' starts a comment, blank lines are skipped. Key names are checked against the
// engine's input table; action names are looked up when played. Throws InputScriptError at the first
// line that does not parse; `file` names the script in the message.
InputScript ParseInputScript(std::string_view text, const std::string& file);

} // namespace vek
