#include "game/session/campaign/CampaignContent.h"

#include "../CampaignFixture.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace vek {
namespace {

using CampaignContentTest = test::CampaignTest;

// Packs in list order and the bundles with both a popup title and text; true only when one was new.
TEST_F(CampaignContentTest, OnlyNewPacksAndAnnouncedBundlesCount)
{
    PersistentHeader header;
    const std::vector<const_string_ref> packs{"DLC/salvage", "DLC/festive"};
    EXPECT_TRUE(AddNewContentToSave(header, packs));
    EXPECT_EQ(header.ContentPacks, (std::set<std::string>{"DLC/salvage", "DLC/festive"}));
    EXPECT_EQ(header.AnnouncedBundles, (std::set<std::string>{"base_game", "salvage"}));

    EXPECT_FALSE(AddNewContentToSave(header, packs));
    EXPECT_FALSE(AddNewContentToSave(header, {}));

    const std::vector<const_string_ref> more{"DLC/salvage", "DLC/wardens"};
    EXPECT_TRUE(AddNewContentToSave(header, more));
    EXPECT_EQ(header.ContentPacks.size(), 3u);

    PersistentHeader known;
    known.AnnouncedBundles = {"base_game", "salvage"};
    EXPECT_FALSE(AddNewContentToSave(known, {}));
    known.AnnouncedBundles = {"salvage"};
    EXPECT_TRUE(AddNewContentToSave(known, {}));
}

} // namespace
} // namespace vek
