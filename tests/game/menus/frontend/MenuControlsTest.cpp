#include "engine/foundation/files/FileHandler.h"
#include "engine/runtime/input/InputContext.h"

#include "../../../support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace vek {
namespace {

namespace fs = std::filesystem;

// The actions the game reads: the names the widget toolkit, the front end, the HUD, the battle and the map
// ask the frame's input for, those their indicator entries are built on, and the actions the HUD's main
// entries name, as their sources spell them. Found there, so a reader of a new action needs no list here to
// be checked.
std::set<std::string> ActionsTheGameReads()
{
    const fs::path source = fs::path(VEK_SOURCE_DIR) / "src";
    std::vector<fs::path> files = {source / "engine/runtime/input/PointerState.cpp"};
    for (const char* folder : {"engine/ui", "game"})
        for (const auto& entry : fs::recursive_directory_iterator(source / folder))
            if (entry.path().extension() == ".cpp" || entry.path().extension() == ".h")
                files.push_back(entry.path());
    const std::regex read(
        R"rx((?:\b(?:Is|Consume)(?:Pressed|Down|Repeat|Released)|\bIsFromTouch|\bGetValue)\(\s*"(\w+)")rx"
        R"rx(|\bIndicatorBarEntry\s+\w+\(\s*"(\w+)")rx"
        R"rx(|\bSetMainEntry\(\w+,\s*"\w+",\s*"(\w+)")rx");
    std::set<std::string> actions;
    for (const fs::path& file : files) {
        std::stringstream text;
        text << std::ifstream(file).rdbuf();
        const std::string code = text.str();
        for (std::sregex_iterator it(code.begin(), code.end(), read); it != std::sregex_iterator(); ++it)
            for (size_t group = 1; group < it->size(); ++group)
                if ((*it)[group].matched)
                    actions.insert((*it)[group].str());
    }
    return actions;
}

bool AnyStartsWith(const std::vector<std::string>& inputs, const std::string& prefix)
{
    return std::any_of(inputs.begin(), inputs.end(),
                       [&prefix](const std::string& input) { return input.starts_with(prefix); });
}

TEST(ShippedControls, EveryActionTheGameReadsIsBoundOnKeysAndPad)
{
    test::TempFolder user;
    FileHandler::Init(VEK_BUNDLE_DIR, user.Path().string());
    InputContext controls("controls", "controls.cfg");
    controls.Load();

    const std::set<std::string> actions = ActionsTheGameReads();
    for (const char* known :
         {"menu_accept", "menu_cancel", "menu_up", "mouse_left", "end_turn", "next_action"})
        ASSERT_EQ(actions.count(known), 1u) << known << ": the search of the sources misses it";

    const InputContext::ActionInputMap& bound = controls.GetActionInputs();
    for (const std::string& action : actions) {
        SCOPED_TRACE(action);
        const auto found = bound.find(action);
        ASSERT_TRUE(found != bound.end() && !found->second.empty()) << "no binding in default_controls.cfg";
        // The pointer's buttons are the mouse's alone.
        if (action.starts_with("mouse_"))
            continue;
        EXPECT_TRUE(AnyStartsWith(found->second, "Key.")) << "no key";
        EXPECT_TRUE(AnyStartsWith(found->second, "Gamepad.")) << "nothing on a gamepad";
    }
    // The focus moves on the keys, the d-pad and the stick alike.
    for (const char* direction : {"menu_up", "menu_down", "menu_left", "menu_right"}) {
        SCOPED_TRACE(direction);
        ASSERT_EQ(bound.count(direction), 1u);
        const std::vector<std::string>& inputs = bound.at(direction);
        EXPECT_TRUE(AnyStartsWith(inputs, "Key."));
        EXPECT_TRUE(AnyStartsWith(inputs, "Gamepad.Dpad"));
        EXPECT_TRUE(AnyStartsWith(inputs, "Gamepad.LeftStick"));
    }
}

} // namespace
} // namespace vek
