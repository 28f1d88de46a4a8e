/*
 * Checks which text a Label shows and how it lays that text out in its box. A text id is looked up
 * in a language table written to a temporary folder and filled with arguments, while a literal
 * replaces the id. Layout builds a font layout that is reused until something relevant changes,
 * and GetTextBounds and FitsText report the outcome. Named text settings, loaded once for the
 * suite, let a label shrink its text in steps. A fake font of 10 x 20 per character makes the
 * widths easy to compute.
 */
#include "engine/ui/widgets/Label.h"

#include "engine/foundation/definitions/DefinitionTable.h"
#include "engine/foundation/files/FileHandler.h"
#include "engine/foundation/settings/LocalizationHandler.h"
#include "engine/foundation/definitions/TextSettingsDefinition.h"
#include "engine/runtime/assets/AssetHandler.h"
#include "engine/runtime/system/MainThread.h"
#include "engine/ui/menus/MenuComponents.h"

#include "../../../support/FakeFont.h"
#include "../../../support/LogCapture.h"
#include "../../../support/TempFolder.h"

#include <gtest/gtest.h>

#include <string>

namespace vek {
namespace {

class LabelTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // One line per text, id and text separated by a tab. The last one has a percent sign that
        // belongs to no placeholder.
        m_bundle.Write("Bundle/en.csv", "plain\tHello\nnamed\tHi %1%!\ntwo\t%1% and %2%\nbroken\tall 100%\n");
        // Needed for each test, because the suite's own setup leaves the handler pointing at a
        // folder that is deleted when that setup returns.
        FileHandler::Init(m_bundle / "Bundle", m_bundle / "user");
        RecordMainThreadAndCpuCount();
        // If loading fails, this fatal assertion keeps the test body from running without a
        // language.
        ASSERT_TRUE(LocalizationHandler::Create().LoadLanguage("en"));
    }
    static void SetUpTestSuite()
    {
        // The row lives in the process-wide table for the rest of the run; its name is this suite's own.
        test::TempFolder bundle;
        // Gives the shrinking test its settings: from scale 1.0 down to 0.5 in two attempts.
        bundle.Write("Bundle/Definitions/textsettings.xml",
                     "<TextSettingsDefinitions><TextSettings><Name>label_test_shrink</Name><BaseScale>1.0</BaseScale>"
                     "<DynamicScaleMin>0.5</DynamicScaleMin><DynamicScaleAttempts>2</DynamicScaleAttempts>"
                     "</TextSettings></TextSettingsDefinitions>");
        FileHandler::Init(bundle / "Bundle", bundle / "user");
        // The table is handed out as const, so the cast is what allows a row to be added.
        const_cast<DefinitionTable<TextSettingsDefinition>&>(TextSettingsDefinition::GetTable())
            .LoadFile("Definitions/textsettings.xml");
    }
    void TearDown() override { LocalizationHandler::Destroy(); }

