#include "engine/foundation/definitions/DefinitionStageCheck.h"

#include "engine/foundation/settings/CheckReleaseError.h"

#include <gtest/gtest.h>

#include <string>

namespace vek {
namespace {

// A stage number no real table uses, so the game's own checks stay out of this one.
constexpr int kStage = 91;

TEST(DefinitionStageCheck, RunsTheChecksOfItsStageInOrderUntilOneFails)
{
    std::string ran;
    const DefinitionStageCheck first(kStage, [&] { ran += "a"; });
    const DefinitionStageCheck other(kStage + 1, [&] { ran += "x"; });
    {
        const DefinitionStageCheck failing(kStage, [&] {
            ran += "b";
            VEK_CHECK(false, "no hull");
        });
        const DefinitionStageCheck after(kStage, [&] { ran += "c"; });
        EXPECT_THROW(DefinitionStageCheck::RunStage(kStage), CheckReleaseError);
        EXPECT_EQ(ran, "ab");
    }
    ran.clear();
    DefinitionStageCheck::RunStage(kStage);
    EXPECT_EQ(ran, "a") << "a destroyed check no longer runs";
}

} // namespace
} // namespace vek
