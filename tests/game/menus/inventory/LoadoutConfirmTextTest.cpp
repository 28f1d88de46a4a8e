/*
 * Checks the question asked before a mission starts, with a note on the first gap in the loadout
 * when there is one. Each case goes through both steps: DescribeLoadoutGap turns the gap and its
 * crew id into text, and ComposeLoadoutConfirmMessage puts that after the question. The expected
 * texts are the English ones, so definitions, settings and the language have to be loaded first.
 */
#include "game/menus/inventory/LoadoutConfirmText.h"

#include "engine/foundation/definitions/DefinitionTableBase.h"
#include "engine/foundation/files/FileHandler.h"
#include "engine/foundation/settings/LocalizationHandler.h"
#include "engine/foundation/settings/SettingsHandler.h"
#include "engine/runtime/system/MainThread.h"
#include "game/session/campaign/ItemCollection.h"

#include <gtest/gtest.h>

namespace vek {
namespace {

class LoadoutConfirmTextTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        FileHandler::Init(VEK_BUNDLE_DIR, "");
        LoadFrontEndDefinitions();
        LoadInGameDefinitions();
    }
    void SetUp() override
    {
        RecordMainThreadAndCpuCount();
        // The fallback language is registered before the localization handler is created and
        // loaded; TearDown destroys the two in reverse order.
        SettingsHandler::Create().Register("Language.Fallback", "", Variant("en"),
                                           SettingsHandler::kPermanent, SettingsHandler::kInternal);
        LocalizationHandler::Create().Load("Language");
        ASSERT_TRUE(LocalizationHandler::Instance()->LoadLanguage("en"));
    }
    void TearDown() override
    {
        LocalizationHandler::Destroy();
        SettingsHandler::Destroy();
    }
};

TEST_F(LoadoutConfirmTextTest, TheGapIsNamedAfterTheQuestion)
{
    ItemCollection items;
    // The gaps below refer to these ids. Crew member 1 has a persona, which gives the display name
    // Ava; crew member 2 has none, so its raw name appears in the text.
    items.Crew.Entries = {{1, "ava"}, {2, "nobody_known"}};
    struct Case
    {
        const char* name;
        LoadoutGap gap;
        bool separated;
        std::string message;
    };
    // The separated flag puts a line break between question and note. Without a gap it adds
    // nothing, so the complete case ends with the question mark.
    const Case cases[] = {
        {"complete", {}, true, "Start the mission with this crew?"},
        {"an empty place",
         {LoadoutGap::kMissingCrew, 0},
         true,
         "Start the mission with this crew?\nNote: A place in the crew is empty."},
        {"not separated",
         {LoadoutGap::kMissingCrewMax, 0},
         false,
         "Start the mission with this crew?Note: You have fewer crew members than places."},
        {"a weapon, by the persona's name",
         {LoadoutGap::kMissingWeapon, 1},
         true,
         "Start the mission with this crew?\nNote: Ava could carry a free weapon."},
        {"a utility, by the crew name without a persona",
         {LoadoutGap::kMissingUtility, 2},
         true,
         "Start the mission with this crew?\nNote: nobody_known could carry a free utility."},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ComposeLoadoutConfirmMessage(DescribeLoadoutGap(c.gap, items), c.separated), c.message)
            << c.name;
}

} // namespace
} // namespace vek
