#include "game/session/game/SceneWords.h"
#include "engine/runtime/popups/PopupStack.h"
#include "game/session/saves/SaveWriter.h"

#include <gtest/gtest.h>

#include <string>

namespace vek {
namespace {

// Outside the front end and the game: no menu, the popup on screen (the oldest) as one word.
TEST(SceneWords, NameTheShownPopupAsOneWordAndTheSavesOfTheRun)
{
    const std::string saves = " saves=" + std::to_string(SaveWriter::GetWrittenCount());
    EXPECT_EQ(DescribeGameScene(nullptr), "menu=none popup=none" + saves);
    const auto shown = ShowPopupOk("Leave to the main menu?", "text", -1.0f);
    const auto waiting = ShowPopupOk("Later", "text", -1.0f);
    EXPECT_EQ(DescribeGameScene(nullptr), "menu=none popup=Leave_to_the_main_menu?" + saves);
    RemovePopup(shown);
    EXPECT_EQ(DescribeGameScene(nullptr), "menu=none popup=Later" + saves);
    RemovePopup(waiting);
}

} // namespace
} // namespace vek
