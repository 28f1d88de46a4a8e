// Blinking eyes and the head and jaw of a speaking actor.
#include "engine/foundation/math/Random.h"
#include "engine/foundation/math/SimplexNoise.h"
#include "engine/graphics/characters/RigidCharacter.h"
#include "game/battle/presentation/RigidCharacterSimulator.h"

#include "../../../support/CharacterFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace vek::test {
namespace {

using Record = RigidCharacterSimulator::CharacterRecord;

// A head on a torso with two eyes and a jaw on the head.
std::shared_ptr<RigidCharacter> FaceCharacter()
{
    // Bones refer to their parents by index: the torso is 0, the head 1 and the jaw 2, and the
    // tests read the transforms by these numbers.
    RigidCharacterData data;
    data.bones = {{"Torso", -1, {}}, {"Head", 0, {0, -40, 0, 1, 1}}, {"Jaw", 1, {0, -2, 0, 1, 1}}};
    CharacterShape eye;
    eye.size = {4, 4};
    // One shape is renamed and copied in three times, all on the head. The order fixes the indices
    // the blink test expects: Face 0, Eye.R 1 and Eye.L 2.
    for (const char* name : {"Face", "Eye.R", "Eye.L"}) {
        eye.name = name;
        eye.bone = 1;
        data.shapes.push_back(eye);
    }
    return std::make_shared<RigidCharacter>(ChainDefinition(data));
}

float TurnOf(const AffineTransform& bone)
{
    // The angle of the bone's x axis in radians, which a uniform positive scale does not change.
    return std::atan2(bone.linear[1], bone.linear[0]);
}

// The functions under test are static and work on a record alone, so this needs no battle, only
// the global random generator.
class CharacterFaceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fixed seed gives each test the same sequence of intervals.
        Random::InitGlobal(5);
        record.character = FaceCharacter();
    }
    void TearDown() override { Random::ShutdownGlobal(); }
    const AffineTransform& Bone(size_t index) const { return record.character->GetBoneTransforms()[index]; }

    Record record;
};

TEST_F(CharacterFaceTest, EyesCloseForATenthOfASecondEveryThreeToTwelveSeconds)
{
    RigidCharacterSimulator::StartBlinking(record);
    ASSERT_EQ(record.rightEyeShape, 1);
    ASSERT_EQ(record.leftEyeShape, 2);
    // Draws a number, reseeds and draws again. Equal values show that the first draw was still the
    // first of its sequence, so StartBlinking had taken none before it.
    const float untouched = Random::GetGlobal().NextFloat();
    Random::InitGlobal(5);
    EXPECT_EQ(Random::GetGlobal().NextFloat(), untouched) << "the start draws nothing from the generator";
    RigidCharacterSimulator::UpdateBlink(record, 0.0f);
    EXPECT_GE(record.blinkTimer, 3.0f) << "the first update draws the first interval";
    EXPECT_LE(record.blinkTimer, 12.0f);
    constexpr float kDt = 0.01f;
    std::vector<float> closings;
    std::vector<float> closedFor;
    bool wasClosed = false;
    // This covers 600 seconds. With intervals averaging 7.5 seconds, the middle of 3 and 12, about
    // 79 blinks fit in, well above the 50 asked for below.
    for (int step = 1; step <= 60000; ++step) {
        record.character->Update(kDt);
        RigidCharacterSimulator::UpdateBlink(record, kDt);
        const RigidCharacter::HiddenMask& hidden = record.character->GetHiddenMask();
        ASSERT_EQ(hidden[1], hidden[2]) << "both eyes blink together";
        ASSERT_FALSE(hidden[0]) << "only the eyes";
        // Both lists grow together when the eyes go from open to closed, so back() below belongs
        // to the current blink. The time comes from the step count, which avoids adding up
        // rounding errors.
        if (hidden[1] && !wasClosed)
            closings.push_back(float(step) * kDt), closedFor.push_back(0.0f);
        if (hidden[1])
            closedFor.back() += kDt;
        wasClosed = hidden[1];
    }
    ASSERT_GT(closings.size(), 50u);
    float longest = 0.0f;
    float shortest = 100.0f;
    for (size_t i = 1; i < closings.size(); ++i) {
        longest = std::max(longest, closings[i] - closings[i - 1]);
        shortest = std::min(shortest, closings[i] - closings[i - 1]);
    }
    EXPECT_GE(shortest, 3.0f);
    // Measured from one closing to the next: 12 seconds open, 0.1 closed and up to two steps of
    // rounding make 12.12.
    EXPECT_LE(longest, 12.0f + 0.1f + 2.0f * kDt);
    EXPECT_GT(longest - shortest, 4.0f) << "the intervals vary";
    for (const float closed : closedFor)
        EXPECT_NEAR(closed, 0.1f, 1.5f * kDt);
}

