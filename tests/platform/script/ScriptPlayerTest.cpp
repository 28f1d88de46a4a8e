/*
 * Plays short scripts frame by frame and checks what reaches the input and which pictures are
 * asked for. Playback owns the player and stands in for the scene and the controls through two
 * callbacks; its Run collects one text of injections a frame and the shots with their frame index.
 * A test may change the scene between two calls of Run, and the frame count carries on, so the
 * indexes span the whole playback. The failure text and the finished flag are read from the player
 * afterwards.
 */
#include "platform/script/ScriptPlayer.h"

#include "../RecordingInjector.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vek {
namespace {

// A quarter of a second is exact in binary, so two frames add up to exactly 0.5 and the limits in
// the scripts fall on known frames.
constexpr float kDt = 0.25f;

// Plays the script against a scene that reads `scene`; each frame's injections and picture, one a frame.
struct Playback
{
    // Read through the callback when the player asks, so assigning a new value takes effect in the
    // frames that follow.
    std::string scene = "state=logos";
    std::vector<std::string> frames;
    std::vector<std::string> shots;
    ScriptPlayer player;

    // The callback holds this object's address, so a Playback must stay where it was made. The
    // action "confirm" has two bindings, to show which one is pressed; other actions have none.
    explicit Playback(const std::string& text)
        : player(ParseInputScript(text, "s.txt"), "s.txt",
                 {[this] { return scene; },
                  [](const std::string& action) {
                      return action == "confirm" ? std::vector<std::string>{"Key.Return", "Gamepad.A"}
                                                 : std::vector<std::string>{};
                  }})
    {
    }

    void Run(int count)
    {
        test::RecordingInjector input;
        for (int i = 0; i < count; ++i) {
            player.InjectFrame(input, kDt);
            // The picture is taken after the injection and before the frame is stored, so
            // frames.size() is the index of the current frame, counted from 0. An empty name means
            // no picture in this frame.
            if (const std::string shot = player.TakeShot(); !shot.empty())
                shots.push_back(std::to_string(frames.size()) + ":" + shot);
            frames.push_back(input.Take());
        }
    }
};

std::string Code(const char* name)
{
    return std::to_string(InputKeyFromName(name));
}

TEST(ScriptPlayer, PressesAKeyForOneFrameThenReleasesIt)
{
    Playback playback("key Key.A\nhold Key.B 0.5\nquit");
    playback.Run(5);
    const std::string a = Code("Key.A"), b = Code("Key.B");
    // The key is released in frame 1, where the hold already begins. The hold covers two frames of
    // 0.25 s, frames 1 and 2, is released in frame 3, and leaves frame 4 with no input.
    EXPECT_EQ(playback.frames, (std::vector<std::string>{"press " + a + ", down " + a,
                                                         "release " + a + ", press " + b + ", down " + b,
                                                         "down " + b, "release " + b, ""}));
    EXPECT_TRUE(playback.player.IsFinished());
    EXPECT_TRUE(playback.player.GetFailure().empty());
}

TEST(ScriptPlayer, ClicksWhereItPointsAndPressesAnActionsFirstBinding)
{
    Playback playback("point 10 20\nclick 30 40\naction confirm");
    playback.Run(4);
    const std::string mouse = Code("Mouse.Left"), enter = Code("Key.Return");
    ASSERT_EQ(playback.frames.size(), 4u);
    // Point and click share frame 0, because pointing takes no frame of its own. The click moves
    // the mouse to its own place before it presses the button.
    EXPECT_EQ(playback.frames[0],
              "axis " + std::to_string(kAxisMouseX) + " 10, axis " + std::to_string(kAxisMouseY) +
                  " 20, axis " + std::to_string(kAxisMouseX) + " 30, axis " + std::to_string(kAxisMouseY) +
                  " 40, press " + mouse + ", down " + mouse);
    EXPECT_EQ(playback.frames[1], "release " + mouse + ", press " + enter + ", down " + enter);
    EXPECT_EQ(playback.frames[2], "release " + enter);
    EXPECT_TRUE(playback.player.IsFinished());
}

TEST(ScriptPlayer, WaitsForTheSceneAndNumbersItsShots)
{
    Playback playback("shot first\nuntil state=menus menu=ui_main\nwait 0.5\nshot second\nshot third\nquit");
    playback.Run(2);
    playback.scene = "state=menus loading=0 menu=ui_main";
    // The awaited words need not be neighbours: "loading=0" stands between them in the scene and
    // does not matter.
    playback.Run(5);
    // Two frames for the scene, two more for the time; one picture a frame.
    EXPECT_EQ(playback.shots,
              (std::vector<std::string>{"0:01-first.png", "4:02-second.png", "5:03-third.png"}));
    EXPECT_TRUE(playback.player.IsFinished());
}

// The limit itself still counts as in time.
TEST(ScriptPlayer, AnUntilThatTimesOutFailsWithItsLineTheSceneAndAFailedShot)
{
    Playback playback("shot start\n\nuntil state=ingame within 0.5\nquit");
    playback.Run(5);
    // The message gives the line in the script, which counts the blank line, then the awaited
    // words, the limit and the scene as it was at the failure.
    EXPECT_EQ(playback.player.GetFailure(),
              "s.txt:3: the scene state=ingame did not come within 0.5 s; scene: state=logos");
    // The failed shot takes the next number after the script's own shots, and the rest of the
    // script is given up.
    EXPECT_EQ(playback.shots, (std::vector<std::string>{"0:01-start.png", "4:02-failed.png"}));
    EXPECT_TRUE(playback.player.IsFinished());
}

TEST(ScriptPlayer, AnActionWithoutAButtonBindingFails)
{
    Playback playback("action nothing");
    playback.Run(1);
    EXPECT_EQ(playback.player.GetFailure(),
              "s.txt:1: the action nothing has no binding in the controls; scene: state=logos");
    // The frame is still there but empty: the failure comes before anything is pressed.
    EXPECT_EQ(playback.frames, (std::vector<std::string>{""}));
}

} // namespace
} // namespace vek
