/*
 * Checks how projectile and trail rows in XML turn into definition records. Each test hands rows
 * to a RowTable, which reads them, and then looks records up by name. A row that names a Template
 * starts from that row's values, so the expected results combine the template, the row's own
 * elements and the built-in defaults. The projectile tests build their tables through Load, while
 * the trail test builds its own.
 */
#include "game/definitions/items/ProjectileDefinition.h"
#include "game/definitions/presentation/TrailDefinition.h"

#include "../../../support/ErrorOf.h"
#include "../RowTable.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

namespace vek {
namespace {

using Projectiles = test::RowTable<ProjectileDefinition>;

Projectiles Load(const std::string& rows)
{
    return Projectiles("ProjectileDefinitions", "Projectile", rows);
}

// The limit is MaxSpeed, 1000 by default, and it is applied after the template is merged:
// from_base inherits 1500 and is cut to its own 1200, while from_base_faster allows 2000 and keeps
// 1500. Clamping the abstract row too would leave both children at 1000.
TEST(ProjectileDefinition, MuzzleSpeedIsClampedOnConcreteRowsOnly)
{
    const Projectiles table = Load(R"(
<Projectile Abstract="true"><Name>fast_base</Name><MuzzleSpeed>1500</MuzzleSpeed></Projectile>
<Projectile><Name>fast</Name><MuzzleSpeed>1500</MuzzleSpeed></Projectile>
<Projectile><Name>from_base</Name><Template>fast_base</Template><MaxSpeed>1200</MaxSpeed></Projectile>
<Projectile><Name>from_base_faster</Name><Template>fast_base</Template><MaxSpeed>2000</MaxSpeed></Projectile>
)");
    EXPECT_FLOAT_EQ(table["fast"].MuzzleSpeed, 1000.0f);
    EXPECT_FLOAT_EQ(table["from_base"].MuzzleSpeed, 1200.0f);
    EXPECT_FLOAT_EQ(table["from_base_faster"].MuzzleSpeed, 1500.0f);
    // The abstract row is fetched from the underlying table through a base type. The downcast
    // holds because this table is made of ProjectileDefinition rows, and the ASSERT ends the test
    // before a null could be dereferenced.
    const auto base = table.Table().FindTemplate("fast_base");
    ASSERT_NE(base, nullptr);
    EXPECT_FLOAT_EQ(static_cast<const ProjectileDefinition&>(*base).MuzzleSpeed, 1500.0f);
}

TEST(ProjectileDefinition, DefaultsOfAnEmptyRow)
{
    const Projectiles table = Load("<Projectile><Name>plain</Name></Projectile>");
    const ProjectileDefinition& plain = table["plain"];
    EXPECT_EQ(plain.ObjectDamageMask, 6209u);
    EXPECT_EQ(plain.ObjectBounceMask, 196u);
    EXPECT_EQ(plain.ObjectStopMask, 1u);
    EXPECT_EQ(plain.GrateCollision, 33554432u);
    EXPECT_FLOAT_EQ(plain.MaxSpeed, 1000.0f);
    EXPECT_EQ(plain.MaxBounces, 5);
    EXPECT_TRUE(plain.BulletDamage);
    EXPECT_TRUE(plain.CreatesRicochetEffect);
    EXPECT_EQ(plain.SightLineColor, Color4(1.0f, 0.635f, 0.0f, 1.0f));
    EXPECT_FLOAT_EQ(plain.Damage.damageMultiplier, 1.0f);
    EXPECT_TRUE(plain.PlayerDamageOverride.empty());
}

TEST(ProjectileDefinition, GratesMasksAndListsFollowTheirReaders)
{
    // False, "no" and a missing element give 2^25, while true, "yes" and "Y" give 2^24, so the
    // setting swaps one bit for another instead of clearing a bit.
    const struct
    {
        const char* element;
        uint32_t grates;
    } grates[] = {
        {"<CollideWithGrates>false</CollideWithGrates>", 33554432u},
        {"<CollideWithGrates>true</CollideWithGrates>", 16777216u},
        {"<CollideWithGrates>yes</CollideWithGrates>", 16777216u},
        {"<CollideWithGrates>Y</CollideWithGrates>", 16777216u},
        {"<CollideWithGrates>no</CollideWithGrates>", 33554432u},
        {"", 33554432u},
    };
    for (const auto& c : grates)
        EXPECT_EQ(
            Load(std::string("<Projectile><Name>p</Name>") + c.element + "</Projectile>")["p"].GrateCollision,
            c.grates)
            << c.element;

    // Three merge rules meet in the child: Inherit="false" drops smoke and sparks, Effects without
    // that attribute adds flash after the inherited glow, and PlayerDamageOverride replaces the
    // base's 4 instead of extending it.
    const Projectiles table = Load(R"(
<Projectile><Name>base</Name><Trails><Trail>smoke</Trail><Trail>sparks</Trail></Trails><Effects><Effect>glow</Effect></Effects>
  <PlayerDamageOverride>4</PlayerDamageOverride><SightLine Color="0 1 0 0.5"/></Projectile>
<Projectile><Name>child</Name><Template>base</Template><Trails Inherit="false"><Trail>plasma</Trail></Trails>
  <Effects><Effect>flash</Effect></Effects><ObjectStopMask>actor;door</ObjectStopMask><ObjectBounceMask>cover</ObjectBounceMask>
  <PlayerDamageOverride>1;2;3</PlayerDamageOverride><Damage><Amount>7</Amount></Damage></Projectile>
)");
    const ProjectileDefinition& child = table["child"];
    EXPECT_EQ(child.Trails, std::vector<const_string_ref>{const_string_ref("plasma")});
    EXPECT_EQ(child.Effects,
              (std::vector<const_string_ref>{const_string_ref("glow"), const_string_ref("flash")}));
    // The two words combine to 5, which is 1 + 4. The single word cover sets two bits, 128 + 64 =
    // 192, and replaces the default 196, so the default's bit 4 is gone.
    EXPECT_EQ(child.ObjectStopMask, 5u);
    EXPECT_EQ(child.ObjectBounceMask, 192u);
    EXPECT_EQ(child.PlayerDamageOverride, (std::vector<int32_t>{1, 2, 3}));
    EXPECT_EQ(table["base"].PlayerDamageOverride, std::vector<int32_t>{4});
    EXPECT_EQ(child.SightLineColor, Color4(0.0f, 1.0f, 0.0f, 0.5f));
    EXPECT_EQ(child.Damage.amount, 7);
}

TEST(ProjectileDefinition, ADamageOverrideListOfNonIntegersFailsTheRow)
{
    // Every list also holds a valid integer, so one bad piece is enough to reject the row. Digits
    // followed by other characters, as in 2x or 1.5, count as bad.
    for (const char* list : {"1;x", "1;2x", "1.5;2"})
        EXPECT_THAT(test::ErrorOf([&] {
                        Load(std::string("<Projectile><Name>p</Name><PlayerDamageOverride>") + list +
                             "</PlayerDamageOverride></Projectile>");
                    }),
                    testing::HasSubstr("Could not read Projectile definition 'p'"))
            << list;
}

TEST(TrailDefinition, BlendModeAndDefaults)
{
    const test::RowTable<TrailDefinition> table("TrailDefinitions", "Trail", R"(
<Trail><Name>plain</Name></Trail>
<Trail><Name>smoke</Name><Width DeltaMax="3">20</Width><U Delta="0.5" FromDistance="false"/><BlendMode>max</BlendMode>
  <Velocity Min="-1 -2" Max="1 2"/></Trail>
)");
    const TrailDefinition& plain = table["plain"];
    EXPECT_FLOAT_EQ(plain.UScale, 1.0f);
    EXPECT_TRUE(plain.UFromDistance);
    EXPECT_EQ(plain.RenderPriority, 100000);
    EXPECT_EQ(plain.BlendMode, 1);
    EXPECT_FLOAT_EQ(plain.Width, 15.0f);
    EXPECT_EQ(plain.Color, Color4White());

    const TrailDefinition& smoke = table["smoke"];
    EXPECT_FLOAT_EQ(smoke.Width, 20.0f);
    EXPECT_FLOAT_EQ(smoke.WidthDeltaMax, 3.0f);
    EXPECT_FALSE(smoke.UFromDistance);
    // The U element gives no scale, so UScale keeps its default even though the element is
    // present.
    EXPECT_FLOAT_EQ(smoke.UScale, 1.0f);
    EXPECT_FLOAT_EQ(smoke.UDelta, 0.5f);
    EXPECT_EQ(smoke.BlendMode, 9);
    EXPECT_FLOAT_EQ(smoke.VelocityMax.y, 2.0f);
}

} // namespace
} // namespace vek
