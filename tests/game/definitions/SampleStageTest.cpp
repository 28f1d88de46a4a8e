#include "engine/foundation/CheckReleaseError.h"
#include "engine/foundation/DefinitionTableBase.h"
#include "engine/foundation/RequiredDefinition.h"
#include "game/definitions/BundleDefinition.h"
#include "game/definitions/Constants.h"
#include "game/definitions/ConversationDefinition.h"
#include "game/definitions/DamageTypeDefinition.h"
#include "game/definitions/DifficultyDefinition.h"
#include "game/definitions/ExperienceDefinition.h"
#include "game/definitions/FactionDefinition.h"
#include "game/definitions/HatDefinition.h"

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
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.table.GetCount(), c.rows) << c.file;
    EXPECT_EQ(Constants::GetDefault().playerFaction, const_string_ref("crew"));
}

} // namespace
} // namespace vek
