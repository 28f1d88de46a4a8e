/*
 * Passes a recording registrar to RegisterGameTypes and compares the names it received, in order,
 * with a fixed list. The registrar only notes what it is given and starts nothing, so the order
 * can be checked without building a state, a widget or an asset.
 */
#include "game/session/game/GameStartupHooks.h"

#include "engine/ui/menus/MenuItem.h"
#include "game/session/game/GameTypeRegistrar.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace vek {
namespace {

// Keeps the order of everything registered, and the widget creators by type name.
class RecordingRegistrar : public GameTypeRegistrar
{
public:
    // The factory is ignored; the id alone identifies the state in the list.
    void AddState(int32_t id, System::StateFactory) override
    {
        order.push_back("state " + std::to_string(id));
    }
    void AddWidgetType(const std::string& typeName, MenuItemFactory::Creator creator) override
    {
        // The list keeps a type registered twice as two entries, while the map keeps only the last
        // creator.
        order.push_back("widget " + typeName);
        widgets[typeName] = creator;
    }
    void AddAssetType(std::type_index, const char* typeName, AssetTypeRegistry::Factory) override
    {
        order.push_back(std::string("asset ") + typeName);
    }
    // The step function is not called, so the global registrations and the screen set-up behind
    // these names do not happen in the test.
    void Run(const char* stepName, void (*)()) override { order.push_back(stepName); }

    std::vector<std::string> order;
    std::map<std::string, MenuItemFactory::Creator> widgets;
};

TEST(GameStartupHooks, RegistersEverythingInOneFixedOrder)
{
    RecordingRegistrar registrar;
    RegisterGameTypes(registrar);
    // Compared as a whole: an entry that is added, dropped or moved fails the test, and this list
    // has to change along with the registration.
    const std::vector<std::string> expected = {
        "state 0",
        "state 1",
        "state 2",
        "state 3",
        "state 4",
        "state 5",
        "RegisterEngineScriptNodes",
        "RegisterGameScriptNodes",
        "RegisterSequenceTypes",
        "RegisterActionTypes",
        "PerkData::RegisterTypes",
        "widget statusbar",
        "widget indicatorbar",
        "widget actionsui",
        "widget crewui",
        "widget bracketindicator",
        "widget mapui",
        "widget indicator",
        "widget complexlabel",
        "widget compoundbutton",
        "widget lootscrollarea",
        "widget inventoryscrollarea",
        "widget profilescrollarea",
        "widget abilitymenuscrollarea",
        "widget pageindicators",
        "widget objectives",
        "widget loadoutbutton",
        "widget difficultybar",
        "widget socialmediabar",
        "asset FringeSet",
        "asset SpaceMap",
        "ScreenResolution::Init",
    };
    EXPECT_EQ(registrar.order, expected);
}

} // namespace
} // namespace vek
