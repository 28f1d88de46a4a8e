/*
 * Checks how backdrops and their bodies are read from XML rows, mainly how a row combines with its
 * template. Lists of layers and effects grow, body transforms are merged by name, and single
 * values change only when the row gives them. Rotations are written in degrees and held in
 * radians, which both record types share.
 */
#include "game/definitions/presentation/BackdropDefinition.h"
#include "game/definitions/presentation/BackdropBodyDefinition.h"

#include "../RowTable.h"

#include <gtest/gtest.h>

#include <numbers>

namespace vek {
namespace {

// The rows write Rot="90", and the records hold the same turn in radians, about 1.5708.
constexpr float kQuarterTurn = std::numbers::pi_v<float> / 2.0f;

TEST(BackdropDefinition, BlendWordsFallBackToAlpha)
{
    // The words are matched with their case, so "Opaque" is as unknown as "screen". Unknown and
    // empty words give alpha blending rather than an error.
    const std::pair<const char*, int32_t> cases[] = {
        {"opaque", kBackdropBlendOpaque},     {"alpha", kBackdropBlendAlpha},
        {"additive", kBackdropBlendAdditive}, {"", kBackdropBlendAlpha},
        {"Opaque", kBackdropBlendAlpha},      {"screen", kBackdropBlendAlpha},
    };
    for (const auto& [word, mode] : cases)
        EXPECT_EQ(ParseBackdropBlendMode(word), mode) << word;
}

TEST(BackdropDefinition, LayersTransformsAndEffectsFollowTheirRules)
{
    const test::RowTable<BackdropDefinition> table("BackdropDefinitions", "Backdrop", R"(
<Backdrop Abstract="true"><Name>base</Name>
  <Backgrounds><Layer AssetName="stars" ScaleMode="tile" BlendMode="additive"/></Backgrounds>
  <StaticBackground AssetName="nebula" BlendMode="opaque"/>
  <BodyTransforms><Body Name="moon" Pos="10 20" Rot="90" Depth="3"/></BodyTransforms>
  <Effects><Effect Offset="1 2">dust</Effect></Effects>
</Backdrop>
<Backdrop><Name>menu</Name><Template>base</Template>
  <Backgrounds><Glow AssetName="glow"/><Empty/></Backgrounds>
  <StaticBackground AssetName=""/>
  <BodyTransforms><Body Name="moon" Scale="2 2"/><Body Name="moon" Depth="7"/><Body Name="ship"/><Body/></BodyTransforms>
  <Effects><Effect>sparks</Effect></Effects>
</Backdrop>
<Backdrop><Name>bare</Name><Template>base</Template><Effects Inherit="false"/></Backdrop>
<Backdrop><Name>new</Name><Backgrounds><Layer AssetName="plain"/></Backgrounds></Backdrop>
)");
    const BackdropDefinition& menu = table["menu"];
    // One layer comes from "base" and one from the row. The child's element name does not matter,
    // as "Glow" is read like "Layer", but "Empty" has no AssetName and is left out, giving 1 + 1 =
    // 2.
    ASSERT_EQ(menu.GetBackgrounds().size(), 2u);
    // "tile" is held as 1; a layer without ScaleMode, like the glow below, holds 0.
    EXPECT_EQ(menu.GetBackgrounds()[0].scaleMode, 1);
    EXPECT_EQ(menu.GetBackgrounds()[0].blendMode, kBackdropBlendAdditive);
    EXPECT_EQ(menu.GetBackgrounds()[1].asset, "glow");
    EXPECT_EQ(menu.GetBackgrounds()[1].scaleMode, 0);
    EXPECT_EQ(menu.GetBackgrounds()[1].blendMode, kBackdropBlendAlpha);
    // An empty asset leaves the static background as it was.
    EXPECT_EQ(menu.GetStaticBackground().asset, "nebula");
    EXPECT_EQ(menu.GetStaticBackground().blendMode, kBackdropBlendOpaque);

    // Repeated names read onto one transform; only the attributes given change.
    const BackdropTransform& moon = menu.GetBodyTransforms().at("moon");
    // The transform starts from the template with position 10 20, a turn of 90 degrees and depth
    // 3. The first "moon" of the row changes the scale to 2 2, and the second changes the depth
    // from 3 to 7.
    EXPECT_FLOAT_EQ(moon.position.x, 10.0f);
    EXPECT_FLOAT_EQ(moon.scale.y, 2.0f);
    EXPECT_FLOAT_EQ(moon.rotation, kQuarterTurn);
    EXPECT_FLOAT_EQ(moon.depth, 7.0f);
    // A name that the template lacks starts a new transform, whose scale is 1 and not 0.
    EXPECT_FLOAT_EQ(menu.GetBodyTransforms().at("ship").scale.x, 1.0f);
    // Two names remain, "moon" and "ship"; the Body without a Name adds no entry.
    EXPECT_EQ(menu.GetBodyTransforms().size(), 2u);

    // Effects are appended after the template's, so "dust" comes before "sparks".
    ASSERT_EQ(menu.GetEffects().size(), 2u);
    EXPECT_EQ(menu.GetEffects()[0].effect.str(), "dust");
    EXPECT_FLOAT_EQ(menu.GetEffects()[0].offset.y, 2.0f);
    EXPECT_EQ(menu.GetEffects()[1].effect.str(), "sparks");
    // Inherit="false" drops the inherited effects, and since the element has no children the list
    // ends up empty.
    EXPECT_TRUE(table["bare"].GetEffects().empty());

    // A new record's static background is opaque and empty until one with an asset is read.
    const BackdropDefinition& fresh = table["new"];
    EXPECT_TRUE(fresh.GetStaticBackground().asset.empty());
    EXPECT_EQ(fresh.GetStaticBackground().blendMode, kBackdropBlendOpaque);
    EXPECT_EQ(fresh.GetBackgrounds()[0].blendMode, kBackdropBlendAlpha);
}

TEST(BackdropBodyDefinition, BodyKeepsTheTemplatesRotationWithoutRot)
{
    const test::RowTable<BackdropBodyDefinition> table("BackdropBodyDefinitions", "Body", R"(
<Body><Name>planet</Name><RigidCharacter AssetName="Characters/planet" TimeScale="0.5"/>
  <Depthless>true</Depthless><OutTransform Pos="100 0" Rot="90"/></Body>
<Body><Name>planet_far</Name><Template>planet</Template><RigidCharacter TimeScale="2"/>
  <OutTransform Depth="40"/></Body>
<Body><Name>plain</Name></Body>
)");
    const BackdropBodyDefinition& far = table["planet_far"];
    // RigidCharacter is present but gives only TimeScale. The asset stays from "planet", while the
    // time scale changes from 0.5 to 2.
    EXPECT_EQ(far.GetCharacterAsset(), "Characters/planet");
    EXPECT_FLOAT_EQ(far.GetTimeScale(), 2.0f);
    EXPECT_TRUE(far.IsDepthless());
    // The inherited rotation is already in radians. Without a Rot it must stay as it is;
    // converting it again would shrink pi/2 to about 0.027.
    EXPECT_FLOAT_EQ(far.GetOutTransform().rotation, kQuarterTurn);
    EXPECT_FLOAT_EQ(far.GetOutTransform().position.x, 100.0f);
    EXPECT_FLOAT_EQ(far.GetOutTransform().depth, 40.0f);

    // A body without a template or any values shows the defaults: normal speed, with depth,
    // unscaled and unturned.
    const BackdropBodyDefinition& plain = table["plain"];
    EXPECT_FLOAT_EQ(plain.GetTimeScale(), 1.0f);
    EXPECT_FALSE(plain.IsDepthless());
    EXPECT_FLOAT_EQ(plain.GetOutTransform().scale.x, 1.0f);
    EXPECT_FLOAT_EQ(plain.GetOutTransform().rotation, 0.0f);
}

} // namespace
} // namespace vek
