/*
 * Checks the bindings and axis curves of an input context through loading, editing, saving and
 * restarting. Presets and the user file live in the fixture's temporary folder; a load reads the
 * presets and then lays the values of the user file over them. Tests build a context with Start,
 * change it, save it and compare the written text with the expected one, or start a second context
 * to see what survived. The dirty flag, which is cleared by taking it, tells whether a call has
 * changed anything.
 */
#include "engine/runtime/input/InputContext.h"

#include "../InputFixtures.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace vek {
namespace {

using Names = std::vector<std::string>;

// The saved form of the fixture's presets after a load and a save with no change: only values that the
// context rewrites differ from the presets, and lines stay where they were.
const std::string kSavedPresets = "# Controls preset\r\n"
                                  "version = 2\r\n"
                                  "menu_accept = Key.Return, Gamepad.A\r\n"
                                  "fire = Key.Space, Gamepad.A\r\n"
                                  "#jump = Key.J\r\n"
                                  "broken = Key.A = Key.B\r\n"
                                  "empty_action = \r\n"
                                  "Sensitivity:Gamepad.AnalogueLeftX = 0.2, 1\r\n"
                                  "Sensitivity:Gamepad.AnalogueLeftY = 0.2, 1\r\n"
                                  "Sensitivity:Gamepad.AnalogueRightX = 0.1, oops\r\n"
                                  "Sensitivity:Mouse.Nothing = 0.5, 1\r\n"
                                  "Sensitivity:Gamepad.TriggerLeft = 0.3\r\n"
                                  "\r\n"
                                  "pad_only = Gamepad.B\r\n";

class InputContextTest : public test::InputBundleTest
{
protected:
    // A fresh context loaded as at a program start.
    static std::unique_ptr<InputContext> Start()
    {
        // Tests call this again to imitate a restart: the new context shares nothing with an older
        // one except the files on disk.
        auto context = std::make_unique<InputContext>("controls", "controls.cfg");
        context->Load();
        return context;
    }

