/*
 * Drives the capture that rebinds one slot of an action: a request names the slot, the action and
 * the input shown there, a message opens, and the next press rewrites the bindings, is refused or
 * cancels. A clear request acts at once. The device in use is set before each request and decides
 * which inputs are accepted. Results are read from the controls context, the cues and popups, and
 * a count of change events. Later tests send key presses through the input handler to an options
 * row, and save the bindings and load them again from the user's file.
 */
#include "game/menus/options/KeyBindingCapture.h"

#include "engine/foundation/text/StringUtils.h"
#include "engine/runtime/popups/PopupStack.h"
#include "engine/ui/widgets/Label.h"
#include "game/menus/options/OptionsKeyBinding.h"
#include "game/menus/popups/MenuMessage.h"

#include "OptionsFixture.h"

#include <boost/algorithm/string/join.hpp>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace vek {
namespace {

constexpr int32_t kKeyboard = kInputDeviceMouseAndKeyboard;
constexpr int32_t kPad = kInputDeviceGamepadXbox;

// An empty name stands for a press whose code has no name, which the table below expects to cancel
// the capture.
ButtonEnum Code(const char* input)
{
    return input[0] == '\0' ? kButtonNone : InputKeyFromName(input);
}

class KeyBindingCaptureTest : public test::OptionsFixture
{
protected:
    // The base runs first because it creates the system events and starts the controls; connecting
    // afterwards keeps that start out of the count.
    void SetUp() override
    {
        OptionsFixture::SetUp();
        m_changes = 0;
        m_changed =
            SystemEvents::Instance()->GetChannel(SystemEvents::kControlBindingsChanged).Connect([this] {
                ++m_changes;
            });
    }

    // What the player saw or heard last: "popup <title>", "cue <names>", or "" for nothing.
    std::string Outcome() const
    {
        // A popup outranks the cues, so a refusal reads the same whether or not a sound came with
        // it. The cast is unchecked: the popup in front has to be a BasicPopup.
        if (!GetPopupStack().empty())
            return "popup " + std::static_pointer_cast<BasicPopup>(GetPopupStack().front())->GetTitle();
        return m_cues.cues.empty() ? "" : "cue " + boost::algorithm::join(m_cues.cues, " ");
    }

    // The message card's title as shown.
    std::string MessageTitle() const
    {
        const auto card = m_capture.GetMessage()->FindChildByName("message_menu_card");
        return card ? card->FindChild<Label>("label_header")->GetDisplayText() : "<no card>";
    }

    std::filesystem::path UserFile() const { return m_user.Path() / "user/controls.cfg"; }

