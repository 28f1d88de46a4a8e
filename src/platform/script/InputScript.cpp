/*
 * Turns the text of an input script into a seed and an ordered list of steps, stopping at the
 * first bad line. Each line loses its comment and is split into words; a line parser then checks
 * the word count and converts the values for the command named by the first word. The helpers
 * throw plain strings, and the outer loop catches them and adds the file and line number. The
 * words are views into the caller's text, while finished steps hold their own copies.
 */
#include "platform/script/InputScript.h"

#include "engine/foundation/text/WholeNumber.h"
#include "engine/runtime/input/InputNames.h"

#include <cmath>
#include <optional>

namespace vek {
namespace {

std::vector<std::string_view> SplitWords(std::string_view line)
{
    std::vector<std::string_view> words;
    size_t at = 0;
    while (at < line.size()) {
        // '\r' counts as a separator, so a line ending in "\r\n" leaves no stray character on its
        // last word.
        const size_t start = line.find_first_not_of(" \t\r", at);
        if (start == std::string_view::npos)
            break;
        const size_t end = line.find_first_of(" \t\r", start);
        words.push_back(line.substr(start, end == std::string_view::npos ? end : end - start));
        at = end == std::string_view::npos ? line.size() : end;
    }
    return words;
}

// One line's step; throws a bare problem text, which the caller places.
class LineParser
{
public:
    explicit LineParser(std::vector<std::string_view> words) : m_words(std::move(words)) {}

    void Expect(size_t arguments) const
    {
        // Needs at least one word, or the subtraction would wrap around; blank lines are dropped
        // before a parser is made.
        if (m_words.size() - 1 != arguments)
            throw std::string(m_words[0]) + " takes " + std::to_string(arguments) +
                (arguments == 1 ? " value" : " values") + ", not " + std::to_string(m_words.size() - 1);
    }
    float Number(size_t index) const
    {
        const std::optional<float> value = ParseWholeNumber<float>(m_words[index]);
        // NaN has to be refused here: it compares false with 0, so the negative check in Seconds
        // would let it through.
        if (!value || !std::isfinite(*value))
            throw "not a number: " + std::string(m_words[index]);
        return *value;
    }
    float Seconds(size_t index) const
    {
        const float value = Number(index);
        if (value < 0.0f)
            throw "a time cannot be negative: " + std::string(m_words[index]);
        return value;
    }
    std::string Key(size_t index) const
    {
        if (InputKeyFromName(m_words[index]) == kButtonNone)
            throw "no such input: " + std::string(m_words[index]);
        return std::string(m_words[index]);
    }
    const std::vector<std::string_view>& Words() const { return m_words; }

private:
    std::vector<std::string_view> m_words;
};

ScriptStep ParseUntil(const LineParser& parser, ScriptStep step)
{
    const std::vector<std::string_view>& words = parser.Words();
    size_t last = words.size();
    step.seconds = InputScript::kDefaultUntilLimit;
    // The limit counts only as the last two words, after "until": "until menu ready within 5"
    // gives 5 seconds and the words menu and ready. "until within" has just two words, so there
    // "within" is a scene word; "until within 5" leaves no scene word and throws.
    if (words.size() >= 3 && words[words.size() - 2] == "within") {
        step.seconds = parser.Seconds(words.size() - 1);
        last = words.size() - 2;
    }
    for (size_t i = 1; i < last; ++i)
        step.words.emplace_back(words[i]);
    // Wrapped in std::string because the caller's handler catches that type, not a bare literal.
    if (step.words.empty())
        throw std::string("until needs at least one scene word");
    return step;
}

// Fills the step, or sets the seed for "seed"; false for a seed line.
bool ParseStep(const LineParser& parser, ScriptStep& step, InputScript& script)
{
    const std::string_view command = parser.Words()[0];
    if (command == "seed") {
        parser.Expect(1);
        const std::optional<uint32_t> seed = ParseWholeNumber<uint32_t>(parser.Words()[1]);
        if (!seed)
            throw "a seed is a whole number from 0, not " + std::string(parser.Words()[1]);
        // The seed belongs to the whole script, so its line may stand anywhere, and a later one
        // replaces an earlier one.
        script.seed = *seed;
        return false;
    }
    if (command == "wait") {
        parser.Expect(1);
        step.kind = ScriptStep::kWait;
        step.seconds = parser.Seconds(1);
    } else if (command == "until") {
        // Set before the call, since ParseUntil takes the step by value and returns that copy with
        // its kind and line kept.
        step.kind = ScriptStep::kUntil;
        step = ParseUntil(parser, step);
    } else if (command == "key") {
        parser.Expect(1);
        step.kind = ScriptStep::kKey;
        step.name = parser.Key(1);
    } else if (command == "hold") {
        parser.Expect(2);
        step.kind = ScriptStep::kHold;
        step.name = parser.Key(1);
        step.seconds = parser.Seconds(2);
    } else if (command == "action") {
        parser.Expect(1);
        step.kind = ScriptStep::kAction;
        step.name = std::string(parser.Words()[1]);
    } else if (command == "point" || command == "click") {
        parser.Expect(2);
        step.kind = command == "point" ? ScriptStep::kPoint : ScriptStep::kClick;
        step.x = parser.Number(1);
        step.y = parser.Number(2);
    } else if (command == "shot") {
        parser.Expect(1);
        step.kind = ScriptStep::kShot;
        step.name = std::string(parser.Words()[1]);
        // Refuses "a/b" and "..", but a dot further in, as in "a.b", passes.
        if (step.name.find_first_of("/\\") != std::string::npos || step.name.starts_with('.'))
            throw "a shot's name is a plain file name: " + step.name;
    } else if (command == "quit") {
        parser.Expect(0);
        step.kind = ScriptStep::kQuit;
    } else {
        throw "unknown step: " + std::string(command);
    }
    return true;
}

} // namespace

InputScript ParseInputScript(std::string_view text, const std::string& file)
{
    InputScript script;
    int32_t lineNumber = 0;
    size_t at = 0;
    while (at <= text.size()) {
        const size_t end = text.find('\n', at);
        std::string_view line = text.substr(at, end == std::string_view::npos ? text.size() - at : end - at);
        // One past the end stops the loop, which still runs once at the end itself: text ending in
        // '\n' yields a last empty line, skipped as blank.
        at = end == std::string_view::npos ? text.size() + 1 : end + 1;
        // Counted before blank lines are skipped, so the numbers match the file's own.
        ++lineNumber;
        // Cuts at the first '#' even inside a word: "shot a#b" names the shot "a".
        if (const size_t comment = line.find('#'); comment != std::string_view::npos)
            line = line.substr(0, comment);
        std::vector<std::string_view> words = SplitWords(line);
        if (words.empty())
            continue;
        ScriptStep step;
        step.line = lineNumber;
        try {
            if (ParseStep(LineParser(std::move(words)), step, script))
                script.steps.push_back(std::move(step));
        } catch (const std::string& problem) {
            throw InputScriptError(file + ":" + std::to_string(lineNumber) + ": " + problem);
        }
    }
    return script;
}

} // namespace vek
