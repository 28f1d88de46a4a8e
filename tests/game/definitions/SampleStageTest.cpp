#include "engine/foundation/DefinitionTableBase.h"
#include "game/definitions/DamageTypeDefinition.h"
#include "game/definitions/ExperienceDefinition.h"
#include "game/definitions/FactionDefinition.h"
#include "game/definitions/HatDefinition.h"
#include "game/definitions/ModalDefinition.h"
#include "game/definitions/OutsetDefinition.h"
#include "game/definitions/QuestDefinition.h"
#include "game/definitions/RankingDefinition.h"
#include "game/definitions/RareHatDefinition.h"
#include "game/definitions/RoomTemplate.h"
#include "game/definitions/SpaceLocationDefinition.h"
#include "game/definitions/TreasureDefinition.h"
#include "game/definitions/UtilityDefinition.h"
#include "game/definitions/WeaponDefinition.h"

#include "SampleBundle.h"

#include <gtest/gtest.h>

namespace vek {
namespace {

// The registered tables of the in-game stage load the whole sample bundle, overlays included.
TEST(SampleStage, InGameStageLoadsEverySampleFile)
{
    test::SampleBundle bundle;
    ASSERT_NO_THROW(DefinitionTableBase::LoadTables(3));
    const struct
    {
        const DefinitionTableBase& table;
        const char* file;
        size_t rows;
    } cases[] = {
        {ExperienceDefinition::GetTable(), "experience", 3},
        {FactionDefinition::GetTable(), "factions", 3},
        {HatDefinition::GetTable(), "hats", 3},
        {DamageTypeDefinition::GetTable(), "damagetypes", 3},
        {WeaponDefinition::GetTable(), "weapons", 3},
        {UtilityDefinition::GetTable(), "utilities", 2},
        {TreasureDefinition::GetTable(), "treasure", 1},
        {RareHatDefinition::GetTable(), "rare_hats", 1},
        {OutsetDefinition::GetTable(), "outsets", 2},
        {ModalDefinition::GetTable(), "modals", 2},
        {QuestDefinition::GetTable(), "quests", 2},
        {SpaceLocationDefinition::GetTable(), "space_locations", 2},
        {RoomTemplate::GetTable(), "rooms", 2},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.table.GetCount(), c.rows) << c.file;
}

} // namespace
} // namespace vek

namespace vek {
namespace {

// The ranking table loads a stage earlier than the campaign it totals.
TEST(SampleStage, RankingsLoadWithTheFrontEndStage)
{
    test::SampleBundle bundle;
    ASSERT_NO_THROW(DefinitionTableBase::LoadTables(2));
    const RankingDefinition total = RankingDefinition::Total();
    EXPECT_EQ(total.ReputationGold, 8);
    EXPECT_EQ(total.RoundsSilver, 23);
}

} // namespace
} // namespace vek
