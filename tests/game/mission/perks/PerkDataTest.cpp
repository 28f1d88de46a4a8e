#include "game/mission/PerkData.h"
#include "game/definitions/actors/PerkDefinition.h"

#include "../../support/SampleEntityKinds.h"

#include <gtest/gtest.h>

namespace vek {
namespace {

TEST(PerkData, PerksAreMadeByTheCreatorOfTheirClass)
{
    test::LoadSampleEntityKinds();
    const auto perk = PerkData::Create("hot_shots");
    ASSERT_NE(perk, nullptr);
    EXPECT_NE(dynamic_cast<const test::FakePerk*>(perk.get()), nullptr);
    EXPECT_EQ(perk->Definition->perkClass, const_string_ref("PerkWhileModified"));
    EXPECT_EQ(PerkData::Create("no_such_perk"), nullptr);
}

} // namespace
} // namespace vek
