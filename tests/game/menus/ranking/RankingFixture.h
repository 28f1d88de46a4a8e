/*
 * Gives tests campaign headers with chosen results, a menu option changed for a limited time, and
 * a fixture with an achievement store whose unlocks can be read back. SetUp loads the definitions,
 * ties the store to them and then listens for unlocks. A test feeds input with PressAccept or Tap
 * and lets time pass with Step; the two input helpers run no update themselves.
 */
#pragma once

#include "engine/foundation/definitions/DefinitionTable.h"
#include "engine/foundation/definitions/DefinitionTableBase.h"
#include "engine/runtime/assets/AssetTypeRegistry.h"
#include "engine/runtime/input/UserInput.h"
#include "engine/runtime/progress/AchievementCounterDefinition.h"
#include "engine/runtime/progress/AchievementDefinition.h"
#include "engine/runtime/progress/AchievementProgress.h"
#include "engine/runtime/system/UpdateInfo.h"
#include "engine/ui/widgets/Label.h"
#include "game/definitions/presentation/MenuDefinition.h"
#include "game/session/saves/PersistentHeader.h"
#include "game/space/SpaceMapAsset.h"

#include "../popups/PopupFixture.h"

#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace vek::test {

// A campaign's header of those values, on the difficulty at the index.
inline PersistentHeader RankedHeader(int32_t reputation, int32_t rounds, int32_t deaths,
                                     uint32_t difficulty = 0)
{
    PersistentHeader header;
    header.NewCampaignPending = false;
    header.Reputation = reputation;
    header.RoundsPlayed = rounds;
    header.MissionsFailed = deaths;
    header.LowestDifficultyIndex = difficulty;
    return header;
}

// Three gold medals under any sample thresholds.
inline PersistentHeader AllGoldHeader(uint32_t difficulty = 0)
{
    // No reputation threshold can lie above the largest int32_t, and no count of rounds or
    // failures can lie below 0.
    return RankedHeader(std::numeric_limits<int32_t>::max(), 0, 0, difficulty);
}

// One option of the "default" menu definition changed while it lives.
class LentMenuOption
{
public:
    // The old value is read through the row and the option, so m_old has to stay declared after
    // both: members are initialised in the order of their declaration. The "default" row has to be
    // in the table by now.
    LentMenuOption(bool MenuDefinition::*option, bool value)
        : m_row(MenuDefinition::GetTable().Find("default")), m_option(option), m_old(m_row.get()->*option)
    {
        m_row.get()->*m_option = value;
    }
    // This runs after a failed assert too, so the shared row does not carry the change into the
    // next test. Nested changes of one option unwind in reverse order, back to the first value.
    ~LentMenuOption() { m_row.get()->*m_option = m_old; }

private:
    std::shared_ptr<MenuDefinition> m_row;
    bool MenuDefinition::*m_option;
    bool m_old;
};

// The popup fixture with the front end's definitions, the space maps readable, and an achievement store
// over the sample's achievements that records what it unlocks.
class RankingFixture : public PopupFixture
{
protected:
    void SetUp() override
    {
        PopupFixture::SetUp();
        LoadFrontEndDefinitions();
        RegisterAssetType<SpaceMapAsset>("SpaceMap");
        // One file holds both kinds of row, and each table takes those of its own element. Both
        // are loaded before the store is given them.
        m_counters.LoadFile("Definitions/achievements.dat");
        m_achievements.LoadFile("Definitions/achievements.dat");
        m_store.Init(m_counters, m_achievements);
        m_unlocked = m_store.GetUnlockedEvent().Connect(
            [this](const_string_ref name) { m_unlocks.push_back(name.str()); });
    }

    static void Step(MenuItem& menu, float seconds, float dt = 0.05f)
    {
        UpdateInfo info;
        info.dt = dt;
        // Runs whole updates until the time is reached: 0.12 seconds at 0.05 make three. Zero
        // seconds make none, and dt has to be above 0 for the loop to end.
        for (float t = 0.0f; t < seconds; t += dt)
            menu.Update(info);
    }
    static bool PressAccept(MenuItem& menu)
    {
        UserInput input;
        input.GetAction("menu_accept").flags = kActionPressed | kActionDown | kActionRepeat;
        return menu.HandleInput(input);
    }
    // A tap far from every button.
    static bool Tap(MenuItem& menu)
    {
        UserInput input;
        input.pointer.position = {5.0f, 5.0f};
        input.pointer.hover = input.pointer.pressed = input.pointer.released = input.pointer.tap = true;
        return menu.HandleInput(input);
    }
    static std::string TextOf(const MenuItem& menu, const char* part)
    {
        const Label* label = menu.FindChild<Label>(part);
        return label ? label->GetDisplayText() : "(none)";
    }

    DefinitionTable<AchievementCounterDefinition> m_counters{"AchievementDefinitions", "Counter", "Name", "",
                                                             0};
    DefinitionTable<AchievementDefinition> m_achievements{"AchievementDefinitions", "Achievement", "Name", "",
                                                          0};
    AchievementProgress m_store;
    std::vector<std::string> m_unlocks;
    // Declared after the store and the list of unlocks, so it is destroyed before both; its
    // callback writes to that list.
    ConnectionHandle m_unlocked;
};

} // namespace vek::test
