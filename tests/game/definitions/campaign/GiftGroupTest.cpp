/*
 * Checks two small row types over templates: groups, whose entry lists grow unless inheriting is
 * turned off, and gifts, whose single values stay as in the template when a row leaves them out.
 */
#include "game/definitions/campaign/GiftDefinition.h"
#include "game/definitions/actors/GroupDefinition.h"

#include "../RowTable.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vek {
namespace {

// Copies the names into plain strings, so that they can be compared with literal lists and a
// mismatch prints readable text.
std::vector<std::string> Texts(const std::vector<const_string_ref>& names)
{
    std::vector<std::string> texts;
    for (const const_string_ref name : names)
        texts.emplace_back(name.view());
    return texts;
}

TEST(GroupDefinition, EntriesAppendToTheTemplatesUnlessNotInherited)
{
    const test::RowTable<GroupDefinition> table("GroupDefinitions", "Group", R"(
<Group Abstract="true"><Name>base</Name><Entries><Entry>a</Entry><Entry>b</Entry></Entries></Group>
<Group><Name>adds</Name><Template>base</Template><Entries><Entry>c</Entry><Entry>a</Entry></Entries></Group>
<Group><Name>replaces</Name><Template>base</Template><Entries Inherit="false"><Entry>c</Entry></Entries></Group>
<Group><Name>keeps</Name><Template>base</Template></Group>
)");
    // Inherited entries come first and repeats are kept, so "a" appears twice.
    EXPECT_EQ(Texts(table["adds"].entries), (std::vector<std::string>{"a", "b", "c", "a"}));
    // With inheriting off, only the row's own entry is left.
    EXPECT_EQ(Texts(table["replaces"].entries), std::vector<std::string>{"c"});
    EXPECT_EQ(Texts(table["keeps"].entries), (std::vector<std::string>{"a", "b"}));
}

TEST(GiftDefinition, OutsetAndSettingKeepTheTemplatesWhenAbsent)
{
    const test::RowTable<GiftDefinition> table("GiftDefinitions", "Gift", R"(
<Gift><Name>plain</Name><AdditiveOutset>starter</AdditiveOutset></Gift>
<Gift><Name>gated</Name><Template>plain</Template><RequiredSetting>Bonus</RequiredSetting></Gift>
)");
    // A setting that neither row nor template gives is the empty name.
    EXPECT_EQ(table["plain"].requiredSetting, const_string_ref());
    EXPECT_EQ(table["gated"].additiveOutset, const_string_ref("starter"));
    EXPECT_EQ(table["gated"].requiredSetting, const_string_ref("Bonus"));
}

} // namespace
} // namespace vek
