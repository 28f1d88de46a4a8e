/*
 * Builds loot records, opens a loot menu over them and steps it by hand, so that tests can check
 * its state after exact amounts of time. A test composes a list with Item and Bag, passes it to
 * Open, then advances with Run or RunSeconds and acts through Press or Focus. The menu pointer is
 * empty until Open is called, so the helpers that step, press or focus need Open first.
 */
#pragma once

#include "game/hud/GameUIComponents.h"
#include "game/menus/items/LootMenu.h"
#include "game/menus/items/LootMenuItem.h"
#include "game/menus/items/LootScrollArea.h"
#include "game/mission/objects/LootRecord.h"

#include "../../hud/HudFixture.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace vek::test {

// A loot menu over the HUD's components, its pictures loaded by a loader the test chooses.
class LootMenuFixture : public HudFixture
{
protected:
    void SetUp() override
    {
        HudFixture::SetUp();
        hud = std::make_unique<GameUIComponents>(m_components, *world, *simulator, *ui);
    }
    void TearDown() override
    {
        // The menu was built over the raw pointer to hud, so it has to go before it.
        menu.reset();
        hud.reset();
        HudFixture::TearDown();
    }

    static LootRecord Item(const char* name, int32_t rarity = 0, int32_t money = 0)
    {
        LootRecord record;
        record.name = name;
        record.rarityType = rarity;
        record.money = money;
        return record;
    }
    // Having children is what makes a record a bag. Its own rarity stays unset here, as
    // GetLootRarityKind takes the kind from the children.
    static LootRecord Bag(std::vector<LootRecord> children)
    {
        LootRecord record;
        record.name = "crate_loot";
        record.children = std::move(children);
        return record;
    }

    // The default loader never calls back, so no picture arrives unless a test passes its own
    // loader. The loader is set before the first update, and that one frame has run when Open
    // returns.
    LootMenu& Open(
        std::vector<LootRecord> records, InfoPanel::ImageLoader loader = [](const std::string&, auto) {})
    {
        auto list = std::make_shared<LootList>();
        list->records = std::move(records);
        menu = std::make_shared<LootMenu>(hud.get(), list);
        menu->SetImageLoader(loader);
        Run(1);
        return *menu;
    }
    // The total time passed to the menu starts again at 0 with each call; only dt carries the
    // progress from one call to the next.
    void Run(int frames, float dt = kHudFrame)
    {
        for (int i = 0; i < frames; ++i)
            menu->Update(UpdateInfo{dt, i * dt, false});
    }
    void RunSeconds(float seconds)
    {
        const float dt = 0.01f;
        for (float t = 0.0f; t < seconds; t += dt)
            menu->Update(UpdateInfo{dt, t, false});
    }
    bool Press(const char* action)
    {
        UserInput input;
        input.GetAction(action).flags = kActionPressed;
        return menu->HandleInput(input);
    }
    const std::vector<std::shared_ptr<LootMenuItem>>& Items() const { return menu->GetRow()->GetItems(); }
    long Requests(const char* cue) const
    {
        return std::count_if(session->soundRequests.begin(), session->soundRequests.end(),
                             [cue](const SoundRequest& request) { return request.cue.view() == cue; });
    }
    // An index past the row's end throws. The frame afterwards lets the menu react to the new
    // focus, for example by counting the entry as seen.
    void Focus(size_t index)
    {
        menu->GetRow()->navigation->SetFocus(Items().at(index));
        Run(1);
    }

    std::unique_ptr<GameUIComponents> hud;
    std::shared_ptr<LootMenu> menu;
};

} // namespace vek::test