    std::unique_ptr<Label> MakeLabel(const fpRect& rect, const std::string& part = "label_plain")
    {
        MenuItemDesc desc;
        MenuItemDesc::Parse(part, desc);
        auto label = std::make_unique<Label>(&m_context, nullptr, desc, nullptr, MenuItem::kNeverFocusable);
        // The fixture owns the font and the label merely points to it. Labels are locals of the
        // tests and so go first.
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
    // A line with placeholders but no arguments shows a fixed marker instead of the raw pattern.
    EXPECT_EQ(label->GetDisplayText(), Label::kMissingArgs);
    label->SetArgument(0, "Ann");
    EXPECT_EQ(label->GetDisplayText(), "Hi Ann!");
    label->SetTextId("nosuchline");
    EXPECT_EQ(label->GetDisplayText(), "!LINE MISSING!");
    // A literal also clears the id, which is why GetTextId is empty afterwards.
    label->SetText("as written");
    EXPECT_EQ(label->GetDisplayText(), "as written");
    EXPECT_EQ(label->GetTextId(), "");
}

TEST_F(LabelTest, ArgumentsGrowToTheIndexAndFillPlaceholdersInOrder)
{
    const auto label = MakeLabel(fpRect(0.0f, 0.0f, 200.0f, 40.0f));
    label->SetTextId("two");
    // Setting index 2 creates empty arguments 0 and 1. The line uses just those two, so it reads "
    // and ", and the surplus "c" is ignored without an error.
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
    // A text with a stray percent sign must also get through layout without a formatting
    // exception.
    EXPECT_NO_THROW(label->Layout());
}

TEST_F(LabelTest, DroppingTheLiteralShowsTheIdAgain)
{
    const auto label = MakeLabel(fpRect(0.0f, 0.0f, 200.0f, 40.0f));
    label->SetText("literal");
    label->Layout();
    // The id was already empty, since SetText clears it. The call still has to drop the literal
    // and not return early because the id is unchanged.
    label->SetTextId("");
    EXPECT_EQ(label->GetDisplayText(), "");
    label->Layout();
    // An empty text has no layout at all, so callers must expect null here.
    EXPECT_EQ(label->GetFontLayout(), nullptr);
}

TEST_F(LabelTest, LaysOutOnlyWhenSomethingChanged)
{
    const auto label = MakeLabel(fpRect(0.0f, 0.0f, 200.0f, 40.0f));
    label->SetTextId("plain");
    label->Layout();
    // Holding a reference keeps the first layout alive. Otherwise a new one might be allocated at
    // the same address and the pointer comparisons would prove nothing.
    const FontLayoutPtr first(const_cast<FontLayout*>(label->GetFontLayout()));
    ASSERT_TRUE(first);
    label->SetTextId("plain");
    label->Layout();
    EXPECT_EQ(label->GetFontLayout(), first.get());

    const fpRect bounds = label->GetTextBounds();
    // Moving the box without resizing it keeps the layout; the bounds simply shift by the same 10
    // units.
    label->SetScreenRect(fpRect(10.0f, 0.0f, 200.0f, 40.0f));
    label->Layout();
    EXPECT_EQ(label->GetFontLayout(), first.get());
    EXPECT_FLOAT_EQ(label->GetTextBounds().x, bounds.x + 10.0f);

    // A single unit of extra width may change the line breaks, so the layout is rebuilt.
    label->SetScreenRect(fpRect(10.0f, 0.0f, 201.0f, 40.0f));
    label->Layout();
    EXPECT_NE(label->GetFontLayout(), first.get());
}

TEST_F(LabelTest, ANoFontLabelShowsNothing)
{
    const auto label = MakeLabel(fpRect(0.0f, 0.0f, 200.0f, 40.0f));
    label->SetFont(nullptr);
    label->SetTextId("plain");
    // Without a font the bounds are empty, and an empty text counts as fitting.
    EXPECT_EQ(label->GetTextBounds().width, 0.0f);
    EXPECT_TRUE(label->FitsText());
}

TEST_F(LabelTest, ATextTooLongOverflows)
{
    // Room for one line of five characters: "fits" is 40 wide, while the long text would need 240.
    const auto label = MakeLabel(fpRect(0.0f, 0.0f, 50.0f, 20.0f));
    label->SetText("far too long for the box");
    EXPECT_FALSE(label->FitsText());
    label->SetText("fits");
    EXPECT_TRUE(label->FitsText());
}

TEST_F(LabelTest, ShrinkAttemptsTryEachScaleInTurnThenOverflow)
{
    // Each character is 10 wide and 20 high; the box is 100 x 20. Attempts 2 from 1.0 to 0.5.
    const struct
    {
        const char* text;
        float width; // of the text laid out, in screen units
        // The scales tried are 1.0, 0.75 and 0.5. Twelve characters are 120 wide and fit at 0.75
        // with 90; seventeen are still 127.5 there and need 0.5, giving 85. The last text has 44
        // characters, 220 wide even at 0.5, which is more than two full lines of the box.
        bool fits;
    } cases[] = {
        {"abcd efgh", 90.0f, true},
        {"abcd efgh ij", 120.0f * 0.75f, true},
        {"abcd efgh ijkl mn", 170.0f * 0.5f, true},
        {"abcd efgh ijkl mnop qrst uvwx yzab cdef ghij", 0.0f, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto label = MakeLabel(fpRect(0.0f, 0.0f, 100.0f, 20.0f), "label_shrinking__settings$label_test_shrink");
        label->SetText(c.text);
        EXPECT_EQ(label->FitsText(), c.fits);
        // The width is compared for fitting texts alone, as the overflowing row holds no real
        // expectation for it.
        if (c.fits) {
            EXPECT_NEAR(label->GetTextBounds().width, c.width, 1e-3f);
        }
    }
}

TEST_F(LabelTest, UnknownTextSettingsAreLoggedWithThePartAndKeepScaleOne)
{
    // Capturing starts before the label is made, because the unknown row is reported during
    // construction.
    test::LogCapture log;
    const auto label = MakeLabel(fpRect(0.0f, 0.0f, 100.0f, 20.0f), "label_odd__settings$no_such_row");
    EXPECT_TRUE(log.Has({"label_odd", "no_such_row"}));
    // 120 wide at scale one. At 0.75 it would fit, so the overflow shows that no smaller scale was
    // tried.
    label->SetText("abcd efgh ij");
    EXPECT_FALSE(label->FitsText()) << "no shrinking";
}

} // namespace
} // namespace vek
