// Step sounds from the frame markers of an actor's clips.
#include "engine/graphics/characters/RigidCharacter.h"
#include "game/battle/presentation/RigidCharacterSimulator.h"
#include "game/definitions/actors/ActorDefinition.h"
#include "game/definitions/presentation/AnimationMarkerDefinition.h"
#include "game/world/entities/Actor.h"

#include "../../../support/CharacterFixture.h"
#include "../../../support/HeadlessBattle.h"

#include <gtest/gtest.h>

#include <memory>
#include <string_view>

namespace vek::test {
namespace {

constexpr std::string_view kWalk = "grunt_step";
constexpr std::string_view kClimb = "grunt_rung";

// Gives each test a grunt with a walk and a climb sound of its own and a chain character whose
// first clip carries one marker. Tests either let the clip reach the marker or call the handler
// directly, then count the sound requests in the session.
class FrameMarkerTest : public HeadlessBattle
{
protected:
    void SetUp() override
    {
        HeadlessBattle::SetUp();
        grunt = &SpawnAt("pirate_grunt", {3, 2});
        GiveBox(*grunt);
        // A copy, because the definition is shared and the cues set here must not reach other
        // actors or tests. Both of the actor's pointers have to name the copy, or the two would
        // disagree.
        auto definition = std::make_shared<ActorDefinition>(*grunt->ActorDef);
        definition->walkSound = const_string_ref(kWalk);
        definition->climbSound = const_string_ref(kClimb);
        grunt->ActorDef = definition;
        grunt->Definition = definition;
        RigidCharacterData data = ChainCharacter();
        data.clips[0].markers = {{0.5f, "footstep"}};
        record().character = std::make_shared<RigidCharacter>(ChainDefinition(data));
        // Drops whatever spawning asked for, so that counts start from zero.
        session->soundRequests.clear();
    }
    RigidCharacterSimulator::CharacterRecord& record() { return world->Characters->Registry[grunt->Id]; }
    int32_t Count(std::string_view cue) const
    {
        int32_t count = 0;
        for (const SoundRequest& request : session->soundRequests)
            count += request.cue.view() == cue;
        return count;
    }

    Actor* grunt = nullptr;
};

// Changes a sample marker for one test and puts it back.
class MarkerOverride
{
public:
    // The record is edited in place, so code that looks it up in the table sees the new values.
    // The member order matters: m_record is found first, then m_own copies it, and only then does
    // the body change it.
    MarkerOverride(const char* name, int32_t skip, float reset, float minRepeat)
        : m_record(AnimationMarkerDefinition::GetTable().Find(name)), m_own(*m_record)
    {
        m_record->frameSkipCount = skip;
        m_record->resetTime = reset;
        m_record->minRepeatTime = minRepeat;
    }
    // Runs at the end of the scope even when an assertion returns early, so the next case or test
    // finds the old values.
    ~MarkerOverride() { *m_record = m_own; }

private:
    std::shared_ptr<AnimationMarkerDefinition> m_record;
    AnimationMarkerDefinition m_own;
};

TEST_F(FrameMarkerTest, AClipsFootstepReachesTheHandlerAndSoundsAtTheActor)
{
    RigidCharacter& character = *record().character;
    const uint32_t id = grunt->Id;
    RigidCharacterSimulator& characters = *world->Characters;
    // The character reports only the marker's name; the closure adds the entity whose definition
    // names the cue. The id is captured by value, while the simulator is held by reference and has
    // to outlive the character's updates.
    character.onFrameMarker = [&characters, id](const std::string& marker) {
        characters.OnFrameMarker(marker, id);
    };
    AnimationPlayRequest wave;
    wave.clipName = "Wave";
    ASSERT_TRUE(character.GetAnimationPlayer().Play(wave));
    // The marker sits at 0.5: the first update stops at 0.4 and stays silent, the second goes on
    // to 0.6 and passes it once.
    character.Update(0.4f);
    EXPECT_EQ(Count(kWalk), 0);
    character.Update(0.2f);
    ASSERT_EQ(Count(kWalk), 1);
    const SoundRequest& sound = session->soundRequests.back();
    const PhysicsBody& body = grunt->Body;
    // The sound comes from the middle of the body's box: position, plus the box's offset, plus
    // half its size.
    const fpVector2 centre = body.GetPosition() + body.BoxOrigin + body.BoxSize * 0.5f;
    EXPECT_FLOAT_EQ(sound.x, centre.x);
    EXPECT_FLOAT_EQ(sound.y, centre.y);
    EXPECT_FLOAT_EQ(sound.volume, 1.0f);
    ASSERT_EQ(record().frameMarkers.size(), 1u);
    EXPECT_EQ(record().frameMarkers[0].count, 1);
}

TEST_F(FrameMarkerTest, SkippedAndTooEarlyArrivalsAreSilent)
{
    struct Arrival
    {
        float after; // seconds since the one before
        bool sounds;
    };
    struct Case
    {
        const char* what;
        const char* marker;
        int32_t skip;
        float reset;
        float minRepeat;
        std::string_view cue;
        std::vector<Arrival> arrivals;
    };
    // In the first case arrivals 1 and 2 are skipped, and 3 and 4 sound. The gap of 0.5 s is
    // longer than the reset time of 0.3 s, so the next arrival counts as the first again and two
    // more are silent. In the second case the arrival 0.1 s after the sound is silent, and the one
    // 0.15 s later plays.
    const Case cases[] = {
        {"skip 2: silent twice, then sounding; run out, the count starts again",
         "footstep",
         2,
         0.3f,
         0.3f,
         kWalk,
         {{0.0f, false},
          {0.1f, false},
          {0.1f, true},
          {0.1f, true},
          {0.5f, false},
          {0.1f, false},
          {0.1f, true}}},
        {"a repeat before the minimum time is silent",
         "footstep",
         0,
         0.3f,
         0.1f,
         kWalk,
         {{0.0f, true}, {0.1f, false}, {0.15f, true}}},
        {"the climb marker plays the climb sound",
         "rung",
         1,
         0.5f,
         0.5f,
         kClimb,
         {{0.0f, false}, {0.2f, true}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const MarkerOverride marker(c.marker, c.skip, c.reset, c.minRepeat);
        // Cases share the grunt, and two of them share a marker name, so a count left over would
        // shift the next case.
        record().frameMarkers.clear();
        for (size_t i = 0; i < c.arrivals.size(); ++i) {
            SCOPED_TRACE(i);
            // Time passes before the arrival, so an entry can run out first and the arrival then
            // opens a new one.
            RigidCharacterSimulator::UpdateFrameMarkers(record(), c.arrivals[i].after);
            // Requests pile up in the session over all the cases, so only the difference belongs
            // to this arrival.
            const int32_t before = Count(c.cue);
            world->Characters->OnFrameMarker(c.marker, grunt->Id);
            EXPECT_EQ(Count(c.cue) - before, c.arrivals[i].sounds ? 1 : 0);
        }
    }
}

TEST_F(FrameMarkerTest, UnknownMarkersAndEntitiesAreIgnored)
{
    // An unknown name must not even leave an entry behind, whereas the second call has a known
    // marker but an id that no entity here has.
    world->Characters->OnFrameMarker("cough", grunt->Id);
    EXPECT_TRUE(record().frameMarkers.empty());
    world->Characters->OnFrameMarker("footstep", grunt->Id + 1000);
    EXPECT_TRUE(session->soundRequests.empty());
}

} // namespace
} // namespace vek::test
