/*
 * Runs the credits menu frame by frame and checks its scrolling, its skip prompt and its closing,
 * then checks which credits file is read for a language. CreditsMenuTest feeds input and a fixed
 * time step through Frames, while HandleOnce sends a single input without any time passing.
 * CreditsFileTest needs no menu: it writes small bundles to a temporary folder, scans them and
 * calls the static ReadCreditsFile.
 */
#include "game/menus/extras/CreditsMenu.h"

#include "engine/foundation/files/FileHandler.h"
#include "engine/foundation/settings/LocalizationHandler.h"
#include "engine/foundation/settings/SettingsHandler.h"
#include "engine/runtime/system/MainThread.h"
#include "engine/ui/indicators/Indicator.h"
#include "game/menus/frontend/LogoFade.h"
#include "game/session/states/CutscenePlayer.h"

#include "../../../support/LogCapture.h"
#include "../../../support/TempFolder.h"
#include "ExtrasFixture.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vek {
namespace {

constexpr float kFrame = 0.05f;

class CreditsMenuTest : public test::ExtrasFixture
{
protected:
    void SetUp() override
    {
        ExtrasFixture::SetUp();
        m_credits = std::make_unique<CreditsMenu>(&m_menu, &m_logo);
        m_credits->onClosed = [this] { ++m_closed; };
    }
    void TearDown() override
    {
        // The menu holds pointers to m_menu and m_logo, so it goes before the base fixture is torn
        // down.
        m_credits.reset();
        ExtrasFixture::TearDown();
    }

    // Frames of input and update; the input of each frame from make.
    template <class Make> void Frames(float seconds, Make make)
    {
        // The small margin absorbs rounding in the summed steps: one second is 20 frames, not
        // sometimes 21.
        for (float t = 0.0f; t < seconds - 1e-4f; t += kFrame) {
            UserInput input = make();
            m_credits->HandleInput(input);
            m_logo.BeginFrame();
            UpdateInfo info;
            info.dt = kFrame;
            m_credits->Update(info);
            // Inside the loop, so the request has to stand after each update, those of the outro
            // included.
            EXPECT_TRUE(m_logo.hideRequested) << "the logo hides while the credits run";
        }
    }
    void Idle(float seconds)
    {
        Frames(seconds, [] { return UserInput(); });
    }
    static UserInput HoldAccept()
    {
        UserInput input;
        input.GetAction("menu_accept").flags = kActionDown;
        return input;
    }
    static UserInput Tap(const fpVector2& at)
    {
        UserInput input;
        input.pointer.position = at;
        input.pointer.hover = input.pointer.released = input.pointer.tap = true;
        return input;
    }
    // Takes the input by value, so a caller can send the same one twice whatever handling does to
    // it.
    bool HandleOnce(UserInput input) { return m_credits->HandleInput(input); }
    fpVector2 PromptCentre() const
    {
        const fpRect bounds = m_credits->GetSkipPrompt().GetBounds();
        return {bounds.x + bounds.width / 2.0f, bounds.y + bounds.height / 2.0f};
    }

