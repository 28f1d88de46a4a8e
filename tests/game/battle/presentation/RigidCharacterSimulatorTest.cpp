// The battle's rigid characters: made and dropped with their entities, following the animation machine,
// aimed, and measured for the aim curve.
#include "game/battle/presentation/RigidCharacterSimulator.h"
#include "engine/foundation/math/Random.h"
#include "engine/graphics/characters/RigidCharacter.h"
#include "engine/graphics/characters/RigidCharacterDefinition.h"
#include "engine/runtime/behavior/BehaviorMachine.h"
#include "game/definitions/actors/ActorDefinition.h"
#include "game/definitions/objects/GameObjectModes.h"
#include "game/definitions/objects/StateMachineDefinition.h"
#include "game/definitions/presentation/AnimationMarkerDefinition.h"

#include "../../../support/BattleFixture.h"
#include "../../../support/ScopedRow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <set>

namespace vek::test {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kFrame = 1.0f / 60.0f;
// Just short of a quarter turn, so that rounding cannot carry an aim past the vertical.
constexpr float kAimLimit = kPi / 2.0f - 0.001f;

class RigidCharacterSimulatorTest : public BattleFixture
{
protected:
    void SetUp() override
    {
        BattleFixture::SetUp();
        Build();
    }

    RigidCharacterSimulator& Characters() const { return *world->Characters; }
    // The reference is good only until the character is made again or its entity leaves, so tests
    // that recreate a character fetch it afresh.
    RigidCharacter& CharacterOf(const Entity& entity) const
    {
        const RigidCharacterSimulator::CharacterRecord* record = Characters().FindCharacter(entity.Id);
        EXPECT_TRUE(record && record->character);
        return *record->character;
    }
    // The actor's definition, copied so that one test may change it.
    static ActorDefinition& OwnDefinition(Actor& actor)
    {
        auto copy = std::make_shared<ActorDefinition>(*actor.ActorDef);
        // Both pointers have to lead to the copy; otherwise code reading through the other one
        // would still see the shared definition. The actor keeps the copy alive, which makes the
        // returned reference good for as long as neither pointer is replaced.
        actor.ActorDef = copy;
        actor.Definition = copy;
        return *copy;
    }
    // Aimed as the aim state shows it: the measured compound over the character's own clips.
    static void PlayAimCompound(RigidCharacter& character)
    {
        // No clip name is set: channel and sub-player 2 pick what plays. The tests hand the same 2
        // to SetAimPose, so the pose they set acts on what was started here. A failed ASSERT
        // leaves only this helper, not the test that called it.
        AnimationPlayRequest aimed;
        aimed.channel = 2;
        aimed.subPlayer = 2;
        aimed.playMode = kPlayLoop;
        ASSERT_TRUE(character.GetAnimationPlayer().Play(aimed));
    }
};

TEST_F(RigidCharacterSimulatorTest, AnEntityHasItsCharacterFromJoiningToLeaving)
{
    Actor& actor = SpawnActor("crew_gunner", {300.0f, 200.0f});
    // The id is kept apart because the actor itself may be gone after the frame, when the record
    // is looked up once more.
    const uint32_t id = actor.Id;
    const RigidCharacterSimulator::CharacterRecord* record = Characters().FindCharacter(id);
    ASSERT_NE(record, nullptr);
    ASSERT_NE(record->character, nullptr);
    // Should the definition lack the shape, -2 is compared instead of reading an empty optional.
    EXPECT_EQ(record->rightEyeShape, record->character->GetDefinition().FindShape("Eye.R").value_or(-2));
    EXPECT_GT(record->rightFootDepth, 0.0f) << "the foot lies below the placement point at rest";
    Entities().RemoveEntity(actor, false);
    // The check waits for a frame to pass after the removal, so it asks nothing about the record
    // in between.
    Frame();
    EXPECT_EQ(Characters().FindCharacter(id), nullptr);
}

TEST_F(RigidCharacterSimulatorTest, AnEntityWhoseCharacterDoesNotLoadHasNoRecord)
{
    Actor& actor = SpawnActor("crew_gunner");
    actor.GetVisualRig().RigidCharacter = const_string_ref("Characters/Crew/nobody");
    // Spawning has already made a character with the good name. Making it again under a name that
    // does not load must also drop the earlier record, not leave the old character in place.
    Characters().RecreateCharacter(actor);
    EXPECT_EQ(Characters().FindCharacter(actor.Id), nullptr);
}

TEST_F(RigidCharacterSimulatorTest, AimWeightsBlendUpFrontAndDown)
{
    struct Case
    {
        float angle;
        std::array<float, 3> weights;
    };
    // Negative angles aim up. There the up channel is full and front has 1 - |angle| / (pi/2), so
    // -pi/4 gives it 0.5; from zero downwards front is full and down grows as angle / (pi/2). Past
    // a quarter turn the weights stay as they are, as pi shows.
    const Case cases[] = {
        {-kPi / 2.0f, {1.0f, 0.0f, 0.0f}}, {-kPi / 4.0f, {1.0f, 0.5f, 0.0f}}, {0.0f, {0.0f, 1.0f, 0.0f}},
        {kPi / 4.0f, {0.0f, 1.0f, 0.5f}},  {kPi / 2.0f, {0.0f, 1.0f, 1.0f}},  {kPi, {0.0f, 1.0f, 1.0f}},
    };
    for (const Case& c : cases) {
        const std::array<float, 3> weights = RigidCharacterSimulator::AimWeights(c.angle);
        for (size_t i = 0; i < 3; ++i)
            EXPECT_NEAR(weights[i], c.weights[i], 1e-6f) << "angle " << c.angle << ", channel " << i;
    }
}

// A machine of leaf states whose properties the test sets; "done" leads from "Nope" to "After".
class StateSyncTest : public RigidCharacterSimulatorTest
{
protected:
    void SetUp() override
    {
        RigidCharacterSimulatorTest::SetUp();
        // All states are added before any pointer to one is taken below, since a growing vector
        // may move its elements. The order matters too: the properties are set by index, 1 for
        // ":Stop" and 3 for "Missing".
        for (const char* name : {"Idle", ":Stop", "Nope", "Missing", "After", "Walk"}) {
            StateMachineDefinition::State& state = states.emplace_back();
            state.Name = name;
        }
        states[1].Properties.GetOrAdd("Channel") = Variant(int32_t(0));
        // "Missing" gets a fallback and "Nope" gets none, which is the whole difference between
        // the two when their clips are not found.
        states[3].Properties.GetOrAdd("FallbackAnimation") = Variant(std::string("Walk"));
        BehaviorMachineState::StateCreationData data;
        data.name = "test";
        data.initialState = "Idle";
        for (StateMachineDefinition::State& state : states) {
            auto leaf = std::make_shared<BehaviorMachineState::StateCreationData>();
            leaf->name = state.Name;
            // The machine reaches the state's properties through this raw pointer, so the vector
            // must neither grow nor go away while the machine is in use; as a member of the
            // fixture it stays for the whole test.
            leaf->userData = &state;
            if (state.Name == "Nope")
                leaf->transitions.push_back({"done", "After", true});
            data.children.push_back(leaf);
        }
        actor = &SpawnActor("crew_gunner", {300.0f, 200.0f});
        actor->AnimationMachine = std::make_shared<BehaviorMachine>(data, nullptr);
        // The character made on spawning followed the actor's first machine. Making it again
        // starts it on the initial state of the one just put in.
        Characters().RecreateCharacter(*actor);
    }
    void Enter(const std::string& state)
    {
        actor->AnimationMachine->RequestState(state);
        // The flag is raised before each pass in these tests, so none of them relies on an earlier
        // pass having left it set.
        actor->AnimationChanged = true;
        Characters().UpdateFirstPass(kFrame);
    }
    // Looked up on each call, so that a test never holds the player of a character that has been
    // replaced.
    AnimationPlayer& Player() const { return CharacterOf(*actor).GetAnimationPlayer(); }

