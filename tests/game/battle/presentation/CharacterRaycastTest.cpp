// Rays against the hit boxes of a character and its attachments.
#include "engine/graphics/characters/RigidCharacter.h"
#include "game/battle/presentation/RigidCharacterSimulator.h"

#include "../../../support/CharacterFixture.h"

#include <gtest/gtest.h>

#include <memory>

namespace vek::test {
namespace {

constexpr uint32_t kEntity = 7;
// Bit 2 alone. The filter cases below build on it: 4 has this bit, 2 has not, and -7 (binary
// ...11111001) has bits 1 and 2 clear, so it leaves the hat out.
constexpr int32_t kHatMask = 4;

// The chain character at (100, 50), whose box "Torso" spans x 106 to 114 and y 48 to 52.
class CharacterRaycastTest : public ::testing::Test
{
protected:
    void SetUp() override { Place(std::make_shared<RigidCharacter>(ChainDefinition())); }
    // The position is set before Update(0), which works out the bones, and so the boxes, without
    // moving time on. The raw pointer must be read before the move, which empties the parameter;
    // from then on the registry's record keeps the character alive. A second call replaces the
    // first character and moves the pointer along with it.
    void Place(std::shared_ptr<RigidCharacter> character)
    {
        character->position = {100.0f, 50.0f};
        character->Update(0.0f);
        body = character.get();
        characters.Registry[kEntity].character = std::move(character);
    }
    // A second chain on the body's root bone, with the hat's selection bit; its box lies right of the body's.
    void AddHat()
    {
        ASSERT_TRUE(body->Attach("Hat", "Root", "", kHatMask,
                                 std::make_shared<RigidCharacter>(ChainDefinition()), 0.0f));
        // The child takes its place from the parent's update, so this must come before its root
        // bone is read.
        body->Update(0.0f);
        AffineTransform root;
        ASSERT_TRUE(body->GetAttachments().front().child->GetBoneTransform("Root", root, -1));
        hatCentreX = root.translation.x;
        // The box reaches 4 to each side of the root bone, as the body's 106 to 114 does around
        // 110. The check makes sure that the two boxes leave a gap, without which the tests could
        // not tell which one was hit.
        ASSERT_GT(hatCentreX - 4.0f, 114.0f);
    }
    bool Cast(fpVector2 start, fpVector2 displacement, int32_t filter = -1)
    {
        // A fresh record for each cast, so that a miss cannot pass on values of the cast before.
        hit = CharacterRayHit();
        return characters.RaycastCharacters(kEntity, start, displacement, hit, filter);
    }

