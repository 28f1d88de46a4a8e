/*
 * Checks experience rows, which hold a list of amounts, and faction rows, which hold texts,
 * colours and a flag. Parsing rules are tested on single elements handed straight to Parse,
 * without a table. Rows that draw on templates and an overlay are loaded from the sample bundle,
 * so those expectations must agree with the sample files.
 */
#include "game/definitions/actors/ExperienceDefinition.h"
#include "game/definitions/actors/FactionDefinition.h"

#include "../../../support/XmlText.h"
#include "../SampleBundle.h"

#include <boost/lexical_cast.hpp>
#include <gtest/gtest.h>

namespace vek {
namespace {

using Amounts = std::vector<int32_t>;

TEST(ExperienceDefinition, AmountsSplitAtTheirSeparatorsAndAppend)
{
    // The leading 7 comes from a seed parsed first, which shows that a second Parse appends to the
    // amounts already held. A comma followed by a blank acts as one separator and yields no empty
    // part, and a sign belongs to its number, so "-5 +6" gives -5 and 6. An empty or absent
    // element adds nothing.
    const struct
    {
        const char* xml;
        Amounts expected;
    } cases[] = {
        {"<Experience><Amounts>0, 100, 250, 500</Amounts></Experience>", {7, 0, 100, 250, 500}},
        {"<Experience><Amounts>0;100;250;500</Amounts></Experience>", {7, 0, 100, 250, 500}},
        {"<Experience><Amounts>0:100:250:500</Amounts></Experience>", {7, 0, 100, 250, 500}},
        {"<Experience><Amounts>-5 +6</Amounts></Experience>", {7, -5, 6}},
        {"<Experience><Amounts/></Experience>", {7}},
        {"<Experience/>", {7}},
    };
    for (const auto& c : cases) {
        const auto document = test::ParseXml(c.xml);
        ExperienceDefinition experience;
        const auto seed = test::ParseXml("<Experience><Amounts>7</Amounts></Experience>");
        // The order matters: the seed has to be read first to stand for inherited amounts.
        experience.Parse(seed.first_child());
        experience.Parse(document.first_child());
        EXPECT_EQ(experience.GetAmounts(), c.expected) << c.xml;
    }
}

TEST(ExperienceDefinition, PartsThatAreNotPlainIntegersFailTheRow)
{
    // A tab is not a separator, so "0\t100" remains one part and can't be converted. "1x" is not
    // cut short to 1, nor "1.5" to 1, and 99999999999 is beyond the int32_t limit of 2147483647.
    for (const char* xml : {"<Experience><Amounts>0\t100</Amounts></Experience>",
                            "<Experience><Amounts>0;1x</Amounts></Experience>",
                            "<Experience><Amounts>1.5</Amounts></Experience>",
                            "<Experience><Amounts>99999999999</Amounts></Experience>"}) {
        const auto document = test::ParseXml(xml);
        ExperienceDefinition experience;
        // The conversion error leaves Parse as it is, so code that calls Parse directly has to
        // expect this exception type.
        EXPECT_THROW(experience.Parse(document.first_child()), boost::bad_lexical_cast) << xml;
    }
}

TEST(ExperienceDefinition, SampleRowsFollowTheirTemplatesAndOverlay)
{
    test::SampleBundle bundle;
    const auto table = bundle.Load<ExperienceDefinition>("ExperienceDefinitions", "Experience",
                                                         "Definitions/experience.xml");
    // Whole lists are compared, so an amount that is missing, repeated or out of order fails. The
    // list for "veteran" matches the first five amounts of "soldier".
    const struct
    {
        const char* name;
        Amounts expected;
    } cases[] = {
        {"soldier", {0, 100, 250, 500, 1000, 2000, 4000}},
        {"engineer", {0, 80, 200, 450}},
        {"veteran", {0, 100, 250, 500, 1000}},
    };
    for (const auto& c : cases) {
        const auto row = table->Find(c.name);
        ASSERT_NE(row, nullptr) << c.name;
        EXPECT_EQ(row->GetAmounts(), c.expected) << c.name;
    }
    EXPECT_EQ(table->Find("base_levels"), nullptr);
}

TEST(FactionDefinition, EmptyRowKeepsEverythingAtItsDefault)
{
    // The row has a name and nothing else, so the values below are what a faction holds when no
    // element sets them.
    const auto document = test::ParseXml("<Faction><Name>x</Name></Faction>");
    FactionDefinition faction;
    faction.Parse(document.first_child());
    EXPECT_TRUE(faction.GetIcon().empty());
    EXPECT_FALSE(faction.GetIconFade());
    EXPECT_TRUE(faction.GetEvacPatchset().empty());
    EXPECT_TRUE(faction.GetEvacHull().empty());
    // Compared with a default-constructed colour, so the test doesn't depend on which components
    // that has.
    EXPECT_EQ(faction.GetHealthTextColor(), Color4());
    EXPECT_EQ(faction.GetConversationReadMoreColor(), Color4());
}

TEST(FactionDefinition, SampleRowsFollowTheirTemplatesAndOverlay)
{
    test::SampleBundle bundle;
    const auto table =
        bundle.Load<FactionDefinition>("FactionDefinitions", "Faction", "Definitions/factions.xml");

    const auto crew = table->Find("crew");
    ASSERT_NE(crew, nullptr);
    EXPECT_EQ(crew->GetLocalizedNameId(), const_string_ref("faction_crew"));
    EXPECT_EQ(crew->GetIcon(), const_string_ref("icon_faction_crew"));
    EXPECT_TRUE(crew->GetIconFade());
    EXPECT_EQ(crew->GetHealthEmptyTexture(), const_string_ref("healthbar_empty"));
    EXPECT_EQ(crew->GetHealthFilledTexture(), const_string_ref("healthbar_filled_crew"));
    EXPECT_EQ(crew->GetHealthTextColor(), Color4(1, 1, 1, 1));
    // Of the three factions, this is the one whose evac hull is expected to be empty.
    EXPECT_TRUE(crew->GetEvacHull().empty());
    EXPECT_EQ(crew->GetConversationBackground(), const_string_ref("conversation_bg"));
    EXPECT_EQ(crew->GetConversationPointer(), const_string_ref("conversation_pointer"));
    EXPECT_EQ(crew->GetConversationNameColor(), Color4(1, 0.8f, 0.2f, 1));

    const auto pirates = table->Find("pirates");
    ASSERT_NE(pirates, nullptr);
    // Differs from crew, where the flag is true, so a flag stuck at one value can't pass both
    // checks.
    EXPECT_FALSE(pirates->GetIconFade());
    EXPECT_EQ(pirates->GetHealthTextColor(), Color4(1, 0.5f, 0, 1));
    EXPECT_EQ(pirates->GetEvacPatchset(), const_string_ref("evac_ships"));
    EXPECT_EQ(pirates->GetEvacPatch(), const_string_ref("evac_small"));
    EXPECT_EQ(pirates->GetEvacHull(), const_string_ref("hull_patched"));

    const auto wardens = table->Find("wardens");
    ASSERT_NE(wardens, nullptr);
    EXPECT_EQ(wardens->GetEvacHull(), const_string_ref("hull_rusty"));
    EXPECT_EQ(wardens->GetConversationTextColor(), Color4(0.2f, 0.9f, 1, 1));
    EXPECT_EQ(wardens->GetConversationReadMoreColor(), Color4(0.6f, 0.6f, 0.6f, 1));

    // Rows are also reachable by position. The count is asserted first, which keeps the loop
    // inside the table and catches surplus rows that the names alone would not reveal.
    const char* order[] = {"crew", "pirates", "wardens"};
    ASSERT_EQ(table->GetCount(), std::size(order));
    for (size_t i = 0; i < std::size(order); ++i)
        EXPECT_EQ(table->GetAt(i)->GetName(), const_string_ref(order[i]));
}

} // namespace
} // namespace vek
