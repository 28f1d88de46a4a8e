/*
 * Checks that a world text takes its look, its fade timer and its line from a shared definition.
 * The fixture starts the global random generator and then the localization handler before each
 * test, since the constructor is handed the one and the text lookup needs the other, and ends them
 * in reverse order. The test builds two texts from one definition and changes it in between.
 */
#include "game/world/entities/WorldText.h"
#include "engine/foundation/settings/LocalizationHandler.h"
#include "engine/foundation/math/Random.h"
#include "game/definitions/presentation/WorldTextDefinition.h"

#include <gtest/gtest.h>

#include <memory>

namespace vek {
namespace {

class WorldTextTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Random::InitGlobal(2);
        LocalizationHandler::Create();
    }
    void TearDown() override
    {
        LocalizationHandler::Destroy();
        Random::ShutdownGlobal();
    }
};

TEST_F(WorldTextTest, TakesItsLookFromTheDefinition)
{
    auto definition = std::make_shared<WorldTextDefinition>();
    definition->Velocity = {5.0f, -90.0f};
    definition->Color = Color4(1.0f, 0.5f, 0.25f, 1.0f);
    definition->Icon = const_string_ref("Icons/skull");
    definition->Scale = 1.5f;
    definition->ScaleStart = 4.0f;
    definition->Fade = 0.8f;
    definition->FadeDelay = 1.0f;

    const WorldText still(definition, Random::GetGlobal());
    EXPECT_EQ(still.Type, EntityType::WorldText);
    EXPECT_EQ(still.velocity, fpVector2(5.0f, -90.0f));
    EXPECT_EQ(still.color, Color4(1.0f, 0.5f, 0.25f, 1.0f));
    EXPECT_EQ(still.iconName, "Icons/skull");
    // Without a scale time the text starts at its resting scale.
    EXPECT_EQ(still.currentScale, 1.5f);
    EXPECT_TRUE(still.fade.IsRunning());
    // The delay counts as time left but not as duration: 1.0 + 0.8 = 1.8 against 0.8.
    EXPECT_FLOAT_EQ(still.fade.Remaining(), 1.8f);
    EXPECT_FLOAT_EQ(still.fade.Duration(), 0.8f);
    EXPECT_EQ(still.text, "");

    // With a scale time set, the text begins at ScaleStart, 4.0, instead of 1.5.
    definition->ScaleTime = 0.2f;
    definition->TextStringId = const_string_ref("damage_crit");
    const WorldText popping(definition, Random::GetGlobal());
    EXPECT_EQ(popping.currentScale, 4.0f);
    // The line of that id, here missing since no language is loaded.
    EXPECT_EQ(popping.text, LocalizationHandler::kMissingLine);
    EXPECT_EQ(popping.definition, definition);
}

} // namespace
} // namespace vek
