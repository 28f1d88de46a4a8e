// The sample's first mission won as a new campaign wins it: the crew picks up the wreck's crate on its way
// in, the scout goes down and the crew is back aboard; then the victory's banner, the crate's loot, the
// summary with the objective's stars lit and the reputation gained, and the experience shared by the crew.
#include "engine/runtime/work/WorkQueues.h"
#include "engine/ui/menus/BlurScreen.h"
#include "engine/ui/menus/MenuItemFactory.h"
#include "engine/ui/widgets/Label.h"
#include "game/definitions/items/LootTableLookup.h"
#include "game/hud/BannerQueue.h"
#include "game/hud/BannerUI.h"
#include "game/hud/ModalSlots.h"
#include "game/menus/GameWidgetTypes.h"
#include "game/menus/items/LootMenu.h"
#include "game/menus/mission/ExperienceMenu.h"
#include "game/menus/mission/MissionSummaryMenu.h"
#include "game/menus/mission/MissionSummaryMenuSub.h"
#include "game/mission/crew/CrewExperience.h"
#include "game/mission/flow/EncounterSimulator.h"
#include "game/mission/flow/MissionCompleteSimulator.h"
#include "game/mission/flow/QuestSimulator.h"
#include "game/mission/flow/VictoryQueue.h"
#include "game/mission/objects/InteractionSimulator.h"
#include "game/session/campaign/EncounterProgress.h"
#include "game/session/campaign/EncounterTrigger.h"
#include "game/session/campaign/OutsetApplication.h"
#include "game/session/game/GameTypeRegistrar.h"
#include "game/space/SpaceGame.h"
#include "game/world/entities/GameObject.h"
#include "game/world/tilemap/TileMap.h"

#include "../../../support/BattleFixture.h"
#include "../../session/CampaignFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace vek {
namespace {

using Phase = MissionCompleteSimulator::Phase;

constexpr int32_t kLootFunctions = 8;
constexpr float kDt = 1.0f / 60.0f;

class FirstWinTest : public test::BattleFixture
{
protected:
    void SetUp() override
    {
        BattleFixture::SetUp();
        Build();
        // The HUD with its screens, which the loot, the summary and the banners need.
        MenuItemFactory::RegisterBuiltins();
        RegisterGameWidgetTypes(EngineRegistrar());
        BlurScreen::Create();
        spaceGame = std::make_unique<SpaceGame>(m_components, *session);
        hud->CreateScreens(*spaceGame, *simulator);
        LootTableLookup::Instance().Build();
        persistent->LootDecks.Fill();
        persistent->PersonaStates.EnsureAll();
        // A new campaign's belongings, "ava" and "bosun" its crew.
        test::RecordingHost host(*session);
        ApplyOutset("start", *persistent, *world, host);
        simulator->GetOrCreatePlayerShip(0.0f);
    }
    void TearDown() override
    {
        System::StopWorkQueues();
        simulator.reset();
        hud.reset();
        spaceGame.reset();
        BlurScreen::Destroy();
        BattleFixture::TearDown();
    }
    MissionCompleteSimulator& Flow() const { return simulator->GetMissionCompleteSimulator(); }
    template <class T> std::shared_ptr<T> Open(ModalSlot slot) const
    {
        return hud->GetSlots().GetAs<T>(slot);
    }
    // One frame as the game runs it: the battle, then the HUD.
    void Step()
    {
        Frame(kDt);
        hud->Update(UpdateInfo{kDt, 0.0, false});
    }
    const BannerUI* ShownBanner() const
    {
        for (const auto& banner : hud->GetBanners()->GetShown())
            if (banner->GetId() == kVictoryBanner)
                return banner.get();
        return nullptr;
    }
    // Boards the wreck with the crew's first member walking onto its exit, where the crate stands, then
    // back aboard the crew's ship.
    void BoardAndTakeTheCrate()
    {
        session->pendingTrigger = std::make_shared<EncounterTrigger>("scout_wreck", "wreck_drift");
        session->pendingTrigger->transitionStarted = true;
        Frame();
        for (int i = 0; i < 600 && world->EncounterState != EncounterSimulator::kStateUnderWay; ++i)
            Frame();
        ASSERT_EQ(world->EncounterState, EncounterSimulator::kStateUnderWay);
        const TileMap* wreck = nullptr;
        world->Registry.TileMaps.ForEach([&](TileMap& map) {
            if (map.Id != world->PlayerShipId)
                wreck = &map;
        });
        ASSERT_NE(wreck, nullptr);
        ASSERT_FALSE(world->CrewIds.empty());
        Actor& walker = *world->Registry.FindActor(world->CrewIds.front());
        const fpVector2 home = walker.Body.GetPosition();
        walker.Body.SetPosition(walker.TileToWorld(wreck->GetTilePosition() + wreck->exitTile));
        simulator->GetInteractionSimulator().TouchObjects(walker, kLootFunctions, true);
        Entities().FlushPendingRemovals();
        ASSERT_FALSE(world->LootTaken.empty()) << "the crate lies on the exit";
        walker.Body.SetPosition(home);
    }
    void DownTheScout()
    {
        uint32_t scout = 0;
        world->Registry.Actors.ForEach([&](Actor& actor) {
            if (actor.ObjectiveId == int32_t(world->MissionObjectives[0].Id))
                scout = actor.Id;
        });
        ASSERT_NE(scout, 0u);
        simulator->GetQuestSimulator().OnEntityRemoved(scout);
        simulator->OnBattleStart();
        world->Party = world->CrewIds;
    }
    int32_t Upgrades(const char* name) const
    {
        const PersonaState& state = *persistent->PersonaStates.Find(name);
        const auto found = state.Experience.find(kUpgradesCategory);
        return found == state.Experience.end() ? 0 : found->second;
    }

