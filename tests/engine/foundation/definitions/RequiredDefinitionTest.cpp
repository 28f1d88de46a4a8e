/*
 * Checks that a stage with an unmet RequiredDefinition fails with a CheckReleaseError naming the
 * file and the row. Each test writes a small XML file to a temporary folder, points FileHandler at
 * it, then builds a table and its requirements as locals. CheckStage and LoadTables are given just
 * a stage number, so a requirement counts from its construction until it leaves scope, and block
 * structure decides what each check sees.
 */
#include "engine/foundation/definitions/RequiredDefinition.h"

#include "engine/foundation/settings/CheckReleaseError.h"
#include "engine/foundation/definitions/DefinitionTable.h"
#include "engine/foundation/files/FileHandler.h"

#include "../../../support/TempFolder.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace vek {
namespace {

struct ConstantsRow : DefinitionBase_AutoDecl<ConstantsRow>
{
    void Parse(const pugi::xml_node&) override {}
};

// Stage numbers no real table uses, so the engine's own requirements stay out of these checks.
constexpr int kStage = 90;

// Returns nullopt when the stage passes. Exceptions of other types are let through, so gtest
// reports them as failures.
std::optional<std::string> CheckError(int stage)
{
    try {
        RequiredDefinition::CheckStage(stage);
        return std::nullopt;
    } catch (const CheckReleaseError& error) {
        return std::string(error.what());
    }
}

TEST(RequiredDefinition, StageFailsNamingEachMissingRowOfThatStageOnly)
{
    test::TempFolder temp;
    temp.Write("Bundle/Definitions/constants.xml",
               "<Constants><Row><Name>default</Name></Row><Row Abstract='true'><Name>base</Name></Row>"
               "</Constants>");
    // Must come before LoadFile, whose relative path is looked up under the Bundle folder given
    // here.
    FileHandler::Init(temp / "Bundle", temp / "user");
    DefinitionTable<ConstantsRow> table("Constants", "Row", "Name", "", kStage);
    table.LoadFile("Definitions/constants.xml");

    const RequiredDefinition present(table, kStage, "Definitions/constants.xml", "default");
    EXPECT_EQ(CheckError(kStage), std::nullopt);
    {
        const RequiredDefinition missing(table, kStage, "Definitions/constants.xml", "ship");
        // The file does hold a row named "base", but it is marked Abstract, so it counts as
        // missing just like "ship".
        const RequiredDefinition abstract(table, kStage, "Definitions/constants.xml", "base");
        const RequiredDefinition otherStage(table, kStage + 1, "Definitions/constants.xml", "crew");
        const std::optional<std::string> error = CheckError(kStage);
        ASSERT_TRUE(error);
        // Both failures arrive in one error, joined by "; " in the order the requirements were
        // built.
        EXPECT_NE(
            error->find("Definitions/constants.xml has no row \"ship\"; Definitions/constants.xml has no "
                        "row \"base\""),
            std::string::npos)
            << *error;
        EXPECT_EQ(error->find("crew"), std::string::npos) << *error;
    }
    EXPECT_EQ(CheckError(kStage), std::nullopt) << "a destroyed requirement is no longer checked";
}

TEST(RequiredDefinition, EveryStageLoadChecksItsRows)
{
    // The worker thread's stages (front end, game) load tables with required rows too.
    test::TempFolder temp;
    temp.Write("Bundle/Definitions/options.xml", "<Options><Row><Name>other</Name></Row></Options>");
    FileHandler::Init(temp / "Bundle", temp / "user");
    // Stages 92 and 93 here. The table and requirement live inside the loop body, so the first
    // pair is gone before the second stage loads.
    for (const int stage : {kStage + 2, kStage + 3}) {
        SCOPED_TRACE(stage);
        DefinitionTable<ConstantsRow> table("Options", "Row", "Name", "Definitions/options.xml", stage);
        const RequiredDefinition required(table, stage, "Definitions/options.xml", "default");
        try {
            DefinitionTableBase::LoadTables(stage);
            ADD_FAILURE() << "the stage loaded without its required row";
        } catch (const CheckReleaseError& error) {
            EXPECT_EQ(std::string(error.what()), "Definition stage " + std::to_string(stage) +
                                                     " lacks rows the program needs: Definitions/options.xml "
                                                     "has no row \"default\"");
        }
    }
}

} // namespace
} // namespace vek
