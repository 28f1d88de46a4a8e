#include "../game/definitions/SampleBundle.h"
#include "../platform/gl/PngImage.h"
#include "../support/Contrast.h"
#include "../support/TempFolder.h"
#include "RunProgram.h"

#include "engine/foundation/files/FileHandler.h"
#include "engine/foundation/settings/SettingsHandler.h"
#include "engine/graphics/textures/RgbaImage.h"
#include "game/session/saves/ProfileList.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace vek {
namespace {

// Half the 1920 x 1080 virtual screen: a virtual point is two pixels.
constexpr int kWidth = 960;
constexpr int kHeight = 540;
constexpr int kPixelsPerUnit = 2;

using Pixel = std::vector<int>;

bool White(const Pixel& p)
{
    return p[0] > 220 && p[1] > 220 && p[2] > 220;
}
// Captions, the logo's plate and the HUD's bars.
bool Dark(const Pixel& p)
{
    return p[0] < 60 && p[1] < 60 && p[2] < 60;
}
// A focused button's face.
bool Orange(const Pixel& p)
{
    return p[0] > 190 && p[1] > 130 && p[1] < 180 && p[2] < 90;
}
// An unfocused button's face, blue-grey.
bool Slate(const Pixel& p)
{
    return p[2] > 160 && p[2] > p[0] + 25 && p[1] > 140;
}

// The sample ship's pale walls and floors.
bool Pale(const Pixel& p)
{
    return p[0] > 180 && p[1] > 180 && p[2] > 180;
}
// A health bar's green.
bool Health(const Pixel& p)
{
    return p[1] > 160 && p[0] < 110 && p[2] < 110;
}
// The summary's lit stars.
bool Gold(const Pixel& p)
{
    return p[0] > 200 && p[1] > 185 && p[1] < 230 && p[2] < 110;
}
// The sample crew's red suits.
bool Crew(const Pixel& p)
{
    return p[0] > 130 && p[1] < 100 && p[2] < 90;
}

struct ShotProbe
{
    const char* shot;
    // Virtual units; the colour must be within a few pixels of the point, since glyphs are thin.
    int x, y;
    const char* colour;
};

const std::map<std::string, std::function<bool(const Pixel&)>> kColours = {
    {"white", White}, {"dark", Dark}, {"orange", Orange}, {"slate", Slate},
    {"pale", Pale},   {"crew", Crew}, {"health", Health}, {"gold", Gold}};

// Fitted to the placeholder art of the sample bundle.
const ShotProbe kProbes[] = {
    // The logo's white around its dark plate, and the plate's white letters.
    {"01-logos.png", 200, 200, "white"},
    {"01-logos.png", 590, 460, "dark"},
    {"01-logos.png", 640, 540, "white"},
    // The main menu's four buttons: start focused, then options, extras, exit.
    {"04-main_menu.png", 1300, 392, "orange"},
    {"04-main_menu.png", 1300, 490, "slate"},
    {"04-main_menu.png", 1300, 588, "slate"},
    {"04-main_menu.png", 1300, 686, "slate"},
    // Slot 1 empty and focused: its caption on the orange face.
    {"05-profiles.png", 1700, 220, "orange"},
    {"05-profiles.png", 1180, 244, "dark"},
    // The second start: slot 1 holds the campaign, with its play time and difficulty.
    {"02-continue_profiles.png", 1700, 220, "orange"},
    {"02-continue_profiles.png", 1180, 334, "dark"},
    {"02-continue_profiles.png", 1676, 334, "dark"},
    // The crew's ship after the opening: the camera on the leader, who stands on the ship's floor.
    {"10-crew_ship.png", 960, 520, "crew"},
    {"10-crew_ship.png", 1300, 600, "pale"},
    {"10-crew_ship.png", 1200, 800, "dark"},
    // The space map the console opened: the ship's marker on the home dock in the middle, the node's white
    // ring round it; after the tap, the camera on the wreck's node with the ship's marker on it.
    {"11-space_map.png", 960, 540, "pale"},
    {"11-space_map.png", 960, 504, "white"},
    {"12-wreck_node.png", 956, 536, "pale"},
    // The accepted mission: the wreck docked at the crew's ship, its dock ring and its dark, unseen inside.
    {"13-wreck_docked.png", 1120, 380, "orange"},
    {"13-wreck_docked.png", 1400, 520, "dark"},
    // The battle on the wreck: the camera on the crew member whose turn it is, its health bar under it.
    {"14-battle.png", 960, 660, "health"},
    // The wreck's door opened from the crew's ship: the airlock behind it out of the dark.
    {"14-battle.png", 1300, 510, "dark"},
    {"15-door_open.png", 1300, 510, "pale"},
    // The victory's banner; the summary lights its objectives' stars, the total's and the location's.
    {"18-victory.png", 880, 94, "white"},
    {"19-summary.png", 1394, 164, "gold"},
    {"19-summary.png", 1394, 424, "gold"},
    {"19-summary.png", 904, 704, "gold"},
    // Won and back aboard the crew's ship, the leader on its floor; its console's map with the ship's
    // marker on the wreck's node.
    {"21-crew_ship_again.png", 960, 520, "crew"},
    {"21-crew_ship_again.png", 1300, 600, "pale"},
    {"22-space_map_again.png", 956, 536, "pale"},
    // The second start loads the campaign aboard the crew's ship, with the HUD's top bar, and its map shows
    // the ship on the same node.
    {"03-continue_crew_ship.png", 960, 50, "dark"},
    {"03-continue_crew_ship.png", 960, 520, "crew"},
    {"04-continue_space_map.png", 956, 536, "pale"},
    // The pause menu upright, its first button focused at the top; then the main menu again, upright after
    // it, start focused above the others.
    {"23-pause.png", 1590, 402, "orange"},
    {"23-pause.png", 1590, 696, "slate"},
    {"25-main_menu_again.png", 1300, 392, "orange"},
    {"25-main_menu_again.png", 1300, 686, "slate"},
};

// Text boxes of the road, in virtual units: each holds a plain face and its caption.
struct TextBox
{
    const char* shot;
    iRect box;
};

const TextBox kTexts[] = {
    {"01-logos.png", {590, 460, 740, 170}},      {"04-main_menu.png", {1240, 360, 400, 60}},
    {"04-main_menu.png", {1240, 460, 400, 60}},  {"04-main_menu.png", {1240, 556, 400, 60}},
    {"04-main_menu.png", {1240, 654, 400, 60}},  {"05-profiles.png", {1140, 210, 600, 70}},
    {"07-difficulty.png", {700, 540, 500, 70}},  {"02-continue_profiles.png", {1140, 310, 620, 50}},
    {"12-wreck_node.png", {1080, 664, 280, 44}}, {"17-scout_down.png", {996, 388, 196, 40}},
    {"19-summary.png", {760, 60, 400, 50}},      {"18-victory.png", {580, 70, 760, 60}},
    {"18-victory.png", {580, 140, 760, 60}},     {"20-experience.png", {820, 40, 280, 50}},
};

bool Near(const test::PngImage& image, int x, int y, const std::function<bool(const Pixel&)>& colour)
{
    constexpr int kReach = 6;
    for (int dy = -kReach; dy <= kReach; ++dy)
        for (int dx = -kReach; dx <= kReach; ++dx) {
            const int px = x + dx, py = y + dy;
            if (px >= 0 && py >= 0 && px < kWidth && py < kHeight && colour(image.At(px, py)))
                return true;
        }
    return false;
}

RgbaImage ToRgba(const test::PngImage& png)
{
    RgbaImage image;
    image.size = iVector2(int32_t(png.width), int32_t(png.height));
    image.pixels = png.rgba;
    return image;
}

std::string ReadText(const std::filesystem::path& path)
{
    std::ifstream file(path);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// One script run on the shared data folder; its wall time goes to the test's output.
int PlayScript(const std::string& name, std::vector<std::string> arguments, const test::TempFolder& home,
               const std::filesystem::path& shots)
{
    std::vector<std::string> environment = test::OffscreenEnvironment(home.Path().string());
    const std::string errors = (home.Path() / (name + ".errors")).string();
    arguments.insert(arguments.end(), {"--shots", shots.string(), "--window", "960x540"});
    const auto start = std::chrono::steady_clock::now();
    const int code =
        test::RunProgram(arguments, &environment, errors, (home.Path() / (name + ".log")).string());
    const std::chrono::duration<double> seconds = std::chrono::steady_clock::now() - start;
    std::cout << name << ": exit " << code << " after " << seconds.count() << " s\n";
    EXPECT_EQ(code, 0) << name << ": " << ReadText(errors);
    return code;
}

// Slot 1's header as the profile menu reads it from the data folder the runs share.
PersistentHeader ReadFirstSlotHeader(const test::TempFolder& home)
{
    test::LoadSampleDefinitions();
    FileHandler::Init(VEK_BUNDLE_DIR, (home.Path() / "data" / "hullbreaker").string());
    SettingsHandler& settings = SettingsHandler::Create();
    settings.LoadDefinitions("Definitions/settings_game.xml");
    settings.Set("Session.CurrentProfile", Variant(int32_t(0)));
    ProfileList profiles;
    profiles.Refresh();
    const ProfileSlot slot = profiles.GetSlot(0);
    SettingsHandler::Destroy();
    EXPECT_TRUE(slot.IsReadable());
    return slot.header;
}

TEST(Playthrough, PlaysTheRoadThenLoadsTheCampaignOnTheSameData)
{
    const std::filesystem::path shots = std::filesystem::path(VEK_ARTEFACT_DIR) / "playthrough";
    std::filesystem::remove_all(shots);
    std::filesystem::create_directories(shots);
    test::TempFolder home;
    ASSERT_EQ(PlayScript("playthrough", {"--demo"}, home, shots), 0);
    // The road saves the campaign aboard the crew's ship, as the mission it accepted begins and back aboard
    // once it is won.
    const PersistentHeader header = ReadFirstSlotHeader(home);
    EXPECT_FALSE(header.NewCampaignPending);
    EXPECT_EQ(header.Difficulty, "Regular");
    EXPECT_GT(header.CampaignPlayTime, 0.0);
    EXPECT_GE(header.RoundsPlayed, 1);
    EXPECT_GE(header.Reputation, 1) << "the won mission's reputation";
    ASSERT_EQ(
        PlayScript("continue", {"--script", std::string(VEK_BUNDLE_DIR) + "/Demo/continue.txt"}, home, shots),
        0);

    for (const ShotProbe& probe : kProbes) {
        const test::PngImage image = test::PngImage::Read((shots / probe.shot).string());
        ASSERT_EQ(image.width, uint32_t(kWidth)) << probe.shot;
        ASSERT_EQ(image.height, uint32_t(kHeight)) << probe.shot;
        EXPECT_TRUE(
            Near(image, probe.x / kPixelsPerUnit, probe.y / kPixelsPerUnit, kColours.at(probe.colour)))
            << probe.shot << " at " << probe.x << "," << probe.y << " is not " << probe.colour;
    }
    for (const TextBox& text : kTexts) {
        const RgbaImage image = ToRgba(test::PngImage::Read((shots / text.shot).string()));
        const iRect box(text.box.x / kPixelsPerUnit, text.box.y / kPixelsPerUnit,
                        text.box.width / kPixelsPerUnit, text.box.height / kPixelsPerUnit);
        const test::TextContrast contrast = test::MeasureTextContrast(image, box);
        EXPECT_GE(contrast.ratio, 4.5) << text.shot << ": " << contrast;
        EXPECT_GT(contrast.textPixels, 20) << text.shot << ": no caption in the box";
    }
}

TEST(ScriptRun, AStepThatTimesOutEndsTheRunWithItsLineAndAFailedShot)
{
    test::TempFolder home;
    const auto script = home.Path() / "stuck.txt";
    std::ofstream(script) << "shot first\n# never\nuntil state=nowhere within 0.5\n";
    std::vector<std::string> environment = test::OffscreenEnvironment(home.Path().string());
    const std::string errors = (home.Path() / "errors").string();
    EXPECT_EQ(test::RunProgram(
                  {"--script", script.string(), "--shots", home.Path().string(), "--window", "320x180"},
                  &environment, errors),
              1);
    EXPECT_NE(ReadText(errors).find(script.string() +
                                    ":3: the scene state=nowhere did not come within 0.5 s; "
                                    "scene: state="),
              std::string::npos)
        << ReadText(errors);
    EXPECT_TRUE(std::filesystem::exists(home.Path() / "01-first.png"));
    EXPECT_EQ(test::PngImage::Read((home.Path() / "02-failed.png").string()).width, 320u);
}

TEST(ScriptRun, AScriptLineThatDoesNotParseStopsBeforeTheFirstFrame)
{
    test::TempFolder home;
    const auto script = home.Path() / "broken.txt";
    std::ofstream(script) << "wait 1\nshot\n";
    std::vector<std::string> environment = test::OffscreenEnvironment(home.Path().string());
    const std::string errors = (home.Path() / "errors").string();
    EXPECT_EQ(test::RunProgram({"--script", script.string(), "--shots", home.Path().string()}, &environment,
                               errors),
              2);
    EXPECT_EQ(ReadText(errors), "hullbreaker: " + script.string() + ":2: shot takes 1 value, not 0\n");
}

} // namespace
} // namespace vek