    // The action's bindings, or {"<none>"} when it has no entry.
    static Names Bindings(const InputContext& context, const std::string& action)
    {
        Names out;
        return context.GetBindings(action, out) ? out : Names{"<none>"};
    }
};

TEST_F(InputContextTest, ReadsActionLinesAndSkipsCommentsVersionAndBrokenLines)
{
    const auto context = Start();
    // An action without inputs still has an entry, whereas comments, the version and lines with
    // two equals signs make none. The dummy actions are present after a load although the saved
    // presets hold no line for them. Action names are case sensitive, so "Fire" is not found.
    const struct
    {
        const char* action;
        Names inputs;
    } cases[] = {
        {"menu_accept", {"Key.Return", "Gamepad.A"}},
        {"fire", {"Key.Space", "Gamepad.A"}},
        {"empty_action", {}},
        {"pad_only", {"Gamepad.B"}},
        {"dummy_camera_pan", {"Dummy.MousePan"}},
        {"dummy_left_click", {"Dummy.MouseLeftClick"}},
        {"dummy_drag", {"Dummy.MouseDrag"}},
        {"#jump", {"<none>"}},
        {"broken", {"<none>"}},
        {"version", {"<none>"}},
        {"Fire", {"<none>"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Bindings(*context, c.action), c.inputs) << c.action;

    Names actions;
    EXPECT_TRUE(context->GetActionsForInput(InputKeyFromName("Gamepad.A"), actions));
    // Both actions share the button and come in the order of their lines, not alphabetically.
    EXPECT_EQ(actions, (Names{"menu_accept", "fire"}));
    // Key.J occurs only in the commented-out "#jump" line, so nothing is bound to it.
    EXPECT_FALSE(context->GetActionsForInput(InputKeyFromName("Key.J"), actions));
}

TEST_F(InputContextTest, ReadsAxisCurvesWithTheSticksSharingTheirXCurve)
{
    const auto context = Start();
    const struct
    {
        AxisEnum axis;
        bool present;
        float deadZone;
        float exponent;
    } cases[] = {
        // The later LeftY line overwrites the LeftX curve.
        {kAxisGamepadAnalogueLeftX, true, 0.2f, 1.0f},
        {kAxisGamepadAnalogueLeftY, true, 0.2f, 1.0f},
        {kAxisGamepadAnalogueRightX, false, 0.0f, 0.0f}, // a part that is not a number
        {kAxisGamepadAnalogueRightY, false, 0.0f, 0.0f},
        {kAxisGamepadTriggerLeft, false, 0.0f, 0.0f}, // one part only
        {kAxisMouseX, false, 0.0f, 0.0f},
    };
    for (const auto& c : cases) {
        // The start values of -1 differ from every expected number, so a call that reports success
        // without filling the curve would be noticed.
        AxisSensitivity curve{-1.0f, -1.0f};
        EXPECT_EQ(context->GetSensitivity(c.axis, curve), c.present) << c.axis;
        if (c.present) {
            EXPECT_FLOAT_EQ(curve.deadZone, c.deadZone) << c.axis;
            EXPECT_FLOAT_EQ(curve.exponent, c.exponent) << c.axis;
        }
    }
}

TEST_F(InputContextTest, BindingChangesKeepDuplicatesIgnoreUnknownInputsAndMarkTheContextDirty)
{
    // Nothing is loaded here, so the context starts without bindings and with a clean flag.
    InputContext context("controls", "controls.cfg");
    EXPECT_FALSE(context.TakeDirty());
    // An input name that cannot be resolved is dropped before anything changes: no dirty flag and
    // not even an empty entry for the action.
    context.AddBinding("jump", "Key.Bogus");
    EXPECT_FALSE(context.TakeDirty());
    EXPECT_EQ(Bindings(context, "jump"), Names{"<none>"});

    context.AddBinding("jump", "key.j");
    context.AddBinding("jump", "Key.J");
    context.AddBinding("jump", "Key.J");
    EXPECT_TRUE(context.TakeDirty());
    EXPECT_FALSE(context.TakeDirty()) << "taking the flag clears it";
    EXPECT_EQ(Bindings(context, "jump"), (Names{"key.j", "Key.J", "Key.J"})) << "names are kept as written";

    // One call removes one binding, so of the two equal "Key.J" entries one stays.
    context.RemoveBinding("jump", "Key.J");
    EXPECT_TRUE(context.TakeDirty());
    EXPECT_EQ(Bindings(context, "jump"), (Names{"key.j", "Key.J"}));
    Names actions;
    ASSERT_TRUE(context.GetActionsForInput(InputKeyFromName("Key.J"), actions));
    // "key.j" and "Key.J" resolve to the same code, and the action is listed once for each
    // binding.
    EXPECT_EQ(actions, (Names{"jump", "jump"}));

    context.RemoveBinding("menu_accept", "Key.K");
    EXPECT_FALSE(context.TakeDirty()) << "nothing to remove";
    EXPECT_EQ(Bindings(context, "menu_accept"), Names{}) << "the action's entry is made on the way";

    Names out{"existing"};
    context.GetBindings("jump", out);
    EXPECT_EQ(out, (Names{"key.j", "Key.J", "existing"})) << "bindings go in front of what the list held";
}

TEST_F(InputContextTest, SaveWithoutALoadedFileFails)
{
    InputContext context("controls", "controls.cfg");
    context.AddBinding("fire", "Key.Space");
    // The binding was accepted, but without a Load there are no lines to write it into, so saving
    // fails and leaves no file behind.
    EXPECT_FALSE(context.Save(true));
    EXPECT_FALSE(std::filesystem::exists(m_temp / "user/controls.cfg"));
}

TEST_F(InputContextTest, SavingUnchangedBindingsKeepsThePresetsLayout)
{
    const auto context = Start();
    // Saving goes through the parsed bindings and curves, so this also shows that writing them
    // back restores the same text for lines whose values did not change.
    ASSERT_TRUE(context->Save(true));
    EXPECT_EQ(m_temp.Read("user/controls.cfg"), kSavedPresets)
        << "the curve read from the LeftY line is written under the LeftX key; gesture bindings are not "
           "saved";
}

TEST_F(InputContextTest, RemappedAndAddedBindingsSurviveARestart)
{
    {
        // The inner scope destroys the first context before the restart, so the bindings checked
        // later can only come from the file.
        const auto context = Start();
        context->RemoveBinding("fire", "Key.Space");
        // New bindings go to the end of the list. After Key.Space is removed, the line reads
        // "Gamepad.A, Key.F" and not the other way round.
        context->AddBinding("fire", "Key.F");
        context->AddBinding("zoom", "Key.Z");
        context->AddBinding("fire", "Key.Bogus");
        ASSERT_TRUE(context->Save(true));
    }
    std::string expected = kSavedPresets;
    // 27 is the length of the searched text, so the replacement swaps exactly this line's content
    // and leaves its line end.
    expected.replace(expected.find("fire = Key.Space, Gamepad.A"), 27, "fire = Gamepad.A, Key.F");
    // zoom has no preset line, so it is added after the last one. That last line is empty, which
    // leaves a blank line before zoom in the file.
    expected += "\r\nzoom = Key.Z";
    EXPECT_EQ(m_temp.Read("user/controls.cfg"), expected);

    const auto restarted = Start();
    EXPECT_EQ(Bindings(*restarted, "fire"), (Names{"Gamepad.A", "Key.F"}));
    EXPECT_EQ(Bindings(*restarted, "zoom"), Names{"Key.Z"});
    EXPECT_EQ(Bindings(*restarted, "menu_accept"), (Names{"Key.Return", "Gamepad.A"}));
    EXPECT_EQ(Bindings(*restarted, "dummy_drag"), Names{"Dummy.MouseDrag"}) << "gesture bindings not doubled";
    ASSERT_TRUE(restarted->Save(true));
    EXPECT_EQ(m_temp.Read("user/controls.cfg"), expected) << "a second round trip changes nothing";
}

TEST_F(InputContextTest, AnActionOnSeveralLinesKeepsEveryBindingAndItsRemapAcrossRestarts)
{
    // menu_accept has a line in each of two presets, and two in the second.
    m_temp.Write("Bundle/Config/default_controls_z.cfg",
                 "menu_accept = Mouse.Left\nmenu_accept = Key.Escape\n");
    FileHandler::Init(m_temp / "Bundle", m_temp / "user");
    {
        // Bindings from all the lines of one action are joined in the order in which the lines are
        // read.
        const auto context = Start();
        ASSERT_EQ(Bindings(*context, "menu_accept"),
                  (Names{"Key.Return", "Gamepad.A", "Mouse.Left", "Key.Escape"}));
        context->RemoveBinding("menu_accept", "Mouse.Left");
        context->AddBinding("menu_accept", "Key.M");
        ASSERT_TRUE(context->Save(true));
    }
    const std::string saved = m_temp.Read("user/controls.cfg");
    // The first pass would show a binding that was lost or doubled by loading the presets and the
    // user file together. The second shows that saving the reloaded state does not add to the file
    // either.
    for (int restart = 0; restart < 2; ++restart) {
        SCOPED_TRACE(restart);
        const auto context = Start();
        EXPECT_EQ(Bindings(*context, "menu_accept"),
                  (Names{"Key.Return", "Gamepad.A", "Key.Escape", "Key.M"}));
        ASSERT_TRUE(context->Save(true));
        EXPECT_EQ(m_temp.Read("user/controls.cfg"), saved);
    }
}

TEST_F(InputContextTest, TheSavedFileOnlyCarriesValuesOverThePresets)
{
    // Each line tests one rule: the older version and the comment must not reach the result, an
    // empty value clears a preset's bindings, a line without an equals sign is skipped, and an
    // unknown action is added.
    m_temp.Write("user/controls.cfg", "version = 1\r\n"
                                      "# old comment = x\r\n"
                                      "fire = Key.X\r\n"
                                      "menu_accept =\r\n"
                                      "not a key line\r\n"
                                      "extra = Mouse.Right");
    const auto context = Start();
    // The user's value replaces the preset's list and is not merged with it, so Gamepad.A is gone.
    EXPECT_EQ(Bindings(*context, "fire"), Names{"Key.X"});
    EXPECT_EQ(Bindings(*context, "menu_accept"), Names{});
    EXPECT_EQ(Bindings(*context, "extra"), Names{"Mouse.Right"});
    EXPECT_EQ(Bindings(*context, "pad_only"), Names{"Gamepad.B"}) << "preset lines the user file lacks stay";

    ASSERT_TRUE(context->Save(false));
    const std::string saved = m_temp.Read("user/controls.cfg");
    std::string expected = kSavedPresets;
    // The lengths 35 and 27 cover the old lines up to their line ends, so both actions keep their
    // places among the presets.
    expected.replace(expected.find("menu_accept = Key.Return, Gamepad.A"), 35, "menu_accept = ");
    expected.replace(expected.find("fire = Key.Space, Gamepad.A"), 27, "fire = Key.X");
    expected += "\r\nextra = Mouse.Right";
    EXPECT_EQ(saved, expected) << "the presets keep their version; comments and other lines are not carried";
}

TEST_F(InputContextTest, ResetRestoresThePresetsAndTheGestureBindings)
{
    m_temp.Write("user/controls.cfg", "fire = Key.X\r\n");
    const auto context = Start();
    context->AddBinding("zoom", "Key.Z");
    // AddBinding has set the flag. It is taken here so that the check after the reset can only see
    // the reset's own change.
    context->TakeDirty();

    context->ResetToDefaults();
    EXPECT_TRUE(context->TakeDirty());
    EXPECT_EQ(Bindings(*context, "fire"), (Names{"Key.Space", "Gamepad.A"})) << "the user file is not read";
    EXPECT_EQ(Bindings(*context, "zoom"), Names{"<none>"});
    EXPECT_EQ(Bindings(*context, "dummy_camera_pan"), Names{"Dummy.MousePan"});
    EXPECT_EQ(Bindings(*context, "dummy_left_click"), Names{"Dummy.MouseLeftClick"});
    EXPECT_EQ(Bindings(*context, "dummy_drag"), Names{"Dummy.MouseDrag"});
    ASSERT_TRUE(context->Save(true));
    // The file written before the reset held Key.X; the save replaces it with the plain presets.
    EXPECT_EQ(m_temp.Read("user/controls.cfg"), kSavedPresets);
}

TEST_F(InputContextTest, ResetHoldsAfterARestart)
{
    m_temp.Write("user/controls.cfg", "fire = Key.X\r\n");
    // The test never calls Save, yet the next start must not see Key.X again. The reset therefore
    // has to reach the disk by the time this temporary context is gone, at the end of the
    // statement.
    Start()->ResetToDefaults();
    EXPECT_EQ(Bindings(*Start(), "fire"), (Names{"Key.Space", "Gamepad.A"}));
}

} // namespace
} // namespace vek