TEST_F(CharacterFaceTest, ACharacterWithoutEyesBlinksNothing)
{
    record.character = std::make_shared<RigidCharacter>(ChainDefinition());
    RigidCharacterSimulator::StartBlinking(record);
    EXPECT_EQ(record.rightEyeShape, -1);
    EXPECT_EQ(record.leftEyeShape, -1);
    // At zero a blink is due, and with both shape indices at -1 there is nothing it may hide.
    record.blinkTimer = 0.0f;
    record.character->Update(0.0f);
    const RigidCharacter::HiddenMask before = record.character->GetHiddenMask();
    RigidCharacterSimulator::UpdateBlink(record, 0.05f);
    EXPECT_EQ(record.character->GetHiddenMask(), before);
}

TEST_F(CharacterFaceTest, ASpeakerMovesHeadAndJawAndSettlesAfterwards)
{
    double clock = 3.0;
    // The clock moves first, so the test can work out the same noise values from it afterwards.
    // The character is updated last because that is when the turns set by UpdateTalk reach the
    // bones.
    const auto talk = [&](bool speaking, float dt) {
        clock += dt;
        RigidCharacterSimulator::UpdateTalk(record, speaking, clock, dt);
        record.character->Update(dt);
    };
    // The blend changes by 5 per second: 0.1 seconds give 0.5, and the next 0.15 would reach 1.25
    // but stop at 1.
    talk(true, 0.1f);
    EXPECT_FLOAT_EQ(record.talkBlend, 0.5f);
    talk(true, 0.15f);
    ASSERT_FLOAT_EQ(record.talkBlend, 1.0f);
    // At a blend of 1 the pose is the pure noise value, here at clock 3.25, so it can be compared
    // directly.
    const float nod = FractalNoise1(4, float(clock / 2.8), 0.9f);
    const float open = std::clamp(FractalNoise1(4, float(clock / 1.3), 1.0f), 0.0f, 1.0f);
    EXPECT_NEAR(TurnOf(Bone(1)), nod - 0.5f, 1e-5f) << "the head turns in the drawing plane";
    // With the opening held between 0 and 1, the turn runs from 0 at an opening of 0.25 to -0.5625
    // at 1.
    const float jawTurn = -(open - 0.25f) * (open - 0.25f);
    // Lengths of the axes are compared, not single components, because the jaw also inherits the
    // turn of the head.
    EXPECT_NEAR(std::hypot(Bone(2).linear[3], Bone(2).linear[4]), std::cos(jawTurn), 1e-5f)
        << "the jaw is foreshortened vertically";
    EXPECT_NEAR(std::hypot(Bone(2).linear[0], Bone(2).linear[1]), 1.0f, 1e-5f) << "but keeps its width";

    // Fades out at the same rate, from 1 over 0.5 to 0.
    talk(false, 0.1f);
    EXPECT_FLOAT_EQ(record.talkBlend, 0.5f);
    talk(false, 0.1f);
    EXPECT_FLOAT_EQ(record.talkBlend, 0.0f);
    EXPECT_FLOAT_EQ(TurnOf(Bone(1)), 0.0f) << "the overrides are gone";
    EXPECT_FLOAT_EQ(Bone(2).linear[4], 1.0f);
}

} // namespace
} // namespace vek::test
