/*
 * Checks which text a Label shows and when it builds a new font layout for it. Each test makes a
 * free-standing label over a bundle with four English lines, changes its id, literal text,
 * arguments, font or rectangle, and reads the result back. The localization handler is global:
 * setup creates it after the file index is pointed at the bundle, and teardown destroys it so that
 * no language carries over.
 */
#include "engine/ui/Label.h"

#include "engine/foundation/FileHandler.h"
#include "engine/foundation/LocalizationHandler.h"
#include "engine/runtime/AssetHandler.h"
#include "engine/runtime/MainThread.h"
#include "engine/ui/MenuComponents.h"

#include "../../support/FakeFont.h"
#include "../../support/TempFolder.h"

#include <gtest/gtest.h>

#include <string>

namespace vek {
namespace {

class LabelTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_bundle.Write("Bundle/en.csv", "plain\tHello\nnamed\tHi %1%!\ntwo\t%1% and %2%\nbroken\tall 100%\n");
        FileHandler::Init(m_bundle / "Bundle", m_bundle / "user");
        RecordMainThreadAndCpuCount();
        ASSERT_TRUE(LocalizationHandler::Create().LoadLanguage("en"));
    }
    void TearDown() override { LocalizationHandler::Destroy(); }

    std::unique_ptr<Label> MakeLabel(const fpRect& rect)
    {
        auto label = std::make_unique<Label>(&m_context, nullptr, MenuItemDesc(), nullptr, MenuItem::kNeverFocusable);
        // The label gets a bare pointer; m_font belongs to the fixture and outlives the labels,
        // which are locals of the tests.
        label->SetFont(m_font.get());
        label->SetScreenRect(rect);
        return label;
    }

    test::TempFolder m_bundle;
    AssetHandler m_assets;
    MenuComponents m_context{&m_assets, nullptr, nullptr, nullptr, "", ""};
    std::shared_ptr<Font> m_font = test::MakeFakeFont(10, 20);
};

TEST_F(LabelTest, ShowsTheLiteralTheLineOrItsFormatWithArguments)
{
    const auto label = MakeLabel(fpRect(0.0f, 0.0f, 200.0f, 40.0f));
    label->SetTextId("plain");
    EXPECT_EQ(label->GetDisplayText(), "Hello");
    label->SetTextId("named");
    EXPECT_EQ(label->GetDisplayText(), Label::kMissingArgs);
    // Arguments count from 0 and placeholders from 1, so argument 0 fills %1%.
    label->SetArgument(0, "Ann");
    EXPECT_EQ(label->GetDisplayText(), "Hi Ann!");
    label->SetTextId("nosuchline");
    EXPECT_EQ(label->GetDisplayText(), "!LINE MISSING!");
    label->SetText("as written");
    EXPECT_EQ(label->GetDisplayText(), "as written");
    EXPECT_EQ(label->GetTextId(), "");
}

TEST_F(LabelTest, ArgumentsGrowToTheIndexAndFillPlaceholdersInOrder)
{
    const auto label = MakeLabel(fpRect(0.0f, 0.0f, 200.0f, 40.0f));
    label->SetTextId("two");
    // Index 2 makes three arguments, the first two empty, so both placeholders print nothing; the
    // third has no placeholder and is ignored.
    label->SetArgument(2, "c");
    EXPECT_EQ(label->GetDisplayText(), " and ");
    label->SetArgument(0, "a");
    EXPECT_EQ(label->GetDisplayText(), "a and ");
}

TEST_F(LabelTest, PercentSignsThatAreNoPlaceholdersShowAsWritten)
{
    const auto label = MakeLabel(fpRect(0.0f, 0.0f, 200.0f, 40.0f));
    label->SetTextId("broken");
    EXPECT_EQ(label->GetDisplayText(), "all 100%");
    EXPECT_NO_THROW(label->Layout());
}

TEST_F(LabelTest, DroppingTheLiteralShowsTheIdAgain)
{
    const auto label = MakeLabel(fpRect(0.0f, 0.0f, 200.0f, 40.0f));
    label->SetText("literal");
    label->Layout();
    // The empty id must drop the literal as well, and the next layout must discard the one built
    // for it.
    label->SetTextId("");
    EXPECT_EQ(label->GetDisplayText(), "");
    label->Layout();
    EXPECT_EQ(label->GetFontLayout(), nullptr);
}

TEST_F(LabelTest, LaysOutOnlyWhenSomethingChanged)
{
    const auto label = MakeLabel(fpRect(0.0f, 0.0f, 200.0f, 40.0f));
    label->SetTextId("plain");
    label->Layout();
    // Holding the first layout keeps its memory from being reused, so a new layout cannot turn up
    // at the same address and pass for the old one.
    const FontLayoutPtr first(const_cast<FontLayout*>(label->GetFontLayout()));
    ASSERT_TRUE(first);
    label->SetTextId("plain");
    label->Layout();
    EXPECT_EQ(label->GetFontLayout(), first.get());

    const fpRect bounds = label->GetTextBounds();
    label->SetScreenRect(fpRect(10.0f, 0.0f, 200.0f, 40.0f));
    label->Layout();
    EXPECT_EQ(label->GetFontLayout(), first.get());
    EXPECT_FLOAT_EQ(label->GetTextBounds().x, bounds.x + 10.0f);

    // One unit more of width is a new size, and that alone calls for a new layout, while the move
    // above only shifted the bounds.
    label->SetScreenRect(fpRect(10.0f, 0.0f, 201.0f, 40.0f));
    label->Layout();
    EXPECT_NE(label->GetFontLayout(), first.get());
}

TEST_F(LabelTest, ANoFontLabelShowsNothing)
{
    const auto label = MakeLabel(fpRect(0.0f, 0.0f, 200.0f, 40.0f));
    label->SetFont(nullptr);
    label->SetTextId("plain");
    EXPECT_EQ(label->GetTextBounds().width, 0.0f);
    EXPECT_TRUE(label->FitsText());
}

TEST_F(LabelTest, ATextTooLongOverflows)
{
    const auto label = MakeLabel(fpRect(0.0f, 0.0f, 50.0f, 20.0f));
    // At 10 units a character the 24 characters need 240 units and the box has 50; the four of the
    // next text need 40.
    label->SetText("far too long for the box");
    EXPECT_FALSE(label->FitsText());
    label->SetText("fits");
    EXPECT_TRUE(label->FitsText());
}

} // namespace
} // namespace vek
