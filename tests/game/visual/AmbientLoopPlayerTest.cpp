/*
 * Drives an AmbientLoopPlayer frame by frame and checks what it asks of a recording sound player
 * and two recording music channels. Effects in the world supply the loops, session->soundRequests
 * the one-shot sounds and session->playback the music. A test writes these inputs, calls Frame and
 * reads the recorders. The current channel belongs to the class, not to one player, so tests ask
 * for it instead of assuming an index.
 */
#include "game/visual/AmbientLoopPlayer.h"

#include "engine/runtime/system/UpdateInfo.h"
#include "game/definitions/campaign/Constants.h"
#include "game/definitions/presentation/EffectDefinition.h"
#include "game/world/entities/Effect.h"

#include "../../support/RecordingMusicPlayer.h"
#include "VisualizerFixture.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace vek {
namespace {

// Keeps every sound asked for, with the volume it was last given.
class SoundRecorder : public ISoundPlayer
{
public:
    struct Sound
    {
        std::string cue;
        int32_t mode = 0;
        float volume = 0.0f;
        bool playing = true;
    };

    // Handles count up from 1 in call order and stopped sounds stay in the map, so a test can read
    // the first one as sounds[1] and count those ever started.
    SoundHandle Play(std::string_view cue, int32_t mode, const fpVector3&, float volume, float) override
    {
        sounds[++m_next] = Sound{std::string(cue), mode, volume, true};
        return m_next;
    }
    void Stop(SoundHandle handle) override { sounds[handle].playing = false; }
    void StopAll() override {}
    void SetPitch(SoundHandle, float) override {}
    void SetVolumeAndPosition(SoundHandle handle, const fpVector3&, float volume) override
    {
        sounds[handle].volume = volume;
    }
    // The count check comes first because operator[] would add an entry for an unknown handle, and
    // a new entry is marked as playing.
    bool IsPlaying(SoundHandle handle) override { return sounds.count(handle) && sounds[handle].playing; }

    std::vector<Sound> Playing(int32_t mode) const
    {
        std::vector<Sound> found;
        for (const auto& [handle, sound] : sounds)
            if (sound.playing && sound.mode == mode)
                found.push_back(sound);
        return found;
    }

    std::map<SoundHandle, Sound> sounds;

private:
    SoundHandle m_next = 0;
};

using MusicChannel = test::RecordingMusicPlayer;

class AmbientLoopPlayerTest : public test::VisualizerFixture
{
public:
    void SetUp() override
    {
        VisualizerFixture::SetUp();
        world->Camera.position = fpVector2(100.0f, 200.0f);
        MakePlayer();
    }
    // The player refers to the world, which the base destroys, so it has to go first.
    void TearDown() override
    {
        player.reset();
        VisualizerFixture::TearDown();
    }
    void MakePlayer()
    {
        player = std::make_unique<AmbientLoopPlayer>(&sounds, &channels[0], &channels[1], *world);
    }
    // The clock moves after the update, so the player sees the time from before this frame.
    void Frame(float dt = 0.5f)
    {
        player->Update(UpdateInfo{dt, 0.0, false});
        session->sessionTime += dt;
    }
    // Changes a copy of the reactor_hum definition, because the table's own entry is shared with
    // other tests.
    Entity& AddEffect(const fpVector2& position, const char* cue, float volume, float range)
    {
        auto definition =
            std::make_shared<EffectDefinition>(*EffectDefinition::GetTable().Find("reactor_hum"));
        definition->constantSound.sound = const_string_ref(cue);
        definition->constantSound.volume = volume;
        definition->constantSound.range = range;
        auto made = std::make_unique<Effect>(definition, Random::GetGlobal());
        made->Body.SetPosition(position);
        world->AssignEntityId(*made);
        return world->AddEntity(std::move(made));
    }
    // A duration of 0 asks for a change without a cross-fade. A non-zero elapsed starts a fade
    // part-way, and hold keeps it there.
    void Request(const char* name, float duration, float elapsed = 0.0f, bool hold = false)
    {
        session->playback.name = const_string_ref(name);
        session->playback.duration = duration;
        session->playback.elapsed = elapsed;
        session->playback.done = hold;
        session->playback.mode = 1;
    }
    MusicChannel& Current() { return channels[AmbientLoopPlayer::GetCurrentChannel()]; }
    MusicChannel& Other() { return channels[1 - AmbientLoopPlayer::GetCurrentChannel()]; }

