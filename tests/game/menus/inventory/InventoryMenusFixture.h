#pragma once

#include "engine/runtime/input/UserInput.h"
#include "engine/runtime/popups/PopupStack.h"
#include "engine/runtime/system/UpdateInfo.h"
#include "engine/runtime/work/WorkQueues.h"
#include "game/definitions/items/LootTableLookup.h"
#include "game/hud/GameUIComponents.h"
#include "game/menus/crew/InfoScreen.h"
#include "game/session/campaign/Persistent.h"

#include "../../hud/HudFixture.h"

#include <algorithm>
#include <memory>
#include <string>

namespace vek::test {

// The HUD's components over a campaign with three crew members and a store: Ava on the mission with the
// pistol and the medkit and a bowler, Bosun on the mission with the vest, Marlow at home with nothing; a
// rifle, a launcher and a bar of gold in store besides.
class InventoryMenusFixture : public HudFixture
{
protected:
    void SetUp() override
    {
        HudFixture::SetUp();
        // The info screen loads its pictures in the background.
        CreateWorkQueues();
        LootTableLookup::Instance().Build();
        m_hud = std::make_unique<GameUIComponents>(m_components, *world, *simulator, *ui);
        ItemCollection& items = persistent->Items;
        ava = items.AddName(items.Crew, "ava");
        bosun = items.AddName(items.Crew, "bosun");
        marlow = items.AddName(items.Crew, "marlow");
        pistol = items.AddName(items.Inventory, "pistol");
        rifle = items.AddName(items.Inventory, "burst_rifle");
        launcher = items.AddName(items.Inventory, "grenade_launcher");
        medkit = items.AddName(items.Inventory, "medkit");
        vest = items.AddName(items.Inventory, "plated_vest");
        gold = items.AddName(items.Inventory, "gold_bar");
        bowler = items.AddName(items.Hats, "bowler");
        items.Loadouts.push_back({ava, pistol, medkit, 0, bowler});
        items.Loadouts.push_back({bosun, 0, 0, vest, 0});
        items.Party = {ava, bosun};
        items.CrewOrder = {ava, bosun, marlow};
        for (ItemPool* pool : {&items.Crew, &items.Inventory, &items.Hats})
            pool->NewIds.clear();
    }
    void TearDown() override
    {
        m_hud.reset();
        System::StopWorkQueues();
        HudFixture::TearDown();
    }

    static void RunMenu(MenuItem& menu, int frames)
    {
        for (int i = 0; i < frames; ++i)
            menu.Update(UpdateInfo{kHudFrame, i * kHudFrame, false});
    }
    static bool PressOn(MenuItem& menu, const char* action)
    {
        UserInput input;
        input.GetAction(action).flags = kActionPressed;
        return menu.HandleInput(input);
    }
    // Answers the newest popup with that result.
    static void Answer(int32_t result)
    {
        ASSERT_TRUE(HasPopup());
        const auto popup = std::dynamic_pointer_cast<BasicPopup>(GetPopupStack().front());
        ASSERT_NE(popup, nullptr);
        popup->SetResult(result);
        popup->Close();
        RemovePopup(popup);
    }
    long CueCount(const char* cue) const { return std::count(cues.cues.begin(), cues.cues.end(), cue); }
    ItemCollection& Items() { return persistent->Items; }

    std::unique_ptr<GameUIComponents> m_hud;
    uint32_t ava = 0, bosun = 0, marlow = 0, pistol = 0, rifle = 0, launcher = 0, medkit = 0, vest = 0,
             gold = 0, bowler = 0;
};

} // namespace vek::test
