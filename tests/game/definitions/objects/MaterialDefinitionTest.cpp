/*
 * Checks that a material keeps separate hit and bounce effects, each looked up by damage material
 * type. A row built on a template starts with the template's effects and then adds or replaces
 * entries by type. Rows are read while the table is being built, so a broken row already raises
 * its error inside Load.
 */
#include "game/definitions/objects/MaterialDefinition.h"

#include "../../../support/ErrorOf.h"
#include "../RowTable.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

namespace vek {
namespace {

using Materials = test::RowTable<MaterialDefinition>;

Materials Load(const std::string& rows)
{
    return Materials("MaterialDefinitions", "Material", rows);
}

TEST(MaterialDefinition, EffectMapsAddToAndReplaceTheTemplates)
{
    const Materials table = Load(R"(
<Material><Name>metal</Name><WalkSound>step_metal</WalkSound>
  <HitEffect DamageMaterialType="bullet" Effect="sparks"/><HitEffect DamageMaterialType="melee" Effect="dent"/>
  <HitEffect DamageMaterialType="melee" Effect="clang"/>
  <BounceEffect DamageMaterialType="bullet" Effect="ricochet"/></Material>
<Material><Name>glass</Name><Template>metal</Template><StopsProjectiles>false</StopsProjectiles>
  <HitEffect DamageMaterialType="bullet" Effect="shards"/></Material>
)");
    // The cases below hold references to these records, so the table must outlive them.
    const MaterialDefinition& metal = table["metal"];
    const MaterialDefinition& glass = table["glass"];
    EXPECT_TRUE(metal.stopsProjectiles);
    EXPECT_FALSE(glass.stopsProjectiles);
    EXPECT_EQ(glass.walkSound, const_string_ref("step_metal"));
    // For metal, melee is given twice and the later clang replaces dent. Glass overrides only
    // bullet, so it has shards there but still finds clang and ricochet through metal. A type
    // without an entry, such as plasma or the empty string, yields an empty effect and no error.
    const struct
    {
        const MaterialDefinition& material;
        const char* type;
        const char* hit;
        const char* bounce;
    } cases[] = {
        {metal, "bullet", "sparks", "ricochet"},
        {metal, "melee", "clang", ""},
        {glass, "bullet", "shards", "ricochet"},
        {glass, "melee", "clang", ""},
        {glass, "plasma", "", ""},
        {metal, "", "", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.material.GetHitEffect(c.type), const_string_ref(c.hit)) << c.type;
        EXPECT_EQ(c.material.GetBounceEffect(c.type), const_string_ref(c.bounce)) << c.type;
    }
}

TEST(MaterialDefinition, AnEffectWithoutEitherAttributeFailsTheRow)
{
    // Both attributes are required: an entry with no type has no key to be stored under.
    for (const char* entry : {"<HitEffect Effect='sparks'/>", "<HitEffect DamageMaterialType='bullet'/>",
                              "<BounceEffect DamageMaterialType='bullet'/>"})
        EXPECT_THAT(
            test::ErrorOf([&] { Load(std::string("<Material><Name>m</Name>") + entry + "</Material>"); }),
            testing::HasSubstr("Missing attribute: "))
            << entry;
}

} // namespace
} // namespace vek