    // Points at the base fixture's components, which are built before this member and destroyed
    // after it.
    KeyBindingCapture m_capture{&m_options};
    int m_changes = 0;
    // Declared last, so it is destroyed before the counter its callback writes to.
    ConnectionHandle m_changed;
};

// The expected lists show how a rewrite orders its result: the other device's inputs come first in
// their old order, then the used device's first and second slot. {Key.A, Gamepad.A, Key.B, Key.C}
// with Key.X in the first slot gives {Gamepad.A, Key.X, Key.B}; Key.C is dropped because a rewrite
// leaves the device two inputs at most. An input that lands in both slots is kept once. A clear
// takes its input out and leaves the rest where they were, as {Gamepad.A, Key.A, Gamepad.B}
// without Gamepad.B shows.
TEST_F(KeyBindingCaptureTest, ThePressedInputRewritesTheSlotOrIsRefused)
{
    const struct
    {
        const char* name;
        Names before;
        // Which of the action's inputs the two slots stand for; mouse buttons belong to the
        // keyboard here.
        int32_t device;
        int32_t request;
        // The input the row displayed when it asked, empty for an unused slot. It can lag behind
        // the device in use, and a slot that still shows the other kind is refused or left alone.
        const char* shown;
        const char* pressed; // nullptr for a clear, which waits for nothing; "" a code without a name
        // Compared with its order; equal to `before` where nothing may change.
        Names after;
        const char* outcome;
    } cases[] = {
        {"the second slot of a single binding",
         {"Key.A"},
         kKeyboard,
         OptionsKeyBinding::kSetSecond,
         "",
         "Key.B",
         {"Key.A", "Key.B"},
         "cue menu_ok"},
        {"the first slot taking the second's input",
         {"Key.A", "Key.B"},
         kKeyboard,
         OptionsKeyBinding::kSetFirst,
         "Key.A",
         "Key.B",
         {"Key.B"},
         "cue menu_ok"},
        {"a key while the keyboard is in use, pad inputs kept in place",
         {"Gamepad.X", "Key.A", "Key.B"},
         kKeyboard,
         OptionsKeyBinding::kSetSecond,
         "Key.B",
         "Key.C",
         {"Gamepad.X", "Key.A", "Key.C"},
         "cue menu_ok"},
        {"a pad button while the pad is in use",
         {"Key.A", "Gamepad.X"},
         kPad,
         OptionsKeyBinding::kSetSecond,
         "",
         "Gamepad.Y",
         {"Key.A", "Gamepad.X", "Gamepad.Y"},
         "cue menu_ok"},
        {"a mouse button counts as a key",
         {"Key.A"},
         kKeyboard,
         OptionsKeyBinding::kSetSecond,
         "",
         "Mouse.Right",
         {"Key.A", "Mouse.Right"},
         "cue menu_ok"},
        {"three keys collapse to the new one and the first of the others",
         {"Key.A", "Gamepad.A", "Key.B", "Key.C"},
         kKeyboard,
         OptionsKeyBinding::kSetFirst,
         "Key.A",
         "Key.X",
         {"Gamepad.A", "Key.X", "Key.B"},
         "cue menu_ok"},
        {"three keys, the second slot",
         {"Key.A", "Key.B", "Key.C"},
         kKeyboard,
         OptionsKeyBinding::kSetSecond,
         "Key.B",
         "Key.X",
         {"Key.A", "Key.X"},
         "cue menu_ok"},
        {"a pad button while the keyboard is in use",
         {"Key.A"},
         kKeyboard,
         OptionsKeyBinding::kSetFirst,
         "Key.A",
         "Gamepad.A",
         {"Key.A"},
         "popup Wrong kind of input"},
        {"a key while the pad is in use",
         {"Gamepad.A"},
         kPad,
         OptionsKeyBinding::kSetFirst,
         "Gamepad.A",
         "Key.K",
         {"Gamepad.A"},
         "popup Wrong kind of input"},
        {"a key for a slot still showing a pad button",
         {"Gamepad.A"},
         kKeyboard,
         OptionsKeyBinding::kSetFirst,
         "Gamepad.A",
         "Key.K",
         {"Gamepad.A"},
         "popup Wrong kind of input"},
        {"the pointer's own button",
         {"Key.A"},
         kKeyboard,
         OptionsKeyBinding::kSetFirst,
         "Key.A",
         "Mouse.Left",
         {"Key.A"},
         "popup Not this button"},
        {"the shown input again",
         {"Key.A", "Key.B"},
         kKeyboard,
         OptionsKeyBinding::kSetSecond,
         "Key.B",
         "Key.B",
         {"Key.A", "Key.B"},
         ""},
        {"an input of cancel_or_pause",
         {"Key.A"},
         kKeyboard,
         OptionsKeyBinding::kSetFirst,
         "Key.A",
         "Key.Escape",
         {"Key.A"},
         "cue menu_cancel"},
        {"an input of menu_pause",
         {"Key.A"},
         kKeyboard,
         OptionsKeyBinding::kSetFirst,
         "Key.A",
         "Key.P",
         {"Key.A"},
         "cue menu_cancel"},
        {"the pad's pause button",
         {"Gamepad.A"},
         kPad,
         OptionsKeyBinding::kSetFirst,
         "Gamepad.A",
         "Gamepad.Start",
         {"Gamepad.A"},
         "cue menu_cancel"},
        {"a code without a name",
         {"Key.A"},
         kKeyboard,
         OptionsKeyBinding::kSetFirst,
         "Key.A",
         "",
         {"Key.A"},
         "cue menu_cancel"},
        {"clearing the first key",
         {"Key.A", "Gamepad.A", "Key.B"},
         kKeyboard,
         OptionsKeyBinding::kClearFirst,
         "Key.A",
         nullptr,
         {"Gamepad.A", "Key.B"},
         "cue menu_ok"},
        {"clearing the second pad button",
         {"Gamepad.A", "Key.A", "Gamepad.B"},
         kPad,
         OptionsKeyBinding::kClearSecond,
         "Gamepad.B",
         nullptr,
         {"Gamepad.A", "Key.A"},
         "cue menu_ok"},
        {"clearing an empty slot",
         {"Key.A"},
         kKeyboard,
         OptionsKeyBinding::kClearSecond,
         "",
         nullptr,
         {"Key.A"},
         ""},
        {"clearing a slot of the other kind",
         {"Key.A", "Gamepad.A"},
         kKeyboard,
         OptionsKeyBinding::kClearFirst,
         "Gamepad.A",
         nullptr,
         {"Key.A", "Gamepad.A"},
         ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Outcome() reads the popups and the cues, so both are emptied or a case would see the one
        // before.
        ClearPopupStack();
        m_cues.cues.clear();
        // Zeroed ahead of Bind, so the count also shows that editing the context directly raises
        // no event.
        m_changes = 0;
        Bind("test_action", c.before);
        m_capture.SetInputDevice(c.device);
        m_capture.OnKeyBindingRequest(c.request, "test_action", c.shown);
        if (c.pressed != nullptr) {
            ASSERT_NE(m_capture.GetMessage(), nullptr);
            ASSERT_NE(m_capture.GetPendingKeyRequest(), nullptr);
            EXPECT_TRUE(Bindings("test_action") == c.before) << "nothing changes while the capture waits";
            m_capture.OnInputPressed(Code(c.pressed));
            EXPECT_TRUE(m_capture.GetMessage()->IsClosing()) << "every press ends the capture";
        }
        EXPECT_EQ(m_capture.GetPendingKeyRequest(), nullptr);
        EXPECT_EQ(Bindings("test_action"), c.after);
        EXPECT_EQ(Outcome(), c.outcome);
        // One event for a changed list and none for a refusal, a cancel or the same input again.
        const bool rewritten = c.after != c.before;
        EXPECT_EQ(m_changes, rewritten ? 1 : 0) << "bindings-changed events";
    }
    // The last cases change nothing, so the flag has to survive them.
    EXPECT_TRUE(m_capture.HaveControlsChanged());
}

TEST_F(KeyBindingCaptureTest, TheMessageNamesTheDeviceTakesEveryInputWholeAndGoesOnceItHasFinished)
{
    m_capture.SetInputDevice(kPad);
    m_capture.OnKeyBindingRequest(OptionsKeyBinding::kSetFirst, "move_up", "Gamepad.DpadUp");
    EXPECT_EQ(MessageTitle(), "Press a button");
    m_capture.SetInputDevice(kKeyboard);
    m_capture.OnKeyBindingRequest(OptionsKeyBinding::kSetSecond, "move_down", "Key.Down");
    EXPECT_EQ(MessageTitle(), "Press a key") << "a new request replaces the message";
    ASSERT_NE(m_capture.GetPendingKeyRequest(), nullptr);
    EXPECT_EQ(m_capture.GetPendingKeyRequest()->action, "move_down") << "and the request";

    UserInput input = Keys({"menu_accept", "menu_cancel"});
    EXPECT_TRUE(m_capture.HandleMessageInput(input));
    EXPECT_FALSE(input.IsPressed("menu_accept"));
    EXPECT_FALSE(input.IsPressed("menu_cancel")) << "nothing behind the message sees the event";
    UpdateInfo info;
    info.dt = 0.1f;
    // A true result means the message is still there, which the loop below uses as its condition.
    EXPECT_TRUE(m_capture.UpdateMessage(info)) << "still waiting";

    m_capture.OnInputPressed(Code("Key.K"));
    // The shipped bindings are Key.S, Key.Down and Gamepad.DpadDown; Key.K replaces Key.Down and
    // the pad input moves to the front.
    EXPECT_EQ(Bindings("move_down"), (Names{"Gamepad.DpadDown", "Key.S", "Key.K"}));
    int frames = 0;
    // The limit ends the loop after 10 s of 0.1 s steps if the message never closes, and the null
    // check below then fails.
    while (m_capture.UpdateMessage(info) && frames < 100)
        ++frames;
    EXPECT_GT(frames, 0) << "the message plays its outro first";
    EXPECT_EQ(m_capture.GetMessage(), nullptr);
    UserInput later = Keys({"menu_accept"});
    EXPECT_FALSE(m_capture.HandleMessageInput(later));
    EXPECT_TRUE(later.IsPressed("menu_accept"));

    m_capture.OnInputPressed(Code("Key.L"));
    EXPECT_EQ(Bindings("move_down"), (Names{"Gamepad.DpadDown", "Key.S", "Key.K"}))
        << "no capture, no change";
}

// The order inside one handler update matters: a press is reported to the capture before the input
// event reaches the page, so the Return that opens the capture has already gone by.
TEST_F(KeyBindingCaptureTest, TheAcceptPressThatOpensTheCaptureIsNotTakenTheNextPressIs)
{
    m_capture.ListenToInputHandler();
    const auto row = std::make_shared<OptionsKeyBinding>(
        &m_options, "menu_options", "", "move_up",
        [this](int32_t slot, const std::string& action, const std::string& shown) {
            m_capture.OnKeyBindingRequest(slot, action, shown);
        },
        nullptr);
    const auto page = test::MakePage(row);
    page->navigation->FocusFirst();
    // The menu's part of a frame: the message first, else the page.
    const ConnectionHandle frames = m_input.GetInputEvent().Connect([&](UserInput& input) {
        m_capture.SetInputDevice(input.device);
        if (!m_capture.HandleMessageInput(input))
            page->HandleInput(input);
    });
    m_input.GetUserInput().device = kKeyboard;
    // Press and release get an update each, so the key is up again before the next call and counts
    // as a new press.
    const auto frame = [this](const char* key) {
        m_input.InjectPress(Code(key));
        m_input.Update(1.0f / 60.0f);
        m_input.InjectRelease(Code(key));
        m_input.Update(1.0f / 60.0f);
    };

    frame("Key.Return");
    ASSERT_NE(m_capture.GetMessage(), nullptr) << "accept on the first slot opens the capture";
    ASSERT_NE(m_capture.GetPendingKeyRequest(), nullptr);
    EXPECT_EQ(m_capture.GetPendingKeyRequest()->shown, "Key.W");
    EXPECT_EQ(m_capture.GetPendingKeyRequest()->newInput, "") << "its own press was reported before";
    EXPECT_EQ(Bindings("move_up"), (Names{"Key.W", "Key.Up", "Gamepad.DpadUp"}));

    // The message keeps this event from the page, while the capture hears the press from the
    // handler.
    frame("Key.K");
    EXPECT_EQ(m_capture.GetPendingKeyRequest(), nullptr);
    EXPECT_EQ(Bindings("move_up"), (Names{"Gamepad.DpadUp", "Key.K", "Key.Up"}));
    EXPECT_TRUE(row->IsInSlotMode());
}

TEST_F(KeyBindingCaptureTest, ARewriteIsSavedToTheUsersFileOverThePresetsAndReadBackAtTheNextStart)
{
    EXPECT_FALSE(m_capture.SaveControls()) << "nothing changed, nothing written";
    EXPECT_FALSE(std::filesystem::exists(UserFile()));

    m_capture.SetInputDevice(kKeyboard);
    m_capture.OnKeyBindingRequest(OptionsKeyBinding::kSetFirst, "move_up", "Key.W");
    m_capture.OnInputPressed(Code("Key.K"));
    m_capture.SetInputDevice(kPad);
    // The pad has one input on cancel, Gamepad.B, so its second slot is empty and the new input is
    // added behind it.
    m_capture.OnKeyBindingRequest(OptionsKeyBinding::kSetSecond, "cancel", "");
    m_capture.OnInputPressed(Code("Gamepad.X"));
    EXPECT_EQ(m_changes, 2) << "once per rewrite";
    ASSERT_TRUE(m_capture.SaveControls());

    const std::string presets =
        test::ReadFileText(std::filesystem::path(VEK_BUNDLE_DIR) / "Config/default_controls.cfg");
    // The expected file is the preset text with only the two rebound lines replaced, so an edit to
    // another preset line needs no change here.
    std::vector<std::string> expected = SplitString(presets, "\n");
    for (std::string& line : expected) {
        // The space and the equals sign keep longer names out: "cancel =" does not match a line
        // for cancel_or_pause.
        if (line.starts_with("move_up ="))
            line = "move_up = Gamepad.DpadUp, Key.K, Key.Up";
        else if (line.starts_with("cancel ="))
            line = "cancel = Key.Backspace, Key.X, Gamepad.B, Gamepad.X";
    }
    // Split at its own line end, so the comparison is by line and not by line ending.
    std::vector<std::string> saved = SplitString(test::ReadFileText(UserFile()), "\r\n");
    // Closing line breaks are dropped on both sides; how many each text ends with does not matter.
    while (!saved.empty() && saved.back().empty())
        saved.pop_back();
    while (!expected.empty() && expected.back().empty())
        expected.pop_back();
    EXPECT_EQ(saved, expected) << "every other line of the preset as it was";

    // Builds a new context, so the bindings below come from the files and not from memory.
    StartControls();
    EXPECT_EQ(Bindings("move_up"), (Names{"Gamepad.DpadUp", "Key.K", "Key.Up"}));
    EXPECT_EQ(Bindings("cancel"), (Names{"Key.Backspace", "Key.X", "Gamepad.B", "Gamepad.X"}));
    EXPECT_EQ(Bindings("move_down"), (Names{"Key.S", "Key.Down", "Gamepad.DpadDown"}));
}

TEST_F(KeyBindingCaptureTest, AFailedSaveKeepsTheBindingsInMemoryNamesTheFileAndLeavesThePresets)
{
    const std::filesystem::path preset =
        std::filesystem::path(VEK_BUNDLE_DIR) / "Config/default_controls.cfg";
    const std::string before = test::ReadFileText(preset);
    // A folder where the file should go, with something in it, so nothing can replace it.
    m_user.Write("user/controls.cfg/keep", "x");

    m_capture.SetInputDevice(kKeyboard);
    m_capture.OnKeyBindingRequest(OptionsKeyBinding::kSetFirst, "move_up", "Key.W");
    m_capture.OnInputPressed(Code("Key.K"));
    EXPECT_FALSE(m_capture.SaveControls());
    EXPECT_TRUE(m_log.Contains("controls.cfg"));
    EXPECT_EQ(Bindings("move_up"), (Names{"Gamepad.DpadUp", "Key.K", "Key.Up"}));
    EXPECT_EQ(test::ReadFileText(preset), before);
}

TEST_F(KeyBindingCaptureTest, AnEditedFileWithUnknownNamesAndThreeKeysIsShownAndRewritten)
{
    // Two names that no input has, and three keys where a row has two slots.
    m_user.Write("user/controls.cfg",
                 "move_up = Key.Bogus, Key.J, Key.K, Key.L, Gamepad.Nothing, Gamepad.A\r\n");
    StartControls();
    EXPECT_EQ(Bindings("move_up"), (Names{"Key.J", "Key.K", "Key.L", "Gamepad.A"}));
    const auto row =
        std::make_shared<OptionsKeyBinding>(&m_options, "menu_options", "", "move_up", nullptr, nullptr);
    Step(*row, Keys({}));
    EXPECT_EQ(row->GetShownInput(0), "Key.J");
    EXPECT_EQ(row->GetShownInput(1), "Key.K");

    m_capture.SetInputDevice(kKeyboard);
    m_capture.OnKeyBindingRequest(OptionsKeyBinding::kSetSecond, "move_up", row->GetShownInput(1));
    m_capture.OnInputPressed(Code("Key.X"));
    // Another update without input lets the row pick up the rewritten list.
    Step(*row, Keys({}));
    EXPECT_EQ(row->GetShownInput(0), "Key.J");
    EXPECT_EQ(row->GetShownInput(1), "Key.X");
    ASSERT_TRUE(m_capture.SaveControls());
    StartControls();
    // Key.X took the place of Key.K, Key.L is gone because no slot held it, and the pad's input
    // moved to the front.
    EXPECT_EQ(Bindings("move_up"), (Names{"Gamepad.A", "Key.J", "Key.X"}));
}

} // namespace
} // namespace vek
