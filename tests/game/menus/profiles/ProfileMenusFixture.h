#pragma once

#include "engine/foundation/definitions/DefinitionTableBase.h"
#include "engine/runtime/input/UserInput.h"
#include "engine/runtime/system/UpdateInfo.h"
#include "engine/ui/widgets/Label.h"
#include "game/session/saves/ProfileList.h"

#include "../frontend/MainMenuFixture.h"

#include <string>

namespace vek::test {

// The main menu fixture with the front end's definitions and a profile list of three empty slots.
class ProfileMenusFixture : public MainMenuFixture
{
protected:
    void SetUp() override
    {
        MainMenuFixture::SetUp();
        LoadFrontEndDefinitions();
    }

    // A campaign of that difficulty and play time in the slot.
    void PutCampaign(int index, const std::string& difficulty, double seconds)
    {
        PersistentHeader header;
        header.NewCampaignPending = false;
        header.Difficulty = difficulty;
        header.CampaignPlayTime = seconds;
        m_profiles.SelectProfile(index);
        ProfileList::AssignHeader(m_profiles.GetCurrentSlot(), header);
    }
    void PutBroken(int index)
    {
        m_profiles.SelectProfile(index);
        ProfileList::MarkBroken(m_profiles.GetCurrentSlot());
    }

    static void Step(MenuItem& menu, float dt = 0.01f)
    {
        UpdateInfo info;
        info.dt = dt;
        menu.Update(info);
    }
    // One frame with the action pressed; whether the menu consumed it.
    static bool Press(MenuItem& menu, const char* action)
    {
        UserInput input;
        input.GetAction(action).flags = kActionPressed | kActionDown | kActionRepeat;
        const bool consumed = menu.HandleInput(input);
        Step(menu);
        return consumed;
    }
    // The text a part of the widget shows; "(none)" when it has no such label.
    static std::string TextOf(const MenuItem& widget, const char* part)
    {
        const Label* label = widget.FindChild<Label>(part);
        return label ? label->GetDisplayText() : "(none)";
    }

    ProfileList m_profiles;
};

} // namespace vek::test
