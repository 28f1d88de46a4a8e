/*
 * Checks how a character turns bones, clips, overrides and attachments into world transforms,
 * hidden bits, bounds and quads. A test changes the character, calls Update to have the transforms
 * worked out again, and then reads them or draws into a sink that keeps the quads. Update(0) does
 * this without moving any clip. The expected points follow from the fixture's chain: Root at x =
 * 10, Arm 5 further on with a quarter turn, Hand 3 along the Arm with scale 2.
 */
#include "engine/graphics/characters/RigidCharacter.h"

#include "engine/graphics/batches/IQuadSink.h"

#include "../../../support/CharacterFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace vek {
namespace {

// Keeps copies of the quads in the order they are drawn and ignores their textures, so tests can
// check both count and order.
class CountingSink : public IQuadSink
{
public:
    void AddQuad(const Texture&, const CommonQuad& quad) override { quads.push_back(quad); }
    std::vector<CommonQuad> quads;
};

void ExpectPoint(const fpVector2& actual, float x, float y, const char* what)
{
    // The tolerance takes up the rounding of sines and cosines in turned bones.
    EXPECT_NEAR(actual.x, x, 1e-4f) << what;
    EXPECT_NEAR(actual.y, y, 1e-4f) << what;
}

std::shared_ptr<RigidCharacter> TexturedChain()
{
    auto character = std::make_shared<RigidCharacter>(test::ChainDefinition());
    character->SetShapeTexture(0, test::SquareTexture());
    character->SetShapeTexture(1, test::SquareTexture());
    return character;
}

TEST(RigidCharacter, BoneWorldTransformsChainThroughTheParents)
{
    const auto character = TexturedChain();
    character->position = {100, 50};
    character->Update(0.0f);
    const std::vector<AffineTransform>& bones = character->GetBoneTransforms();
    // Root is 100 + 10, the Arm 5 more. The Arm's x axis points down, so the Hand's 3 units add to
    // y: 50 + 3 = 53. One unit on the Hand counts double, giving 55.
    ExpectPoint(bones[0].Apply({0, 0}), 110, 50, "Root");
    ExpectPoint(bones[1].Apply({0, 0}), 115, 50, "Arm");
    // The Arm's quarter turn points the Hand down (clockwise on screen); the Hand's scale 2 doubles its space.
    ExpectPoint(bones[2].Apply({0, 0}), 115, 53, "Hand");
    ExpectPoint(bones[2].Apply({1, 0}), 115, 55, "a point on the Hand");

    // The Hand lies (15, 3) from the character's position. Scaled by 2 that is (30, 6), the half
    // turn makes it (-30, -6), and from (100, 50) this leads to (70, 44).
    character->scale = {2, 2};
    character->rotation = std::numbers::pi_v<float>;
    character->Update(0.0f);
    ExpectPoint(character->GetBoneTransforms()[2].Apply({0, 0}), 70, 44, "scaled and turned by the character");
}

TEST(RigidCharacter, OverridesReplaceTheLinearPartAndKeepTheTranslation)
{
    const auto character = TexturedChain();
    // No turn at all: the chain lies along x.
    ASSERT_TRUE(character->SetBoneOverride("Arm", {1, 0, 0, 0, 1, 0, 0, 0, 1}));
    character->Update(0.0f);
    ExpectPoint(character->GetBoneTransforms()[1].Apply({0, 0}), 15, 0, "the Arm stays where it was");
    // With the Arm straight, the Hand's 3 units run along x: 15 + 3 = 18.
    ExpectPoint(character->GetBoneTransforms()[2].Apply({0, 0}), 18, 0, "the Hand follows the new turn");
    // A turn about x foreshortens y: the projection drops z.
    const float c = std::cos(1.0f), s = std::sin(1.0f);
    ASSERT_TRUE(character->SetBoneOverride("Hand", {1, 0, 0, 0, c, s, 0, -s, c}));
    character->Update(0.0f);
    // The point is 10 * c away and not 20 * c: the override replaces the Hand's scale of 2 along
    // with its turn.
    ExpectPoint(character->GetBoneTransforms()[2].Apply({0, 10}), 18, 10 * c, "foreshortened");

    character->ClearBoneOverride("Arm");
    character->ClearBoneOverride("Hand");
    // Clearing an override shows in the transforms after the next Update, like setting one.
    character->Update(0.0f);
    ExpectPoint(character->GetBoneTransforms()[2].Apply({0, 0}), 15, 3, "rest pose again");
    EXPECT_FALSE(character->SetBoneOverride("Tail", {}));
}

TEST(RigidCharacter, HiddenBitsComeFromRestFlagsAndClipsAndDecideWhatDraws)
{
    const auto character = TexturedChain();
    CountingSink sink;
    character->Draw(sink);
    EXPECT_EQ(sink.quads.size(), 1u) << "the Palm is hidden at rest";
    // Bits go by shape index, so 1 is the Palm. The mask already holds the rest flags before the
    // first Update.
    EXPECT_TRUE(character->GetHiddenMask()[1]);

    AnimationPlayRequest wave;
    wave.clipName = "Wave";
    ASSERT_TRUE(character->GetAnimationPlayer().Play(wave));
    // Update advances the player as well, to 0.6 and so past the key at 0.5 that shows the Palm.
    character->Update(0.6f);
    EXPECT_FALSE(character->GetHiddenMask()[1]) << "the clip shows it from 0.5";
    // The sink goes on collecting, so it is emptied before every further Draw.
    sink.quads.clear();
    character->Draw(sink);
    ASSERT_EQ(sink.quads.size(), 2u);
    // Both draw at order 0; the tie goes by index, Body first.
    ExpectPoint({sink.quads[0].vertices[0].x, sink.quads[0].vertices[0].y}, 6, -2, "Body's top-left");
    EXPECT_EQ(sink.quads[0].vertices[0].color, 0x80808080u) << "colour premultiplied";

    // The mask is handed out by reference, and Draw follows it directly: with the Body hidden, the
    // Palm alone is left.
    character->GetHiddenMask()[0] = true; // as blinking does, until the next update
    sink.quads.clear();
    character->Draw(sink);
    EXPECT_EQ(sink.quads.size(), 1u);
}

TEST(RigidCharacter, AttachmentsAreSelectedByMaskAndHiddenByName)
{
    const auto character = TexturedChain();
    const auto hat = TexturedChain();
    // The 4 is the bit that selects this attachment in the masks below, and 1.0 is the depth it
    // draws at. Attaching to a bone that does not exist fails.
    ASSERT_TRUE(character->Attach("Hat", "Hand", "Body", 4, hat, 1.0f));
    EXPECT_FALSE(character->Attach("Cape", "Tail", "", 2, TexturedChain(), 0.0f));
    character->Update(0.0f);

    AffineTransform found;
    // With every bit set both characters have a Root to offer, and the character's own is the one
    // returned.
    ASSERT_TRUE(character->GetBoneTransform("Root", found, -1));
    ExpectPoint(found.Apply({0, 0}), 10, 0, "own bone");
    // Bit 4 alone leaves out the character's own bones. The Hand is at (15, 3) and doubles
    // lengths, so 10 along its x axis is 20 down: 3 + 20 = 23.
    ASSERT_TRUE(character->GetBoneTransform("Root", found, 4));
    // The hat's Root sits 10 along the Hand's x axis, which points down at scale 2.
    ExpectPoint(found.Apply({0, 0}), 15, 23, "the hat's bone, placed on the Hand");
    EXPECT_FALSE(character->GetBoneTransform("Root", found, 2)) << "no attachment with bit 2, no own bones";
    EXPECT_FALSE(character->GetBoneTransform("Tail", found, -1)) << "no such bone";
    EXPECT_FALSE(character->GetBoneTransform("Tail", found, 4)) << "nor on the hat";

    // kOwnShapes stands for the character's own shapes and is combined with attachment bits; the
    // result is one rectangle around everything selected.
    const fpRect own = character->GetBounds(RigidCharacter::kOwnShapes);
    const fpRect all = character->GetBounds(RigidCharacter::kOwnShapes | 4);
    EXPECT_EQ(own, fpRect(6, -2, 8, 4));
    EXPECT_GT(all.Bottom(), own.Bottom()) << "the hat hangs below";
    EXPECT_EQ(character->GetBounds(2), fpRectZero()) << "nothing selected";

    CountingSink sink;
    character->Draw(sink);
    // One Body from each character, as both Palms are hidden at rest.
    ASSERT_EQ(sink.quads.size(), 2u);
    EXPECT_FLOAT_EQ(sink.quads[1].vertices[0].z, 1.0f) << "the hat draws after the Body, at its depth";

    ASSERT_NE(character->FindAttachment("Hat"), nullptr);
    EXPECT_EQ(character->FindAttachment("Cape"), nullptr);
    // Hiding takes effect in bounds and drawing at once, with no Update in between.
    character->SetAttachmentHidden("Hat", true);
    EXPECT_EQ(character->GetBounds(RigidCharacter::kOwnShapes | 4), own);
    sink.quads.clear();
    character->Draw(sink);
    EXPECT_EQ(sink.quads.size(), 1u);
}

TEST(RigidCharacter, EmitterPointsFollowTheirBone)
{
    const auto character = TexturedChain();
    character->Update(0.0f);
    // The Arm sits at (15, 0) and its x axis points down, so the 2 units appear in y.
    ExpectPoint(character->GetEmitterTransform(0).Apply({0, 0}), 15, 2, "2 along the turned Arm");
}

} // namespace
} // namespace vek