    RigidCharacterSimulator characters;
    RigidCharacter* body = nullptr;
    CharacterRayHit hit;
    float hatCentreX = 0.0f;
};

TEST_F(CharacterRaycastTest, ARayCrossingABoxAnswersItsEdgeTheOutwardNormalAndWhatIsLeft)
{
    // The ray runs from x 90 to 130 and meets the edge at 106, 16 of its 40 units along, so 1 -
    // 16/40 = 0.6 is left.
    ASSERT_TRUE(Cast({90.0f, 50.0f}, {40.0f, 0.0f}));
    EXPECT_FLOAT_EQ(hit.point.x, 106.0f);
    EXPECT_FLOAT_EQ(hit.point.y, 50.0f);
    EXPECT_FLOAT_EQ(hit.remaining, 0.6f);
    EXPECT_FLOAT_EQ(hit.normal.x, -1.0f);
    EXPECT_FLOAT_EQ(hit.normal.y, 0.0f);
    EXPECT_EQ(hit.partName.view(), "Torso");
    EXPECT_EQ(hit.attachment, nullptr);
}

TEST_F(CharacterRaycastTest, RaysThatMissOrStopShort)
{
    // The first ray passes at y 60, below the box's 48 to 52; the second ends at x 100, 6 short of
    // the edge.
    EXPECT_FALSE(Cast({90.0f, 60.0f}, {40.0f, 0.0f}));
    EXPECT_FALSE(Cast({90.0f, 50.0f}, {10.0f, 0.0f}));
    // Reaching an edge a hair past the end still counts, with nothing left.
    ASSERT_TRUE(Cast({90.0f, 50.0f}, {15.99f, 0.0f}));
    EXPECT_FLOAT_EQ(hit.point.x, 105.99f) << "the ray's end";
    EXPECT_FLOAT_EQ(hit.remaining, 0.0f);
    // The registry holds only kEntity, so the neighbouring id has no character to hit.
    EXPECT_FALSE(characters.RaycastCharacters(kEntity + 1, {90.0f, 50.0f}, {40.0f, 0.0f}, hit, -1));
}

TEST_F(CharacterRaycastTest, ARayFromInsideABoxAnswersItsNearestEdgePointWithNothingLeft)
{
    // The start lies 3 from the left edge, 5 from the right, 1.5 from y 48 and 2.5 from y 52. The
    // nearest point is therefore (109, 48) with the normal pointing to smaller y, although the ray
    // heads left.
    ASSERT_TRUE(Cast({109.0f, 49.5f}, {-40.0f, 0.0f}));
    EXPECT_FLOAT_EQ(hit.point.x, 109.0f);
    EXPECT_FLOAT_EQ(hit.point.y, 48.0f);
    EXPECT_FLOAT_EQ(hit.remaining, 0.0f);
    EXPECT_FLOAT_EQ(hit.normal.x, 0.0f);
    EXPECT_FLOAT_EQ(hit.normal.y, -1.0f);
}

TEST_F(CharacterRaycastTest, TheStartInsideOneBoxIgnoresTheOthers)
{
    AddHat();
    // From inside the body towards the hat: the body's nearest edge, not the hat that the ray crosses.
    ASSERT_TRUE(Cast({113.0f, 50.0f}, {40.0f, 0.0f}));
    EXPECT_FLOAT_EQ(hit.point.x, 114.0f);
    EXPECT_EQ(hit.attachment, nullptr);
}

TEST_F(CharacterRaycastTest, AHiddenShapesBoxIsSkippedUnlessAlwaysActive)
{
    RigidCharacterData data = ChainCharacter();
    // The definition is built from the data, so each change needs a new definition and a new
    // character.
    data.shapes[0].flags = CharacterShape::kHiddenAtRest;
    Place(std::make_shared<RigidCharacter>(ChainDefinition(data)));
    EXPECT_FALSE(Cast({90.0f, 50.0f}, {40.0f, 0.0f}));
    // The flag shares the integer that names the box's bone, hence the OR, which keeps the bone.
    data.hitBoxes[0].bone |= CharacterHitBox::kAlwaysActive;
    Place(std::make_shared<RigidCharacter>(ChainDefinition(data)));
    EXPECT_TRUE(Cast({90.0f, 50.0f}, {40.0f, 0.0f}));
}

TEST_F(CharacterRaycastTest, FiltersChooseTheBodyAndTheAttachments)
{
    AddHat();
    const RigidCharacter::Attachment* hat = &body->GetAttachments().front();
    struct Case
    {
        int32_t filter;
        bool hits;
        float x;
        bool onHat;
    };
    // From the right, the hat comes first.
    const Case cases[] = {
        {-1, true, hatCentreX + 4.0f, true},
        {kHatMask, true, hatCentreX + 4.0f, true},
        {-7, true, 114.0f, false},
        {2, false, 0.0f, false},
    };
    // The ray runs from x 160 to 80, crossing the hat's right edge and then the body's at 114.
    // Filter 4 and the default stop at the hat, -7 passes it and reaches the body, and 2 matches
    // neither.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.filter);
        ASSERT_EQ(Cast({160.0f, 50.0f}, {-80.0f, 0.0f}, c.filter), c.hits);
        if (!c.hits)
            continue;
        EXPECT_FLOAT_EQ(hit.point.x, c.x);
        EXPECT_EQ(hit.attachment, c.onHat ? hat : nullptr);
    }
    body->SetAttachmentHidden("Hat", true);
    // With the hat hidden the ray still crosses the body, so the miss also shows that the hat's
    // bit does not select the body.
    EXPECT_FALSE(Cast({160.0f, 50.0f}, {-80.0f, 0.0f}, kHatMask));
}

TEST_F(CharacterRaycastTest, BoneTransformsOfTheCharacter)
{
    AffineTransform root;
    ASSERT_TRUE(characters.GetBoneTransform(kEntity, "Root", root, -1));
    // The root bone lies 10 to the right of the character's position of 100.
    EXPECT_FLOAT_EQ(root.translation.x, 110.0f);
    EXPECT_FALSE(characters.GetBoneTransform(kEntity, "Tail", root, -1));
    EXPECT_FALSE(characters.GetBoneTransform(kEntity + 1, "Root", root, -1));
}

} // namespace
} // namespace vek::test
