#include "game/session/game/GameStartupHooks.h"

#include "engine/ui/menus/MenuItem.h"
#include "game/session/game/GameTypeRegistrar.h"

#include "../../../support/LogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace vek {
namespace {

// Keeps the order of everything registered, and the widget creators by type name.
class RecordingRegistrar : public GameTypeRegistrar
{
public:
    void AddState(int32_t id, System::StateFactory) override
    {
        order.push_back("state " + std::to_string(id));
    }
    void AddWidgetType(const std::string& typeName, MenuItemFactory::Creator creator) override
    {
        order.push_back("widget " + typeName);
        widgets[typeName] = creator;
    }
    void AddAssetType(std::type_index, const char* typeName, AssetTypeRegistry::Factory) override
    {
        order.push_back(std::string("asset ") + typeName);
    }
    void Run(const char* stepName, void (*)()) override { order.push_back(stepName); }

    std::vector<std::string> order;
    std::map<std::string, MenuItemFactory::Creator> widgets;
};

TEST(GameStartupHooks, RegistersEverythingInOneFixedOrder)
{
    RecordingRegistrar registrar;
    RegisterGameTypes(registrar);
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

// Each type whose widget class is still to come makes a plain widget and names itself in the log, once.
TEST(GameStartupHooks, AWidgetTypeWithoutItsClassMakesAPlainWidgetAndSaysSoOnce)
{
    RecordingRegistrar registrar;
    RegisterGameTypes(registrar);
    const char* const standIns[] = {"pageindicators"};
    test::LogCapture log(LogChannel::kSystem);
    for (const char* type : standIns) {
        SCOPED_TRACE(type);
        const MenuItemFactory::Creator creator = registrar.widgets.at(type);
        for (int i = 0; i < 2; ++i) {
            const std::shared_ptr<MenuItem> widget = creator(nullptr, nullptr, MenuItemDesc(), nullptr);
            EXPECT_NE(dynamic_cast<Panel*>(widget.get()), nullptr);
        }
        const std::string quoted = std::string("'") + type + "'";
        const std::vector<std::string> lines = log.Lines();
        EXPECT_EQ(
            std::count_if(lines.begin(), lines.end(),
                          [&](const std::string& line) { return line.find(quoted) != std::string::npos; }),
            1);
    }
}

} // namespace
} // namespace vek
