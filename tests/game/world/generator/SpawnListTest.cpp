#include "game/world/generator/SpawnList.h"

#include "../../../support/XmlText.h"

#include <gtest/gtest.h>

namespace vek {
namespace {

TEST(SpawnList, EntriesAppendWithTheirDefaults)
{
    const auto document = test::ParseXml("<Rows><Tier><Entry Name='grunt' Preplaced='1' Priority='3' Min='1' "
                                         "Max='4'/><Other Name='x'/><Entry/></Tier><Tier><Entry Name='boss'/>"
                                         "</Tier><Tier/></Rows>");
    SpawnList list;
    for (const pugi::xml_node tier : document.child("Rows").children())
        list.Parse(tier);
    const std::vector<SpawnList::Entry> expected = {
        {"grunt", true, 3, 1, 4},
        {"", false, 0, 0, 0},
        {"boss", false, 0, 0, 0},
    };
    EXPECT_EQ(list.GetEntries(), expected);
}

} // namespace
} // namespace vek
