#include "game/session/states/DefinitionStages.h"

#include "engine/foundation/definitions/DefinitionTableBase.h"
#include "game/definitions/presentation/AnimationDefinition.h"
#include "game/definitions/items/LootTableLookup.h"

#include "../../../support/LogCapture.h"
#include "../../definitions/SampleBundle.h"

#include <gtest/gtest.h>

namespace vek {
namespace {

// Whoever loaded the stage's tables before, the first call builds the machines and the loot lookup; a
// second call does nothing, not even the log.
TEST(DefinitionStages, TheInGameStageLoadsOnceWithItsMachinesAndLootLookup)
{
    test::SampleBundle bundle;
    LoadFrontEndDefinitions();
    LoadDefinitionStage3();
    EXPECT_TRUE(GetAnimationMachines().contains("robot"));
    EXPECT_NE(LootTableLookup::Instance().Find("gold_bar")->treasure, nullptr);
    test::LogCapture log;
    LoadDefinitionStage3();
    EXPECT_TRUE(log.Lines().empty());
}

} // namespace
} // namespace vek
