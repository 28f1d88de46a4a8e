/*
 * Checks which values a row of the framework constants has when its XML gives only some of them.
 * One file with three rows is loaded into a table, and the four values of each row are compared.
 */
#include "engine/runtime/system/FrameworkConstants.h"

#include "engine/foundation/files/FileHandler.h"

#include "../../../support/TempFolder.h"

#include <gtest/gtest.h>

namespace vek {
namespace {

TEST(FrameworkConstants, RowsKeepTheDefaultsOrTheirTemplateForWhatTheyOmit)
{
    test::TempFolder temp;
    temp.Write("Bundle/Definitions/framework_constants.xml",
               "<FrameworkConstants>"
               "<Settings><Name>default</Name><TapTimeLimit>0.25</TapTimeLimit></Settings>"
               "<Settings><Name>pad</Name><Template>default</Template>"
               "<MouseSlideDistance>35</MouseSlideDistance></Settings>"
               "<Settings><Name>full</Name><MouseTapMaximumDistance>4</MouseTapMaximumDistance>"
               "<MouseSlideDistance>8</MouseSlideDistance><TapTimeLimit>0.5</TapTimeLimit>"
               "<DoubleTapTimeLimit>0.3</DoubleTapTimeLimit></Settings>"
               "</FrameworkConstants>");
    // The roots must be set before LoadFile, which takes a path relative to the bundle.
    FileHandler::Init(temp / "Bundle", temp / "user");
    DefinitionTable<FrameworkConstants> table("FrameworkConstants", "Settings", "Name", "", 0);
    table.LoadFile("Definitions/framework_constants.xml");

    // "default" gives only the tap time, so the distances 10 and 20 and the double-tap time of two
    // thirds are built-in values. "pad" changes the slide distance to 35 and takes 0.25 from its
    // template; without the template it would not have that tap time. "full" overrides all four.
    const struct
    {
        const char* row;
        int32_t tapDistance;
        int32_t slideDistance;
        float tapTime;
        float doubleTapTime;
    } cases[] = {
        {"default", 10, 20, 0.25f, 2.0f / 3.0f},
        {"pad", 10, 35, 0.25f, 2.0f / 3.0f},
        {"full", 4, 8, 0.5f, 0.3f},
    };
    for (const auto& c : cases) {
        const auto row = table.Find(c.row);
        ASSERT_NE(row, nullptr) << c.row;
        EXPECT_EQ(row->GetMouseTapMaximumDistance(), c.tapDistance) << c.row;
        EXPECT_EQ(row->GetMouseSlideDistance(), c.slideDistance) << c.row;
        EXPECT_FLOAT_EQ(row->GetTapTimeLimit(), c.tapTime) << c.row;
        EXPECT_FLOAT_EQ(row->GetDoubleTapTimeLimit(), c.doubleTapTime) << c.row;
    }
}

} // namespace
} // namespace vek