    std::unique_ptr<SpaceGame> spaceGame;
};

TEST_F(FirstWinTest, TheScoutWreckWonShowsTheBannerTheCratesLootTheLitSummaryAndTheExperience)
{
    BoardAndTakeTheCrate();
    DownTheScout();
    // Only now: with them the wreck's making would run in the background. The loot's pictures need them.
    CreateWorkQueues();
    for (int i = 0; i < 1200 && Flow().GetPhase() == Phase::kIdle; ++i)
        Step();
    ASSERT_EQ(Flow().GetPhase(), Phase::kVictory);

    // The banner, its two lines from the language, long enough to be read and gone before the loot opens.
    int bannerFrames = 0;
    for (int i = 0; i < 600 && Flow().GetPhase() == Phase::kVictory; ++i) {
        Step();
        if (const BannerUI* banner = ShownBanner()) {
            ++bannerFrames;
            EXPECT_EQ(banner->FindChild<Label>("label_header")->GetDisplayText(), "Mission accomplished");
            EXPECT_EQ(banner->FindChild<Label>("label_text")->GetDisplayText(), "The ship is yours.");
        }
    }
    EXPECT_GT(bannerFrames, 60);

    // The crate's loot first, the summary only once it is closed.
    ASSERT_EQ(Flow().GetPhase(), Phase::kLoot);
    const auto loot = Open<LootMenu>(ModalSlot::Loot);
    ASSERT_TRUE(loot);
    EXPECT_FALSE(ShownBanner()) << "gone before the loot shows";
    EXPECT_FALSE(Open<MissionSummaryMenu>(ModalSlot::Summary));
    loot->Finish();
    Step();
    EXPECT_FALSE(Open<Menu>(ModalSlot::Inventory)) << "the crate's loot fits the starting inventory";

    // The first win of the location: the defeated scout's stars are earned, the best and the campaign's
    // reputation rise, and the summary says so rather than "no more reputation".
    const auto summary = Open<MissionSummaryMenu>(ModalSlot::Summary);
    ASSERT_TRUE(summary);
    const MissionSummaryValues& values = summary->values;
    EXPECT_GT(values.objectivePointsEarned, 0);
    EXPECT_EQ(values.objectivePointsEarned, values.objectivePointsPossible);
    EXPECT_EQ(values.previousBest, 0);
    const EncounterProgress& location = persistent->Encounters["scout_wreck"];
    EXPECT_EQ(location.Reputation, values.objectivePointsEarned);
    EXPECT_EQ(persistent->Reputation, location.Reputation) << "the slot's header holds the mission's";
    EXPECT_GT(summary->GetStars(MissionSummaryMenu::kObjectives).CountLit(), 0u);
    EXPECT_GT(summary->GetStars(MissionSummaryMenu::kTotal).CountLit(), 0u);
    for (int i = 0; i < 600 && summary->GetStep() < MissionSummaryMenu::kWaiting; ++i)
        summary->Update(UpdateInfo{kDt, 0.0, false});
    const MissionSummaryMenuSub& sub = summary->GetSub();
    const auto shown = [&](const char* name) {
        const MenuItem* part = sub.FindChild<MenuItem>(name);
        return part != nullptr && !part->hidden;
    };
    EXPECT_TRUE(shown("label_change_yes"));
    EXPECT_FALSE(shown("label_change_no"));
    summary->Finish();
    Step();

    // The mission's experience, shared by the two of the party, each of whom fought, on top of what the
    // outset gave them.
    const auto experience = Open<ExperienceMenu>(ModalSlot::Experience);
    ASSERT_TRUE(experience);
    const int32_t total =
        experience->objectiveExperience + experience->lootExperience + experience->difficultyBonus;
    ASSERT_GT(total, 0);
    EXPECT_EQ(Upgrades("ava"), ExperienceShare(total, 2));
    EXPECT_GT(Upgrades("bosun"), 0);
    experience->Finish();
    Step();
    EXPECT_EQ(Flow().GetPhase(), Phase::kDone);
}

} // namespace
} // namespace vek
