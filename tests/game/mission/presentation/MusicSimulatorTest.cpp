/*
 * Checks which track the music simulator picks, how it fades from one track to the next and how
 * loud it plays. The fixture sets up an encounter with tension and combat tracks, a territory and
 * the roaming state. Tests change those inputs in the world and session, call Step, and read the
 * result from session->playback and session->ambientVolume. Step updates the music simulator
 * alone, so nothing else in the battle moves or ends by itself.
 */
#include "game/mission/presentation/MusicSimulator.h"

#include "engine/runtime/system/UpdateInfo.h"
#include "game/definitions/campaign/Constants.h"
#include "game/definitions/encounters/EncounterDefinition.h"
#include "game/script/sequences/SequenceConversation.h"

#include "../../../support/BattleFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace vek {
namespace {

class MusicSimulatorTest : public test::BattleFixture
{
protected:
    void SetUp() override
    {
        BattleFixture::SetUp();
        Build();
        auto definition = std::make_shared<EncounterDefinition>();
        definition->tensionMusic = const_string_ref("raid_tension");
        definition->combatMusic = const_string_ref("raid_combat");
        definition->crossfadeDistance = 500.0f;
        encounter = definition;
        world->CurrentEncounter = encounter;
        persistent->Territory = "outer_rim";
        session->SetGameState(GameState::Roaming);
    }

    MusicSimulator& Music() const { return simulator->GetMusicSimulator(); }
    void Step(float dt = 0.1f) { Music().Update(UpdateInfo{dt, 0.0, false}); }
    std::string Playing() const { return session->playback.name.str(); }

    // Kept beside the world's own pointer so that a case which resets CurrentEncounter can be
    // followed by one that needs it again.
    std::shared_ptr<EncounterDefinition> encounter;
    const Constants& constants = Constants::GetDefault();
};

TEST_F(MusicSimulatorTest, TheFirstNonEmptyChoiceWins)
{
    struct Case
    {
        const char* name;
        std::function<void()> set;
        const char* track;
        float fade;
        PlaybackMode mode;
    };
    // The later rows set several sources at once to show which one wins: musicChoice beats the
    // combat track although the state is Combat, and an override beats musicChoice. The
    // musicChoice row is the one that expects mode 0.
    const Case cases[] = {
        {"territory", [&] { world->CurrentEncounter.reset(); }, "menu_loop", constants.musicFadeIn, 1},
        {"tension", [&] {}, "raid_tension", constants.musicFadeIn, 1},
        {"combat by state", [&] { session->SetGameState(GameState::Combat); }, "raid_combat",
         constants.musicCombatIntroFade, 1},
        {"combat by alarm", [&] { world->AlarmActivated = true; }, "raid_combat",
         constants.musicCombatIntroFade, 1},
        {"victory, once",
         [&] {
             session->SetGameState(GameState::Combat);
             session->musicChoice = "victory_sting";
         },
         "victory_sting", constants.musicFadeIn, 0},
        {"override",
         [&] {
             session->musicChoice = "victory_sting";
             Music().Override("boss_theme");
         },
         "boss_theme", constants.musicOverrideFadeIn, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The inputs go back to roaming inside the encounter before c.set() changes what the case
        // is about. The simulator object is shared by the cases, so anything it keeps itself
        // carries over.
        session->playback = AmbientPlayback{};
        session->playback.name = const_string_ref("before");
        world->CurrentEncounter = encounter;
        world->AlarmActivated = false;
        session->musicChoice.clear();
        session->SetGameState(GameState::Roaming);
        Music().Override("");
        c.set();
        Step();
        EXPECT_EQ(Playing(), c.track);
        EXPECT_EQ(session->playback.track.str(), "before") << "the previous track fades out";
        EXPECT_FLOAT_EQ(session->playback.duration, c.fade);
        EXPECT_EQ(session->playback.mode, c.mode);
        EXPECT_FLOAT_EQ(session->playback.elapsed, 0.0f);
    }
}

TEST_F(MusicSimulatorTest, AHostileNearTheCrewStartsCombatMusic)
{
    Actor& crew = SpawnActor("ava", {0.0f, 0.0f});
    world->CrewIds.push_back(crew.Id);
    Actor& pirate = SpawnActor("pirate_grunt", {501.0f, 0.0f});
    pirate.Active = true;
    // With equal factions the quiet result at 501 would say nothing about distance.
    ASSERT_NE(pirate.Faction, crew.Faction);
    Step();
    EXPECT_EQ(Playing(), "raid_tension") << "beyond the cross-fade distance";
    // The crew member stands at the origin and crossfadeDistance is 500, so 501 is just outside
    // and exactly 500 already counts as near.
    pirate.Body.SetPosition({500.0f, 0.0f});
    Step();
    EXPECT_EQ(Playing(), "raid_combat");
}

TEST_F(MusicSimulatorTest, CombatMusicLingersForTheOutroDelayThenFadesByTheOutroFade)
{
    session->SetGameState(GameState::Combat);
    Step();
    ASSERT_EQ(Playing(), "raid_combat");
    session->SetGameState(GameState::Roaming);
    const float delay = constants.musicCombatOutroDelay;
    // With a delay of 2 s this steps 1.9 s and combat music must still play; the two steps below
    // then bring the total to 2.3 s. A delay of 0.2 s or less leaves no room for the early check,
    // and those two steps cover it alone.
    if (delay > 0.2f) {
        Step(delay - 0.1f);
        EXPECT_EQ(Playing(), "raid_combat");
    }
    Step(0.2f);
    Step(0.2f);
    EXPECT_EQ(Playing(), "raid_tension");
    EXPECT_FLOAT_EQ(session->playback.duration, constants.musicCombatOutroFade);
}

TEST_F(MusicSimulatorTest, AConversationLowersTheMusicAndItComesBack)
{
    auto conversation = std::make_shared<SequenceConversation>();
    world->Sequences.push_back(conversation);
    // 100 steps of 0.1 s give the volume 10 s to settle on its target.
    for (int i = 0; i < 100; ++i)
        Step();
    EXPECT_FLOAT_EQ(session->ambientVolume, constants.musicConversationFactor);
    // No sequence simulator runs here, so the conversation stays in the list; the Done flag alone
    // has to bring the volume back.
    conversation->Done = true;
    for (int i = 0; i < 100; ++i)
        Step();
    EXPECT_FLOAT_EQ(session->ambientVolume, 1.0f);
}

} // namespace
} // namespace vek
