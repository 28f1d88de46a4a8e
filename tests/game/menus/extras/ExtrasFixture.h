#pragma once

#include "engine/foundation/definitions/DefinitionTableBase.h"
#include "engine/runtime/input/UserInput.h"
#include "engine/runtime/system/UpdateInfo.h"
#include "engine/ui/indicators/IndicatorBar.h"
#include "engine/ui/indicators/IndicatorBarButton.h"
#include "engine/ui/menus/Menu.h"
#include "engine/ui/widgets/CompoundButton.h"

#include "../frontend/MainMenuFixture.h"

#include <string>

namespace vek::test {

// The main menu fixture with the sample's cutscenes and front-end tables loaded, and the inputs the extras'
// menus answer.
class ExtrasFixture : public MainMenuFixture
{
protected:
    void SetUp() override
    {
        MainMenuFixture::SetUp();
        DefinitionTableBase::LoadTablesOnce(1);
        LoadFrontEndDefinitions();
    }

    // One frame in which the action was pressed.
    static bool Press(Menu& menu, const std::string& action)
    {
        UserInput input;
        input.GetAction(action).flags = kActionDown | kActionPressed;
        return menu.HandleInput(input);
    }
    static void Run(Menu& menu, float seconds, float dt = 0.05f)
    {
        UpdateInfo info;
        info.dt = dt;
        for (float t = 0.0f; t < seconds - 1e-4f; t += dt)
            menu.Update(info);
    }
    // What the button shows: once updated, its inner label holds the text id.
    static std::string CaptionOf(const CompoundButton& button)
    {
        const Label* inner = button.FindChild<Label>("label_inner");
        return inner && !inner->GetTextId().empty() ? inner->GetTextId() : button.GetTextId();
    }
    // A tap on the bar's first button, once the bar has built it.
    static void TapBack(Menu& menu, const IndicatorBar& bar)
    {
        Run(menu, 0.05f);
        ASSERT_FALSE(bar.GetButtons().empty());
        TapAt(menu, Centre(bar.GetButtons().front()->GetScreenRect()));
    }
};

} // namespace vek::test