    LogoFade m_logo;
    std::unique_ptr<CreditsMenu> m_credits;
    int m_closed = 0;
};

TEST_F(CreditsMenuTest, TheRowsStartBelowTheScreenInTheLabelsColumn)
{
    const fpRect& area = m_credits->GetScrollArea();
    const fpRect label = m_credits->FindChildByName(CreditsMenu::kAreaName)->GetScreenRect();
    EXPECT_FLOAT_EQ(area.x, label.x);
    EXPECT_FLOAT_EQ(area.width, label.width);
    EXPECT_FLOAT_EQ(area.y, -50.0f);
    EXPECT_FLOAT_EQ(area.height, 1180.0f);
    // A row's screen position is the area's y plus its top less the offset: -50 + 0 + 1180 = 1130,
    // which is 50 below the 1080 units of the screen.
    EXPECT_FLOAT_EQ(m_credits->GetScrollOffset(), -1180.0f) << "the first row 50 units below the bottom";
    EXPECT_GT(m_credits->GetRows().size(), 20u) << "the sample credits";
}

TEST_F(CreditsMenuTest, HoldingAcceptOrThePointerScrollsTenTimesFasterWithoutThePrompt)
{
    const float start = m_credits->GetScrollOffset();
    Frames(1.0f, HoldAccept);
    // The normal speed is 80 units a second, so a second of holding covers 800.
    EXPECT_NEAR(m_credits->GetScrollOffset() - start, 800.0f, 0.5f);
    EXPECT_FLOAT_EQ(m_credits->GetSkipTimer(), 0.0f) << "no prompt";
    // The pointer is down but reports no tap, so it speeds up the scroll without bringing up the
    // prompt.
    Frames(1.0f, [] {
        UserInput input;
        input.pointer.down = true;
        return input;
    });
    EXPECT_NEAR(m_credits->GetScrollOffset() - start, 1600.0f, 0.5f);
    Idle(1.0f);
    EXPECT_NEAR(m_credits->GetScrollOffset() - start, 1680.0f, 0.5f) << "released, back to 80";
    EXPECT_FLOAT_EQ(m_credits->GetSkipTimer(), 0.0f);
    EXPECT_EQ(m_closed, 0);
}

TEST_F(CreditsMenuTest, ATapShowsThePromptForThreeSecondsAndOnlyATapOnItWithinThemSkips)
{
    HandleOnce(Tap({100.0f, 900.0f}));
    EXPECT_FLOAT_EQ(m_credits->GetSkipTimer(), CutscenePlayer::kPromptTime);
    EXPECT_FALSE(m_credits->IsClosing()) << "the tap that shows the prompt does not skip";
    Idle(1.0f);
    HandleOnce(Tap({100.0f, 900.0f}));
    EXPECT_FALSE(m_credits->IsClosing()) << "outside the prompt";
    EXPECT_NEAR(m_credits->GetSkipTimer(), 2.0f, 1e-3f) << "and it does not restart the prompt";
    // Two seconds were left, so 2.5 is enough for the prompt to run out.
    Idle(2.5f);
    EXPECT_FLOAT_EQ(m_credits->GetSkipTimer(), 0.0f);
    HandleOnce(Tap(PromptCentre()));
    EXPECT_FALSE(m_credits->IsClosing()) << "the prompt had gone: the tap shows it again";
    Idle(0.5f);
    // Half a second after the prompt came back it still has 2.5 seconds, so this tap counts as a
    // skip.
    HandleOnce(Tap(PromptCentre()));
    EXPECT_TRUE(m_credits->IsClosing());
    Idle(1.0f);
    EXPECT_EQ(m_closed, 1) << "closed after the outro";
}

TEST_F(CreditsMenuTest, TheSkipInputSkipsOnlyWhileThePromptShows)
{
    UserInput cancel;
    cancel.GetAction("menu_cancel").flags = kActionDown | kActionPressed;
    HandleOnce(cancel);
    EXPECT_FALSE(m_credits->IsClosing());
    EXPECT_GT(m_credits->GetSkipTimer(), 0.0f);
    Idle(0.5f);
    // The same input has two meanings: the first press brings up the prompt, and this one, within
    // its three seconds, skips.
    HandleOnce(cancel);
    EXPECT_TRUE(m_credits->IsClosing());
}

TEST_F(CreditsMenuTest, TheMenuClosesOnceTheLastRowsBottomIs50UnitsAboveTheTop)
{
    const CreditsRow& last = m_credits->GetRows().back();
    // Copied out because rows are dropped as they scroll off, and by the end of the test the list
    // is empty. The loop below stops one frame short: with a bottom at 1000 it ends at offset 980,
    // and the next 40 units pass it.
    const float lastBottom = last.top + last.height;
    const float top = m_credits->GetScrollArea().y;
    // At 800 units a second each frame moves 40 units.
    while (m_credits->GetScrollOffset() + 40.0f < lastBottom)
        Frames(kFrame, HoldAccept);
    EXPECT_FALSE(m_credits->IsClosing()) << "the last row's bottom is still below " << top;
    EXPECT_EQ(m_credits->GetRows().size(), 1u);
    Frames(kFrame, HoldAccept);
    EXPECT_TRUE(m_credits->IsClosing());
    EXPECT_TRUE(m_credits->GetRows().empty());
    Idle(1.0f);
    EXPECT_EQ(m_closed, 1);
}

// A bundle of two languages whose credits files each case writes.
class CreditsFileTest : public ::testing::Test
{
protected:
    // The files are written before the scan, and the fallback setting is registered before the
    // languages load. German becomes the current language and English the fallback.
    void SetUp() override
    {
        m_bundle.Write("Bundle/Language/en.csv", "skip\tSkip\n");
        m_bundle.Write("Bundle/Language/de.csv", "skip\tWeiter\n");
        RecordMainThreadAndCpuCount();
        SettingsHandler::Create().Register("Language.Fallback", "", Variant("en"),
                                           SettingsHandler::kPermanent, SettingsHandler::kInternal);
        Scan();
        LocalizationHandler::Create().Load("Language");
        ASSERT_TRUE(LocalizationHandler::Instance()->LoadLanguage("de"));
    }
    void TearDown() override
    {
        LocalizationHandler::Destroy();
        SettingsHandler::Destroy();
    }
    // Called again by the test after it changes the files, so that the scan matches what is on
    // disk.
    void Scan()
    {
        FileHandler::Init(m_bundle / "Bundle", m_bundle / "user");
        FileHandler::ScanBundle();
    }

    test::TempFolder m_bundle;
    test::LogCapture m_log;
};

TEST_F(CreditsFileTest, TheLanguagesFileElseTheFallbacksAndOneOverTheCapCountsAsMissing)
{
    const std::string oversized(CreditsMenu::kMaxFileSize + 1, 'x');
    const struct
    {
        const char* name;
        // No value means that the file does not exist; an empty string is a file without text,
        // which still wins over the fallback.
        std::optional<std::string> english;
        std::optional<std::string> german;
        std::vector<std::string> lines;
    } cases[] = {
        {"none at all", std::nullopt, std::nullopt, {}},
        {"only the fallback's", "fallback\n", std::nullopt, {"fallback"}},
        {"the language's own", "fallback\n", "eigen\nzwei", {"eigen", "zwei"}},
        {"an empty one of the language's: no credits", "fallback\n", "", {}},
        {"the language's over the cap", "fallback\n", oversized, {"fallback"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one bundle, so the files of the case before must go; remove_all accepts
        // a path that does not exist.
        std::filesystem::remove_all(m_bundle / "Bundle/Language/credits.en");
        std::filesystem::remove_all(m_bundle / "Bundle/Language/credits.de");
        if (c.english)
            m_bundle.Write("Bundle/Language/credits.en", *c.english);
        if (c.german)
            m_bundle.Write("Bundle/Language/credits.de", *c.german);
        Scan();
        EXPECT_EQ(CreditsMenu::ReadCreditsFile(), c.lines);
    }
    // The log spans the whole loop; this entry comes from the last case, whose German file is one
    // byte over the cap.
    EXPECT_TRUE(m_log.Has({"credits.de", "larger than 1048576 bytes"}));
}

} // namespace
} // namespace vek