    std::vector<StateMachineDefinition::State> states;
    Actor* actor = nullptr;
};

TEST_F(StateSyncTest, AStopStateStopsItsChannelAndPlaysNothing)
{
    // Without this check the test would pass even if nothing had ever played on the layer.
    EXPECT_FALSE(Player().IsLayerDone(0)) << "the initial state plays its clip at creation";
    Enter(":Stop");
    EXPECT_TRUE(Player().IsLayerDone(0));
    EXPECT_EQ(actor->AnimationMachine->GetName(), ":Stop");
}

TEST_F(StateSyncTest, AMissingClipTriesTheFallbackAndElseEndsTheStateAtOnce)
{
    Enter("Missing");
    EXPECT_FALSE(Player().IsLayerDone(0)) << "the fallback clip plays";
    // With a fallback found the state has to last, so the step must find no event waiting. "Nope"
    // below has neither clip nor fallback: the pass sends "done", and the next step follows it to
    // "After".
    EXPECT_FALSE(actor->AnimationMachine->Step()) << "no done was sent";
    Enter("Nope");
    EXPECT_TRUE(actor->AnimationMachine->Step());
    EXPECT_EQ(actor->AnimationMachine->GetName(), "After");
}

// A walk switches its actor's machine to its state by name, with no step of the machine: the character
// follows all the same, from the clip's start.
TEST_F(StateSyncTest, AStateSwitchedToByNamePlaysItsClipFromItsStart)
{
    // Ten frames bring the idle clip to about 0.17 s, well past the five frames asked for below. A
    // clip that merely carried the old time on would then show up at once.
    for (int32_t frame = 0; frame < 10; ++frame) {
        actor->AnimationChanged = true;
        Characters().UpdateFirstPass(kFrame);
    }
    const float idleTime = Player().GetLayerTime(0);
    ASSERT_GT(idleTime, 5.0f * kFrame);
    actor->AnimationMachine->SetState("Walk");
    actor->AnimationChanged = true;
    Characters().UpdateFirstPass(kFrame);
    // The pass that notices the switch may already advance the new clip by its own frame, so one
    // frame is allowed and no more.
    EXPECT_LE(Player().GetLayerTime(0), kFrame + 1e-4f) << "was " << idleTime;
    EXPECT_FALSE(Player().IsLayerDone(0)) << "the walk clip plays";
    actor->AnimationChanged = true;
    Characters().UpdateFirstPass(kFrame);
    // The state is the same as in the last pass, so the clip must not be started again; its time
    // now has to pass one frame.
    EXPECT_GT(Player().GetLayerTime(0), kFrame) << "and goes on without starting again";
}

// The shipped machine names its states in lower case, the shipped gunner its clips capitalised.
TEST_F(RigidCharacterSimulatorTest, TheSampleGunnerPlaysTheClipOfEachStateWhateverItsCase)
{
    Actor& actor = SpawnActor("crew_gunner", {300.0f, 200.0f});
    ASSERT_EQ(actor.GetAnimationStateName(), "idle");
    RigidCharacter& character = CharacterOf(actor);
    AnimationPlayer& player = character.GetAnimationPlayer();
    EXPECT_FALSE(player.IsLayerDone(0)) << "the idle clip plays";

    actor.RaiseAnimationTrigger("aim");
    actor.AnimationChanged = true;
    // The trigger alone is not checked: it is in this pass that the machine goes to "aim" and the
    // character takes up the clip.
    Characters().UpdateFirstPass(kFrame);
    ASSERT_EQ(actor.GetAnimationStateName(), "aim");
    ASSERT_FALSE(player.IsLayerDone(0)) << "the aim clip plays";
    // The arm is where the aim clip alone puts it at the same time.
    RigidCharacter bare(std::static_pointer_cast<const RigidCharacterDefinition>(
        character.GetDefinition().shared_from_this()));
    // The second character shares the definition and differs only in what plays on it. It starts
    // at the time the actor's clip has reached, and updating by zero poses it there without moving
    // on.
    AnimationPlayRequest aim;
    aim.clipName = "Aim";
    aim.startTime = player.GetLayerTime(0);
    ASSERT_TRUE(bare.GetAnimationPlayer().Play(aim));
    bare.Update(0.0f);
    AffineTransform expected, muzzle;
    ASSERT_TRUE(bare.GetBoneTransform("Muzzle", expected, -1));
    ASSERT_TRUE(character.GetBoneTransform("Muzzle", muzzle, -1));
    // The bare character was never placed, so the actor's position is taken off before the two
    // muzzles are compared.
    EXPECT_NEAR(muzzle.translation.x - character.position.x, expected.translation.x, 0.01f);
    EXPECT_NEAR(muzzle.translation.y - character.position.y, expected.translation.y, 0.01f);
}

TEST_F(RigidCharacterSimulatorTest, AMarkerSoundsFromItsThirdArrivalUntilItsEntryRunsOut)
{
    ScopedRow<AnimationMarkerDefinition> row("rung", [](AnimationMarkerDefinition& marker) {
        // The marker names a property and no sound of its own; the sound comes from the actor's
        // definition, which is why the test gives its actor a walkSound below.
        marker.actorProperty = AnimationMarkerDefinition::kWalkSound;
        // Two arrivals are skipped, so the third is the first to sound.
        marker.frameSkipCount = 2;
        marker.resetTime = 0.3f;
        marker.minRepeatTime = 0.3f;
    });
    Actor& actor = SpawnActor("crew_gunner", {300.0f, 200.0f});
    OwnDefinition(actor).walkSound = const_string_ref("step");
    std::vector<int> sounds;
    const auto arrive = [&] {
        // Cleared before each arrival, so every number counts the requests of that arrival alone.
        session->soundRequests.clear();
        Characters().OnFrameMarker("rung", actor.Id);
        sounds.push_back(static_cast<int>(session->soundRequests.size()));
    };
    arrive();
    arrive();
    arrive();
    arrive();
    // The entry runs out once the character has updated past its reset time.
    actor.AnimationChanged = true;
    // Half a second is longer than the reset time of 0.3 s. The count starts over, and the fifth
    // arrival is silent again like the first.
    Characters().UpdateFirstPass(0.5f);
    arrive();
    // The fourth arrival still makes its request though no time has passed since the third:
    // minRepeatTime does not hold it back here.
    EXPECT_EQ(sounds, (std::vector<int>{0, 0, 1, 1, 0}));
}

TEST_F(RigidCharacterSimulatorTest, AnEntityAlwaysDrawsTheSameAlternativesOfItsTextureDeck)
{
    VisualRig::TextureDeck torso;
    // Each of the four alternatives gives another texture to the same shape, so the texture of
    // "Torso" tells which one was drawn.
    for (const char* texture : {"gunner_head", "gunner_leg", "gunner_arm", "eye"})
        torso.push_back({{const_string_ref("Torso"), const_string_ref(texture)}});
    std::set<std::string> looks;
    for (int i = 0; i < 6; ++i) {
        Actor& actor = SpawnActor("crew_gunner", {100.0f * static_cast<float>(i), 200.0f});
        // The empty group has nothing to draw from and is passed over.
        actor.GetVisualRig().TextureDecks = {{}, torso};
        const auto look = [&] {
            // The character is made anew on each call, so an equal answer shows that the draw
            // repeats and not just that nothing changed. The name is returned as a string of its
            // own, since the next call replaces the character it came from.
            Characters().RecreateCharacter(actor);
            RigidCharacter& character = CharacterOf(actor);
            return character.GetShapeTexture(*character.GetDefinition().FindShape("Torso")).name.str();
        };
        const std::string first = look();
        EXPECT_FALSE(first.empty());
        EXPECT_EQ(look(), first) << "entity " << actor.Id;
        looks.insert(first);
    }
    // With six entities and four alternatives some looks must repeat; all that is asked is that
    // they are not all the same.
    EXPECT_GT(looks.size(), 1u) << "entities differ";
}

TEST_F(RigidCharacterSimulatorTest, TheGunnersAimCurvePutsTheMuzzleWhereItsCharacterHasIt)
{
    const fpVector2 position(300.0f, 200.0f);
    Actor& actor = SpawnActor("crew_gunner", position);
    const AimCurve& curve = actor.AimCurve;
    ASSERT_FALSE(curve.wholeTurn);
    RigidCharacter& character = CharacterOf(actor);
    PlayAimCompound(character);
    for (int k = 0; k <= 8; ++k) {
        // The samples go from straight down (k = 0) over level (k = 4) to straight up (k = 8) in
        // steps of pi/8.
        const float angle = kPi / 2.0f - static_cast<float>(k) * kPi / 8.0f;
        Characters().SetAimPose(actor, angle, 2);
        // An update by zero puts the new pose on the bones without moving the clip on, so the
        // samples differ in their angle alone.
        character.Update(0.0f);
        AffineTransform muzzle;
        ASSERT_TRUE(Characters().GetBoneTransform(actor.Id, "Muzzle", muzzle, -1));
        const fpVector2 expected = curve.GetMuzzlePosition(position, angle);
        EXPECT_NEAR(muzzle.translation.x, expected.x, 0.01f) << "sample " << k;
        EXPECT_NEAR(muzzle.translation.y, expected.y, 0.01f) << "sample " << k;
        // The first two entries of the linear part are where the bone's own x axis points, so
        // their atan2 is the angle at which the muzzle is drawn.
        EXPECT_NEAR(std::atan2(muzzle.linear[1], muzzle.linear[0]), curve.Evaluate(angle).angle, 1e-4f)
            << "sample " << k;
    }
    // Screen y grows downwards, so the lower muzzle has the greater offset.
    EXPECT_GT(curve.poses[0].offset.y, curve.poses[8].offset.y) << "aimed down, the muzzle is lower";
}

// Shots leave from the muzzle as drawn: the curve measured facing right serves a gunner mirrored to the left.
TEST_F(RigidCharacterSimulatorTest, AMirroredGunnersMuzzleIsWhereItsAimCurvePutsItAtEveryAngle)
{
    const fpVector2 position(300.0f, 200.0f);
    Actor& actor = SpawnActor("crew_gunner", position);
    // If the gunner did not mirror, the pass facing left would prove nothing about mirroring.
    ASSERT_EQ(actor.Definition->directionMode, kDirectionFlipX) << "the sample gunner mirrors";
    RigidCharacter& character = CharacterOf(actor);
    PlayAimCompound(character);
    for (const float facing : {1.0f, -1.0f})
        for (int k = 0; k <= 8; ++k) {
            // Within the aim's reach, a hair short of the vertical, where the curve's front half ends.
            const float relative =
                std::clamp(kPi / 2.0f - static_cast<float>(k) * kPi / 8.0f, -kAimLimit, kAimLimit);
            actor.Facing = {facing, 0.0f};
            // The expected muzzle is worked out from the actor alone, so its facing and aim angle
            // must agree with the pose set on the character.
            actor.AimAngle = relative;
            Characters().SetAimPose(actor, relative, 2);
            actor.AnimationChanged = true;
            // Unlike the test before, this goes through the simulator's pass, so that the
            // character takes up the actor's facing; zero time keeps the clip where it is.
            Characters().UpdateFirstPass(0.0f);
            AffineTransform muzzle;
            ASSERT_TRUE(Characters().GetBoneTransform(actor.Id, "Muzzle", muzzle, -1));
            const fpVector2 expected = Actor::GetMuzzlePosition(actor);
            EXPECT_NEAR(muzzle.translation.x, expected.x, 0.01f) << "facing " << facing << ", sample " << k;
            EXPECT_NEAR(muzzle.translation.y, expected.y, 0.01f) << "facing " << facing << ", sample " << k;
            const float drawn = std::atan2(muzzle.linear[1], muzzle.linear[0]);
            const float curve = actor.AimCurve.Evaluate(Actor::GetNormalizedAimAngle(actor)).angle;
            // Turned to the left the two angles may lie on either side of pi. Drawn at 3.14 and
            // measured as -3.14 they differ by 6.28, which the remainder brings back to almost
            // zero.
            EXPECT_NEAR(std::remainder(drawn - curve, 2.0f * kPi), 0.0f, 1e-4f)
                << "facing " << facing << ", sample " << k;
        }
}

TEST_F(RigidCharacterSimulatorTest, WithoutAMuzzleTheAimPivotsHalfTheCollisionBoxUp)
{
    Actor& actor = SpawnActor("crew_gunner", {300.0f, 200.0f});
    // The box is set before the character is made again, because the aim is measured at that
    // point.
    OwnDefinition(actor).collisionBox = fpRect(-30.0f, -50.0f, 60.0f, 50.0f);
    actor.GetVisualRig().RigidCharacter = const_string_ref("Characters/Objects/crate");
    Characters().RecreateCharacter(actor);
    ASSERT_NE(Characters().FindCharacter(actor.Id), nullptr);
    // The box is 50 high, and half of it is 25.
    EXPECT_FLOAT_EQ(actor.AimCurve.pivotHeight, 25.0f);
}

} // namespace
} // namespace vek::test
