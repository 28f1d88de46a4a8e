/*
 * Checks how modal definitions are read from XML rows and how mission objective names map to
 * numbers. Each modal test builds a table from inline rows and looks the finished definitions up
 * by name. A row with a Template starts from that row's values, so the expectations on the later
 * rows show which parts are kept, extended or dropped. Replies and response groups belong together
 * through the reply's index.
 */
#include "game/definitions/presentation/ModalDefinition.h"
#include "game/definitions/campaign/MissionObjectiveType.h"

#include "../RowTable.h"

#include <gtest/gtest.h>

#include <string>

namespace vek {
namespace {

using Modals = test::RowTable<ModalDefinition>;

TEST(MissionObjectiveType, NamesAndValuesConvertBothWays)
{
    // The numbers are written out instead of the enumerators, so renumbering the enum fails here.
    const std::pair<const char*, int32_t> names[] = {
        {"kill", 0},   {"kill_any", 1}, {"collect", 2},        {"collect_any", 3},
        {"script", 4}, {"activate", 5}, {"speak", 6},          {"wait", 7},
        {"zone", 8},   {"evacuate", 9}, {"evacuate_auto", 10}, {"group", 11},
    };
    // Each pair is checked in both directions, so a name added to only one of the two conversions
    // is caught.
    for (const auto& [name, value] : names) {
        EXPECT_EQ(ParseMissionObjectiveType(name), value) << name;
        EXPECT_EQ(MissionObjectiveTypeName(value), name) << value;
    }
    // Matching is exact: another case or a trailing space already makes a name unknown. Unknown
    // names yield kill_any, so the result alone cannot tell a misspelt name from a real
    // "kill_any".
    for (const char* unknown : {"Kill", "", "kill ", "guard"})
        EXPECT_EQ(ParseMissionObjectiveType(unknown), kObjectiveKillAny) << '"' << unknown << '"';
    // 12 is one past the last value, 11; numbers outside the range give an empty name instead of a
    // fallback.
    EXPECT_EQ(MissionObjectiveTypeName(12), "");
    EXPECT_EQ(MissionObjectiveTypeName(-1), "");
}

TEST(ModalDefinition, TextsAndListsFollowTheTemplate)
{
    const Modals table("ModalDefinitions", "Modal", R"(
<Modal><Name>ask</Name><Title>ask_title</Title><Text>ask_text</Text><Type>question</Type>
  <Replies><Reply>yes</Reply><Reply>no</Reply></Replies><Arguments><Argument>42</Argument></Arguments></Modal>
<Modal><Name>ask_more</Name><Template>ask</Template><Title/><Replies><Reply>maybe</Reply></Replies></Modal>
<Modal><Name>ask_once</Name><Template>ask</Template><Text>other</Text>
  <Replies Inherit="false"><Reply>ok</Reply></Replies><Arguments Inherit="false"/></Modal>
)");
    const ModalDefinition& more = table["ask_more"];
    EXPECT_EQ(more.title, "ask_title"); // an element without text keeps the value
    EXPECT_EQ(more.type, "question");
    // New replies go after the inherited ones, so "yes" and "no" keep indices 0 and 1 and "maybe"
    // becomes 2.
    EXPECT_EQ(more.replies, (std::vector<std::string>{"yes", "no", "maybe"}));
    EXPECT_EQ(more.arguments, std::vector<std::string>{"42"});

    const ModalDefinition& once = table["ask_once"];
    EXPECT_EQ(once.text, "other");
    EXPECT_EQ(once.replies, std::vector<std::string>{"ok"});
    // Inherit="false" drops the template's list even when the element brings no entries of its
    // own.
    EXPECT_TRUE(once.arguments.empty());
    EXPECT_EQ(once.type, "question");
}

TEST(ModalDefinition, ResponseGroupsCollectByReplyIndex)
{
    const Modals table("ModalDefinitions", "Modal", R"(
<Modal><Name>pay</Name>
  <ResponseRequirements>
    <Ignored><Money Value="99"/></Ignored>
    <Requirements OnResponse="0"><Money Value="10"/></Requirements>
    <Requirements OnResponse="1"><Money Value="20" Value="21"/></Requirements>
    <Requirements OnResponse="1"><Reputation Min="3" Max="4"/></Requirements>
  </ResponseRequirements>
  <ResponseEffects><Effects><Event Name="paid"/></Effects><Other><Event Name="next"/></Other></ResponseEffects>
</Modal>
<Modal><Name>pay_more</Name><Template>pay</Template>
  <ResponseEffects><Effects OnResponse="1"><Event Name="later"/></Effects></ResponseEffects></Modal>
<Modal><Name>stray</Name><ResponseEffects><Effects OnResponse="1"><Event/></Effects>text</ResponseEffects></Modal>
<Modal><Name>worded</Name><ResponseEffects><Effects>first<Event Name="a"/>between<Event Name="b"/>last</Effects>
  </ResponseEffects></Modal>
)");
    const ModalDefinition& pay = table["pay"];
    ASSERT_EQ(pay.responseRequirements.size(), 2u);
    const auto& first = pay.responseRequirements.at(0);
    // Among the requirements the group's name counts: had the Ignored element been read, its Money
    // of 99 would stand here as a second entry for reply 0.
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first[0].name, "Money");
    EXPECT_EQ(first[0].attributes.at("Value"), "10");
    const auto& second = pay.responseRequirements.at(1);
    // Two groups naming reply 1 are merged in document order, Money before Reputation.
    ASSERT_EQ(second.size(), 2u);
    EXPECT_EQ(second[0].attributes.at("Value"), "21"); // a repeated attribute keeps its last value
    EXPECT_EQ(second[1].name, "Reputation");
    EXPECT_EQ(second[1].attributes.size(), 2u);
    // Groups without OnResponse, whatever their name, go to reply 0.
    ASSERT_EQ(pay.responseEffects.at(0).size(), 2u);
    EXPECT_EQ(pay.responseEffects.at(0)[1].attributes.at("Name"), "next");

    const ModalDefinition& more = table["pay_more"];
    // A group for reply 1 leaves the two inherited effects of reply 0 alone.
    EXPECT_EQ(more.responseEffects.at(0).size(), 2u);
    ASSERT_EQ(more.responseEffects.at(1).size(), 1u);
    EXPECT_EQ(more.responseRequirements.size(), 2u);
    // Taken as a group, the text would have no OnResponse and so add an entry for reply 0, making
    // the size 2.
    EXPECT_EQ(table["stray"].responseEffects.size(), 1u); // text after a group is no group
    // Text inside a group is no entry, wherever it stands.
    ASSERT_EQ(table["worded"].responseEffects.at(0).size(), 2u);
    EXPECT_EQ(table["worded"].responseEffects.at(0)[1].attributes.at("Name"), "b");
}

} // namespace
} // namespace vek
