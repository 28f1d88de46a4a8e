#include "engine/foundation/CheckReleaseError.h"
#include "engine/foundation/DefinitionTableBase.h"
#include "engine/foundation/RequiredDefinition.h"
#include "game/definitions/ActorDefinition.h"
#include "game/definitions/BundleDefinition.h"
#include "game/definitions/Constants.h"
#include "game/definitions/ConversationDefinition.h"
#include "game/definitions/DamageTypeDefinition.h"
#include "game/definitions/DifficultyDefinition.h"
#include "game/definitions/ExperienceDefinition.h"
#include "game/definitions/FactionDefinition.h"
#include "game/definitions/GameObjectDefinition.h"
#include "game/definitions/HatDefinition.h"
#include "game/definitions/MaterialDefinition.h"
#include "game/definitions/ObjectKind.h"
#include "game/definitions/SpecialType.h"

#include "SampleBundle.h"

#include <gtest/gtest.h>

namespace vek {
namespace {

// The registered tables of the front-end and in-game stages load the whole sample bundle, overlays
// included, and the front-end stage finds its required rows.
TEST(SampleStage, FrontEndAndInGameStagesLoadEverySampleFile)
{
    test::SampleBundle bundle;
    ASSERT_NO_THROW(LoadFrontEndDefinitions());
    ASSERT_NO_THROW(DefinitionTableBase::LoadTables(3));
    const struct
    {
        const DefinitionTableBase& table;
        const char* file;
        size_t rows;
    } cases[] = {
        {BundleDefinition::GetTable(), "bundle", 2},
        {Constants::GetTable(), "constants", 2},
        {DifficultyDefinition::GetTable(), "difficulties", 3},
        {ExperienceDefinition::GetTable(), "experience", 3},
        {FactionDefinition::GetTable(), "factions", 3},
        {HatDefinition::GetTable(), "hats", 3},
        {DamageTypeDefinition::GetTable(), "damagetypes", 3},
        {ConversationDefinition::GetTable(), "conversations", 3},
        {GameObjectDefinition::GetTable(), "gameobjects", 2},
        {ActorDefinition::GetTable(), "actors", 2},
        {MaterialDefinition::GetTable(), "materials", 2},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.table.GetCount(), c.rows) << c.file;
    EXPECT_EQ(Constants::GetDefault().playerFaction, const_string_ref("crew"));
}

// A sample object and actor as their templates and rows make them.
TEST(SampleStage, SampleGameObjectAndActorFollowTheirTemplates)
{
    test::SampleBundle bundle;
    ASSERT_NO_THROW(DefinitionTableBase::LoadTables(3));
    const auto crate = GameObjectDefinition::GetTable().Find("cargo_crate");
    ASSERT_NE(crate, nullptr);
    EXPECT_EQ(crate->specialType, kSpecialTypeLoot);
    EXPECT_EQ(crate->collisionType, uint32_t(kObjectKindCover));
    EXPECT_EQ(crate->hitPointsList, (std::vector<int32_t>{3, 4, 5}));
    ASSERT_EQ(crate->hitpointTriggers.size(), 2u);
    EXPECT_FLOAT_EQ(crate->hitpointTriggers[0].health, 0.5f);
    EXPECT_EQ(crate->visuals.Scale, fpVector2(1.5f, 1.5f));
    ASSERT_EQ(crate->attachments.size(), 1u);

    const auto gunner = ActorDefinition::GetTable().Find("crew_gunner");
    ASSERT_NE(gunner, nullptr);
    EXPECT_EQ(gunner->hat, const_string_ref("Crew_bowler"));
    EXPECT_EQ(gunner->hitPoints, 6);
    EXPECT_EQ(gunner->actions.size(), 2u);
    EXPECT_EQ(gunner->barks.at(const_string_ref("hurt")).size(), 1u);
    EXPECT_EQ(gunner->damageRecords.at(const_string_ref("Default")).amount, 2);
    EXPECT_EQ(ActorDefinition::GetTable().Find("pirate_grunt")->hat, const_string_ref("bandana"));
    EXPECT_EQ(MaterialDefinition::GetTable().Find("glass")->GetHitEffect("melee"), const_string_ref("dent"));
}

} // namespace
} // namespace vek
