/*
 * Checks which track the music simulator picks and how it fades in, by changing the world, the
 * session or the override and then stepping it. A choice shows up in session->playback on the next
 * Step. The override comes first, then the session's music choice, the encounter's combat and
 * tension tracks, and finally the territory's music. The last test passes that playback on to the
 * real cross-fader with two recording channels, to check what is heard.
 */
#include "game/mission/presentation/MusicSimulator.h"

#include "engine/runtime/system/UpdateInfo.h"
#include "game/definitions/campaign/Constants.h"
#include "game/definitions/encounters/EncounterDefinition.h"
#include "game/script/sequences/SequenceConversation.h"
#include "game/visual/AmbientLoopPlayer.h"

#include "../../../support/BattleFixture.h"
#include "../../../support/RecordingMusicPlayer.h"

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
        // Kept as a member because some cases clear the world's encounter and the next case has to
        // put the same one back.
        encounter = definition;
        world->CurrentEncounter = encounter;
        persistent->Territory = "outer_rim";
        session->SetGameState(GameState::Roaming);
    }

    MusicSimulator& Music() const { return simulator->GetMusicSimulator(); }
    void Step(float dt = 0.1f) { Music().Update(UpdateInfo{dt, 0.0, false}); }
    std::string Playing() const { return session->playback.name.str(); }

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
    // Each row leaves weaker candidates in place, so a win is shown against a rival: victory is
    // set during combat, and the override while the victory choice is still there. Only the
    // victory row expects mode 0.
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
        session->playback = AmbientPlayback{};
        // A known earlier name makes every row a change of track. The step must move it to
        // playback.track, where the fading track is kept, and put the new choice in name.
        session->playback.name = const_string_ref("before");
        world->CurrentEncounter = encounter;
        world->AlarmActivated = false;
        session->musicChoice.clear();
        session->SetGameState(GameState::Roaming);
        // The override is set through the simulator, so resetting the session and world fields
        // above does not undo it.
        Music().Override("");
        c.set();
        Step();
        EXPECT_EQ(Playing(), c.track);
        EXPECT_EQ(session->playback.track.str(), "before") << "the previous track fades out";
        EXPECT_FLOAT_EQ(session->playback.duration, c.fade);
        EXPECT_EQ(session->playback.mode, c.mode);
        // The fade starts on the step that makes the choice, so that step's 0.1 s is not counted
        // towards it.
        EXPECT_FLOAT_EQ(session->playback.elapsed, 0.0f);
    }
}

TEST_F(MusicSimulatorTest, AHostileNearTheCrewStartsCombatMusic)
{
    Actor& crew = SpawnActor("ava", {0.0f, 0.0f});
    world->CrewIds.push_back(crew.Id);
    // State and alarm stay quiet here, so distance alone decides. The encounter's limit of 500 is
    // inclusive: 501 keeps the tension track and 500 starts combat.
    Actor& pirate = SpawnActor("pirate_grunt", {501.0f, 0.0f});
    pirate.Active = true;
    ASSERT_NE(pirate.Faction, crew.Faction);
    Step();
    EXPECT_EQ(Playing(), "raid_tension") << "beyond the cross-fade distance";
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
    // With a delay of 2 s the steps reach 1.9, 2.1 and 2.3 s: the first must still play combat,
    // and the last leaves room for a switch made one update after the delay ends. A delay of 0.2 s
    // or less leaves no useful time to check before it.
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
    // Ten seconds in small steps let the volume settle, as the comparison is with the final value
    // and not with a point on the way.
    for (int i = 0; i < 100; ++i)
        Step();
    EXPECT_FLOAT_EQ(session->ambientVolume, constants.musicConversationFactor);
    // The conversation stays in the list and is only marked done, which must be enough to bring
    // the volume back.
    conversation->Done = true;
    for (int i = 0; i < 100; ++i)
        Step();
    EXPECT_FLOAT_EQ(session->ambientVolume, 1.0f);
}

// The choice as the player hears it: the battle's two music channels behind the game's cross-fader, from the
// raid's tension music. A fade shares the volume between the old and the new channel, then stops the old
// one; without a fade the new track takes the current channel at once.
TEST_F(MusicSimulatorTest, TheMusicPlayersTakeEachChoiceWithItsFade)
{
    struct Case
    {
        const char* name;
        std::function<void()> set;
        const char* track;
        float fade;
        int32_t mode;
    };
    const Case cases[] = {
        {"territory", [&] { world->CurrentEncounter.reset(); }, "menu_loop", constants.musicFadeIn, 1},
        {"combat", [&] { session->SetGameState(GameState::Combat); }, "raid_combat",
         constants.musicCombatIntroFade, 1},
        {"override", [&] { Music().Override("boss_theme"); }, "boss_theme", constants.musicOverrideFadeIn, 1},
        {"victory, once",
         [&] {
             session->SetGameState(GameState::Combat);
             session->musicChoice = "victory_sting";
         },
         "victory_sting", constants.musicFadeIn, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        session->playback = AmbientPlayback{};
        session->ambientVolume = 1.0f;
        world->CurrentEncounter = encounter;
        session->musicChoice.clear();
        session->SetGameState(GameState::Roaming);
        Music().Override("");
        // Channels and player are new for each row, but the current channel index is static and
        // carries over, so the lambdas below look it up at each call and never assume channel 0.
        test::RecordingMusicPlayer channels[2];
        AmbientLoopPlayer player(nullptr, &channels[0], &channels[1], *world);
        // A quarter of the fade a frame, or a tenth of a second without one.
        const float dt = c.fade > 0.0f ? c.fade / 4.0f : 0.1f;
        // The simulator runs first, so the player sees a new choice in the same frame.
        auto frame = [&] {
            Step(dt);
            player.Update(UpdateInfo{dt, 0.0, false});
        };
        auto current = [&]() -> test::RecordingMusicPlayer& {
            return channels[AmbientLoopPlayer::GetCurrentChannel()];
        };
        auto other = [&]() -> test::RecordingMusicPlayer& {
            return channels[1 - AmbientLoopPlayer::GetCurrentChannel()];
        };
        // Forty frames are ten of the row's own fades, or 4 s without one, which lets the tension
        // music finish its own fade before the change.
        for (int i = 0; i < 40; ++i)
            frame();
        ASSERT_EQ(current().track, "raid_tension");
        ASSERT_TRUE(current().playing);

        c.set();
        frame();
        if (c.fade > 0.0f) {
            // Two quarter steps make half the fade. The new track is still on the other channel,
            // and both share the volume equally.
            frame();
            EXPECT_EQ(other().track, c.track);
            EXPECT_NEAR(other().volume, 0.5f, 1e-4f) << "half way through the fade";
            EXPECT_NEAR(current().volume, 0.5f, 1e-4f);
            EXPECT_TRUE(current().playing) << "the old track still fades out";
            // Four frames complete the fade and the fifth runs past its end. By then the channels
            // have swapped roles, so current() below returns the one that other() returned above.
            frame();
            frame();
            frame();
        }
        EXPECT_EQ(current().track, c.track);
        EXPECT_EQ(current().mode, c.mode);
        EXPECT_TRUE(current().playing);
        EXPECT_FLOAT_EQ(current().volume, 1.0f);
        EXPECT_FALSE(other().playing) << "the tension music is gone";
    }
}

} // namespace
} // namespace vek