    SoundRecorder sounds;
    MusicChannel channels[2];
    std::unique_ptr<AmbientLoopPlayer> player;
};

// The volume is scaled by 1 - (distance / range) squared: at 450 of 900 it is 0.6 * (1 - 0.25) =
// 0.45. Where the result is 0 no loop plays at all, and neither does one with range 0, which could
// not be divided by.
TEST_F(AmbientLoopPlayerTest, ALoopFallsOffWithTheSquareOfItsDistanceOverItsRange)
{
    const struct
    {
        const char* what;
        float distance;
        float volume;
        float range;
        bool plays;
        float heard;
    } cases[] = {
        {"at the camera", 0.0f, 0.6f, 900.0f, true, 0.6f},
        {"at half its range", 450.0f, 0.6f, 900.0f, true, 0.45f},
        {"at its range", 900.0f, 0.6f, 900.0f, false, 0.0f},
        {"beyond its range", 2000.0f, 0.6f, 900.0f, false, 0.0f},
        {"with volume 0", 0.0f, 0.0f, 900.0f, false, 0.0f},
        {"with range 0", 0.0f, 0.6f, 0.0f, false, 0.0f},
    };
    for (const auto& c : cases) {
        sounds.sounds.clear();
        Entity& effect = AddEffect(world->Camera.position + fpVector2(c.distance, 0.0f), "reactor_loop",
                                   c.volume, c.range);
        Frame();
        const auto loops = sounds.Playing(ISoundPlayer::kLoop);
        ASSERT_EQ(loops.size(), c.plays ? 1u : 0u) << c.what;
        if (c.plays) {
            EXPECT_EQ(loops[0].cue, "reactor_loop") << c.what;
            EXPECT_NEAR(loops[0].volume, c.heard, 1e-5f) << c.what;
        }
        // No Frame follows the removal, so the loop has to end with its entity and not at the
        // player's next update.
        world->RemoveEntity(effect, true);
        world->FlushRemovals();
        EXPECT_TRUE(sounds.Playing(ISoundPlayer::kLoop).empty()) << c.what << ": removed with its entity";
    }
}

// The first move puts the camera right on the effect, which raises the volume from 0.45 to the
// full 0.6. Out of range the loop is stopped, not merely turned down.
TEST_F(AmbientLoopPlayerTest, ALoopFollowsTheCameraAndAllStopWhenAnEncounterStarts)
{
    AddEffect(world->Camera.position + fpVector2(450.0f, 0.0f), "reactor_loop", 0.6f, 900.0f);
    Frame();
    world->Camera.position.x += 450.0f;
    Frame();
    Frame(); // the space hands a new volume on at its next update
    ASSERT_EQ(sounds.Playing(ISoundPlayer::kLoop).size(), 1u);
    EXPECT_NEAR(sounds.Playing(ISoundPlayer::kLoop)[0].volume, 0.6f, 1e-5f);
    world->Camera.position.x += 2000.0f;
    Frame();
    EXPECT_TRUE(sounds.Playing(ISoundPlayer::kLoop).empty()) << "stopped out of range";
    world->Camera.position.x -= 2000.0f;
    Frame();
    EXPECT_EQ(sounds.Playing(ISoundPlayer::kLoop).size(), 1u) << "started again in range";
    world->EncounterStarted.Emit();
    Frame();
    EXPECT_TRUE(sounds.Playing(ISoundPlayer::kLoop).empty());
}

TEST_F(AmbientLoopPlayerTest, OnTheSpaceMapLoopsAreScaledByTheSpaceFactor)
{
    AddEffect(world->Camera.position, "reactor_loop", 0.6f, 900.0f);
    session->EnterSpaceMap();
    Frame();
    ASSERT_EQ(sounds.Playing(ISoundPlayer::kLoop).size(), 1u);
    EXPECT_NEAR(sounds.Playing(ISoundPlayer::kLoop)[0].volume,
                Constants::GetDefault().constantSoundsSpaceFactor * 0.6f, 1e-5f);
}

// Both requests lie 5100 - 100 = 5000 px from the camera and differ only in the last field. The
// one that is not global drops to 0.1, not to silence.
TEST_F(AmbientLoopPlayerTest, QueuedSoundsPlayOnceAGlobalOneAtFullVolumeWhereverTheCameraIs)
{
    session->soundRequests.push_back({const_string_ref("shot_small"), 5100.0f, 200.0f, 1.0f, 1.0f, true});
    session->soundRequests.push_back({const_string_ref("shot_small"), 5100.0f, 200.0f, 1.0f, 1.0f, false});
    Frame();
    EXPECT_TRUE(session->soundRequests.empty());
    ASSERT_EQ(sounds.sounds.size(), 2u);
    EXPECT_FLOAT_EQ(sounds.sounds[1].volume, 1.0f) << "global";
    EXPECT_FLOAT_EQ(sounds.sounds[2].volume, 0.1f) << "5000 px from the camera, past the far distance";
    Frame();
    EXPECT_EQ(sounds.sounds.size(), 2u) << "each plays once";
}

// Requests must be consumed even with nothing to play them, or the queue would keep growing.
TEST_F(AmbientLoopPlayerTest, WithoutASoundPlayerTheQueueIsEmptiedAndWithoutChannelsTheMusicIsLeftAlone)
{
    player = std::make_unique<AmbientLoopPlayer>(nullptr, nullptr, nullptr, *world);
    AddEffect(world->Camera.position, "reactor_loop", 0.6f, 900.0f);
    session->soundRequests.push_back({const_string_ref("shot_small"), 0.0f, 0.0f, 1.0f, 1.0f, false});
    Request("battle", 0.0f);
    Frame();
    EXPECT_TRUE(session->soundRequests.empty());
}

TEST_F(AmbientLoopPlayerTest, WithoutACrossFadeANewTrackReplacesTheOldOnTheCurrentChannel)
{
    Request("battle", 0.0f);
    Frame();
    EXPECT_EQ(Current().track, "battle");
    EXPECT_TRUE(Current().playing);
    EXPECT_FLOAT_EQ(Current().volume, session->ambientVolume);
    // Set by hand, as if left over from an earlier fade; the change of track has to stop it.
    Other().playing = true;
    const int32_t current = AmbientLoopPlayer::GetCurrentChannel();
    Request("calm", 0.0f);
    Frame();
    EXPECT_EQ(AmbientLoopPlayer::GetCurrentChannel(), current);
    EXPECT_EQ(Current().track, "calm");
    EXPECT_FALSE(Other().playing) << "the other channel fades out";
}

// After 0.5 of 2 s the mix is 0.75 to 0.25, multiplied by the ambient volume of 0.8. The
// references old and next are taken before the swap, because Current and Other trade places at 2
// s.
TEST_F(AmbientLoopPlayerTest, ACrossFadeMixesTheChannelsAndSwapsThemAtItsEnd)
{
    Request("battle", 0.0f);
    Frame();
    MusicChannel& old = Current();
    session->ambientVolume = 0.8f;
    Request("calm", 2.0f);
    Frame(0.5f);
    MusicChannel& next = Other();
    EXPECT_EQ(next.track, "calm");
    EXPECT_FLOAT_EQ(old.volume, 0.8f * 0.75f);
    EXPECT_FLOAT_EQ(next.volume, 0.8f * 0.25f);
    Frame(1.0f);
    Frame(0.5f);
    EXPECT_EQ(&Current(), &next) << "swapped at the end";
    EXPECT_FALSE(old.playing);
    Frame();
    EXPECT_FLOAT_EQ(next.volume, 0.8f);
}

// Ten frames make 5 s, longer than the whole fade, yet elapsed stays at 1 of 2 s and the mix at
// one half each.
TEST_F(AmbientLoopPlayerTest, HoldingACrossFadeKeepsItsMixAndNeverSwaps)
{
    Request("battle", 0.0f);
    Frame();
    const int32_t current = AmbientLoopPlayer::GetCurrentChannel();
    Request("calm", 2.0f, 1.0f, true);
    for (int i = 0; i < 10; ++i)
        Frame();
    EXPECT_EQ(AmbientLoopPlayer::GetCurrentChannel(), current);
    EXPECT_FLOAT_EQ(Current().volume, 0.5f);
    EXPECT_FLOAT_EQ(Other().volume, 0.5f);
    EXPECT_FLOAT_EQ(session->playback.elapsed, 1.0f);
}

// An unchanged request does not restart its track on the second frame; only the event makes it
// play again.
TEST_F(AmbientLoopPlayerTest, AfterACutsceneTheSameTrackStartsAgain)
{
    Request("battle", 0.0f);
    Frame();
    Frame();
    EXPECT_EQ(Current().plays, 1);
    session->cutsceneFinishedEvent.Emit();
    Frame();
    EXPECT_EQ(Current().plays, 2);
}

// playback.track is the track faded from, playback.name the one faded to. The saved 1 s plus this
// frame's 0.5 s is 1.5 of 2 s, hence 0.25 to 0.75. The player is made anew because the one from
// SetUp began before this state was written.
TEST_F(AmbientLoopPlayerTest, ACrossFadeSavedHalfWayIsResumedFromThePreviousTrack)
{
    session->playback.track = const_string_ref("battle");
    Request("calm", 2.0f, 1.0f);
    MakePlayer();
    MusicChannel& resumed = Current();
    Frame(0.5f);
    EXPECT_EQ(resumed.track, "battle");
    EXPECT_TRUE(resumed.playing);
    EXPECT_EQ(Other().track, "calm");
    EXPECT_FLOAT_EQ(resumed.volume, 0.25f);
    EXPECT_FLOAT_EQ(Other().volume, 0.75f);
}

// The updates run 0, 0.5, 1 and 2 s after the track starts. A channel found silent early does not
// yet count as ended; later the choice is emptied, so another track can be picked.
TEST_F(AmbientLoopPlayerTest, ATrackPlayedOnceThatEndedLetsTheMusicChooseAgain)
{
    session->musicChoice = "battle";
    Request("battle", 0.0f);
    session->playback.mode = 0;
    Frame();
    Current().playing = false;
    Frame(0.5f);
    EXPECT_EQ(session->musicChoice, "battle") << "not within the first second";
    Frame(1.0f);
    Frame();
    EXPECT_TRUE(session->musicChoice.empty());
}

// The player ends a quarter of the way into a fade, so without the reset the channels would keep
// their mixed volumes for whatever plays on them next.
TEST_F(AmbientLoopPlayerTest, ItsEndStopsBothChannelsAndSetsThemBackToFullVolume)
{
    Request("battle", 2.0f);
    Frame();
    player.reset();
    for (const MusicChannel& channel : channels) {
        EXPECT_FALSE(channel.playing);
        EXPECT_FLOAT_EQ(channel.volume, 1.0f);
    }
}

} // namespace
} // namespace vek
