/*
 * Checks the reading of input scripts from text in memory, with tables of good and bad lines. A
 * good line is parsed to a step, and Show turns that step back into one line of text, so a row
 * compares a single string instead of a set of fields. A bad line must throw InputScriptError, and
 * its whole message is compared, including the file name handed to the parser and the line at
 * fault. Show is used by both the step table and the test of longer scripts, so a change to its
 * format changes the expected text of both.
 */
#include "platform/script/InputScript.h"

#include "../../support/CaseNames.h"

#include <gtest/gtest.h>

#include <string>

namespace vek {
namespace {

// A step as one line of text, so that a table can show what a script reads as.
std::string Show(const ScriptStep& step)
{
    // Indexed by step.kind, so the names must stand in the order of the enumerators of ScriptStep.
    // A new kind put in the middle would shift the names after it, and one past the end would read
    // outside the array.
    static const char* kKinds[] = {"wait",  "until", "key",  "hold", "action",
                                   "point", "click", "shot", "quit"};
    // The line number leads the text, so a row also fails when a step is right but counted on the
    // wrong line.
    std::string text = std::to_string(step.line) + " " + kKinds[step.kind];
    for (const std::string& word : step.words)
        text += " " + word;
    if (!step.name.empty())
        text += " " + step.name;
    // std::to_string writes six decimals and the cut keeps four characters: 1.5 becomes "1.500000"
    // and then "1.50", while 60 becomes "60.0". Times that differ after the cut look the same
    // here.
    if (step.kind == ScriptStep::kWait || step.kind == ScriptStep::kUntil || step.kind == ScriptStep::kHold)
        text += " " + std::to_string(step.seconds).substr(0, 4);
    // The cast drops the fraction toward zero, so "click -10 20.5" is shown as -10,20.
    if (step.kind == ScriptStep::kPoint || step.kind == ScriptStep::kClick)
        text += " " + std::to_string(int(step.x)) + "," + std::to_string(int(step.y));
    return text;
}

struct StepCase
{
    const char* line;
    const char* step;
};

class InputScriptSteps : public testing::TestWithParam<StepCase>
{
};

TEST_P(InputScriptSteps, ReadAsTheirStep)
{
    const InputScript script = ParseInputScript(std::string("# a comment\n\n") + GetParam().line, "s.txt");
    ASSERT_EQ(script.steps.size(), 1u);
    EXPECT_EQ(Show(script.steps[0]), GetParam().step);
}

// An until without a limit is expected to get 60 seconds, and "within 2.5" replaces that without
// staying among the scene words. The rows also cover leading blanks, a tab between words, a
// trailing comment and a carriage return left from a Windows line end.
INSTANTIATE_TEST_SUITE_P(
    Table, InputScriptSteps,
    testing::Values(
        StepCase{"wait 1.5", "3 wait 1.50"}, StepCase{"  wait\t0  # none", "3 wait 0.00"},
        StepCase{"until state=menus menu=ui_main", "3 until state=menus menu=ui_main 60.0"},
        StepCase{"until saves=1 within 2.5\r", "3 until saves=1 2.50"},
        // "within" as the last word is a word to wait for.
        StepCase{"until within", "3 until within 60.0"}, StepCase{"key Key.Escape", "3 key Key.Escape"},
        StepCase{"hold Key.D 0.25", "3 hold Key.D 0.25"}, StepCase{"action confirm", "3 action confirm"},
        StepCase{"point 960 540", "3 point 960,540"}, StepCase{"click -10 20.5", "3 click -10,20"},
        StepCase{"shot main_menu", "3 shot main_menu"}, StepCase{"quit", "3 quit"}),
    test::CaseNames([](const StepCase& c) { return c.line; }));

TEST(InputScript, TakesTheSeedAndKeepsTheStepsInOrder)
{
    const InputScript unseeded = ParseInputScript("quit", "s.txt");
    EXPECT_EQ(unseeded.seed, InputScript::kDefaultSeed);
    const InputScript script = ParseInputScript("seed 42\nkey Key.A\r\n# c\nwait 1\nquit", "s.txt");
    EXPECT_EQ(script.seed, 42u);
    ASSERT_EQ(script.steps.size(), 3u);
    EXPECT_EQ(Show(script.steps[0]), "2 key Key.A");
    EXPECT_EQ(Show(script.steps[1]), "4 wait 1.00");
    EXPECT_EQ(Show(script.steps[2]), "5 quit");
    EXPECT_TRUE(ParseInputScript("", "s.txt").steps.empty());
}

struct ErrorCase
{
    const char* script;
    const char* message;
};

class InputScriptErrors : public testing::TestWithParam<ErrorCase>
{
};

TEST_P(InputScriptErrors, NameTheFileAndLine)
{
    try {
        ParseInputScript(GetParam().script, "demo.txt");
        // Reached when nothing was thrown; without it a script that parses by mistake would pass.
        FAIL() << "parsed";
    } catch (const InputScriptError& error) {
        EXPECT_EQ(std::string(error.what()), GetParam().message);
    }
}

// "until within 5" fails because the limit takes both words and leaves no scene word, unlike
// "until within" in the table above. "nan" is refused although the standard library's conversions
// accept it as a number. The last seed is larger than 4294967295, the most that 32 bits hold.
INSTANTIATE_TEST_SUITE_P(
    Table, InputScriptErrors,
    testing::Values(ErrorCase{"jump", "demo.txt:1: unknown step: jump"},
                    ErrorCase{"wait 1\n\nwait", "demo.txt:3: wait takes 1 value, not 0"},
                    ErrorCase{"wait soon", "demo.txt:1: not a number: soon"},
                    ErrorCase{"wait -1", "demo.txt:1: a time cannot be negative: -1"},
                    ErrorCase{"wait nan", "demo.txt:1: not a number: nan"},
                    ErrorCase{"until", "demo.txt:1: until needs at least one scene word"},
                    ErrorCase{"until within 5", "demo.txt:1: until needs at least one scene word"},
                    ErrorCase{"until a within x", "demo.txt:1: not a number: x"},
                    ErrorCase{"key Escape", "demo.txt:1: no such input: Escape"},
                    ErrorCase{"hold Key.A", "demo.txt:1: hold takes 2 values, not 1"},
                    ErrorCase{"point 1", "demo.txt:1: point takes 2 values, not 1"},
                    ErrorCase{"click 1 y", "demo.txt:1: not a number: y"},
                    ErrorCase{"shot ../x", "demo.txt:1: a shot's name is a plain file name: ../x"},
                    ErrorCase{"shot", "demo.txt:1: shot takes 1 value, not 0"},
                    ErrorCase{"quit now", "demo.txt:1: quit takes 0 values, not 1"},
                    ErrorCase{"seed -3", "demo.txt:1: a seed is a whole number from 0, not -3"},
                    ErrorCase{"seed 99999999999",
                              "demo.txt:1: a seed is a whole number from 0, not 99999999999"}),
    test::CaseNames([](const ErrorCase& c) { return c.script; }));

} // namespace
} // namespace vek
