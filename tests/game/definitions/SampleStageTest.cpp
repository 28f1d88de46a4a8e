#include "engine/foundation/DefinitionTableBase.h"
#include "game/definitions/DamageTypeDefinition.h"
#include "game/definitions/ExperienceDefinition.h"
#include "game/definitions/FactionDefinition.h"
#include "game/definitions/HatDefinition.h"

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
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.table.GetCount(), c.rows) << c.file;
}

} // namespace
} // namespace vek
