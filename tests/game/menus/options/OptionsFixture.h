#pragma once

#include "engine/runtime/input/InputContext.h"
#include "engine/runtime/input/InputHandler.h"
#include "engine/runtime/input/UserInput.h"
#include "engine/runtime/system/FrameworkConstants.h"
#include "engine/runtime/system/SystemEvents.h"
#include "engine/runtime/system/UpdateInfo.h"
#include "engine/ui/menus/MenuComponents.h"
#include "engine/ui/widgets/ScrollArea.h"

#include "../popups/PopupFixture.h"

#include <memory>
#include <string>
#include <vector>

namespace vek::test {

// A "controls" context read as at a program start (the presets, then the user's file over them), active in
// the handler in place of the one before.
inline std::shared_ptr<InputContext> StartControls(InputHandler& handler)
{
    handler.DeactivateContext("controls");
    auto controls = std::make_shared<InputContext>("controls", "controls.cfg");
    controls->Load();
    handler.AddContext(controls);
    handler.ActivateContext("controls");
    return controls;
}

// A page as the options menu builds one: unfocusable, focusing nothing by itself, rows stacked from 0.
template <class... Rows> std::shared_ptr<ScrollArea> MakePage(const Rows&... rows)
{
    auto page = std::make_shared<ScrollArea>(fpRect(0.0f, 0.0f, 1920.0f, 1080.0f));
    page->SetNeverFocusable();
    page->navigation->flags &= ~MenuNavigation::kKeepFocus;
    float y = 0.0f;
    for (const std::shared_ptr<MenuItem>& row : {std::shared_ptr<MenuItem>(rows)...}) {
        page->AddChild(row);
        const fpRect& own = row->GetRect();
        row->SetRect(fpRect(0.0f, y, own.width, own.height));
        y += own.height;
    }
    return page;
}

// The popup fixture with the shipped "controls" context active in a real input handler, a menu context
// that reaches it, and an options page built by the test.
class OptionsFixture : public PopupFixture
{
protected:
    using Names = std::vector<std::string>;

    void SetUp() override
    {
        PopupFixture::SetUp();
        SystemEvents::Create();
        // The pointer's gesture limits, which every update of the input handler reads.
        if (!FrameworkConstants::GetTable().Find("default"))
            FrameworkConstants::GetTable().LoadFile("Definitions/framework_constants.xml");
        StartControls();
    }

    void StartControls() { m_controls = test::StartControls(m_input); }

    // The action's bindings replaced by `inputs`.
    void Bind(const std::string& action, const Names& inputs)
    {
        for (const std::string& input : Bindings(action))
            m_controls->RemoveBinding(action, input);
        for (const std::string& input : inputs)
            m_controls->AddBinding(action, input);
    }
    Names Bindings(const std::string& action) const
    {
        Names out;
        m_controls->GetBindings(action, out);
        return out;
    }

    // An input event of the keyboard with the menu actions pressed (and repeating, as on their first frame).
    static UserInput Keys(const Names& actions)
    {
        UserInput input;
        input.device = kInputDeviceMouseAndKeyboard;
        for (const std::string& action : actions)
            input.GetAction(action).flags = kActionDown | kActionPressed | kActionRepeat;
        return input;
    }
    static void Step(MenuItem& item, UserInput input)
    {
        item.HandleInput(input);
        UpdateInfo info;
        info.dt = 1.0f / 60.0f;
        item.Update(info);
    }

    InputHandler m_input;
    std::shared_ptr<InputContext> m_controls;
    MenuComponents m_options{&m_assets, &m_input, &m_cues, &m_fonts, "menu_ok", "menu_cancel"};
};

} // namespace vek::test
