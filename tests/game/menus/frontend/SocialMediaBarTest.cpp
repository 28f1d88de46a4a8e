/*
 * Follows the social-media bar of a real main menu from a press on a service, through the wait for
 * the player's return, to the thank-you popup and its closing. A LinkRecorder stands in for the
 * platform, so pages are recorded instead of opened, and the tests send the focus events
 * themselves. The claim is stored at the press, while the tick and the popup wait for the return.
 * Options and stored claims have to be set before MakeBar, which builds the menu from them.
 */
#include "game/menus/frontend/SocialMediaBar.h"

#include "engine/foundation/definitions/DefinitionTableBase.h"
#include "engine/foundation/settings/PlatformServices.h"
#include "engine/foundation/settings/SettingsHandler.h"
#include "engine/runtime/popups/BasicPopup.h"
#include "engine/runtime/popups/PopupStack.h"
#include "engine/runtime/system/SystemEvents.h"
#include "engine/runtime/system/UpdateInfo.h"
#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/CompoundButton.h"
#include "game/definitions/presentation/MenuDefinition.h"
#include "game/menus/frontend/MainMenu.h"

#include "../../../support/LinkRecorder.h"
#include "MainMenuFixture.h"

#include <memory>
#include <string>
#include <vector>

namespace vek {
namespace {

// Expected links, to be kept equal to those in the sample's "default" menu definition; the bar
// itself reads them from there.
const char* const kTwitter = "https://example.org/hullbreaker/microblog";
const char* const kYoutube = "https://example.org/hullbreaker/videos";
const char* const kFacebook = "https://example.org/hullbreaker/community";

using test::LinkRecorder;

class SocialMediaBarTest : public test::MainMenuFixture
{
protected:
    void SetUp() override
    {
        MainMenuFixture::SetUp();
        SetPlatformServices(m_platform);
        SystemEvents::Create();
        m_options.ShowSocialMediaBar = true;
        // The bar reads its links from the "default" menu definition of the sample content.
        LoadFrontEndDefinitions();
    }
    void TearDown() override
    {
        // The menu goes first, while the platform services and the base fixture it was built on
        // are still in place.
        m_mainMenu.reset();
        SetPlatformServices(nullptr);
        MainMenuFixture::TearDown();
    }

    // The reference belongs to the menu held by the fixture. A second call replaces that menu, and
    // references from the first call then dangle.
    SocialMediaBar& MakeBar()
    {
        m_mainMenu = std::make_unique<MainMenu>(&m_menu, &m_options);
        SocialMediaBar* bar = m_mainMenu->GetSocialBar();
        if (!bar)
            throw std::runtime_error("the sample main menu has no social-media bar");
        return *bar;
    }
    // Calls the callback directly, past hit testing and the menu's input handling; tests that care
    // about swallowed input use TapAt instead.
    static void Press(SocialMediaBar& bar, const char* button) { bar.FindChild<Button>(button)->callback(); }
    static bool TickShown(SocialMediaBar& bar, const char* tick)
    {
        return !bar.FindChildByName(tick)->hidden;
    }
    // The state changes during Emit itself, so the tests check it straight away without running an
    // update.
    static void BecomeActive()
    {
        SystemEvents::Instance()->GetChannel(SystemEvents::kDidBecomeActive).Emit();
    }
    static void ResignActive()
    {
        SystemEvents::Instance()->GetChannel(SystemEvents::kWillResignActive).Emit();
    }
    // Advances in steps of a tenth of a second and may overshoot by about one step, so the timeout
    // checks keep half a second of margin.
    void Run(float seconds)
    {
        UpdateInfo info;
        info.dt = 0.1f;
        for (float t = 0.0f; t < seconds; t += info.dt)
            m_mainMenu->Update(info);
    }
    fpVector2 ButtonCentre(const char* name) const
    {
        return Centre(m_mainMenu->GetSocialBar()->FindChildByName(name)->GetScreenRect());
    }

    std::shared_ptr<LinkRecorder> m_platform = std::make_shared<LinkRecorder>();
    // The menu receives a pointer to these options, so they are declared before it and outlive it.
    MenuDefinition m_options;
    std::unique_ptr<MainMenu> m_mainMenu;
};

TEST_F(SocialMediaBarTest, AFirstPressClaimsOpensThePageAndThanksOnlyOnceThePlayerIsBack)
{
    SocialMediaBar& bar = MakeBar();
    EXPECT_FALSE(TickShown(bar, "panel_twittercheck"));

    Press(bar, "button_twitter");
    EXPECT_TRUE(SettingsHandler::Instance()->GetBool("FollowClaim.Twitter"));
    EXPECT_EQ(m_platform->links, std::vector<std::string>{kTwitter});
    // The claim is already stored here, but the tick stays hidden until the player returns.
    EXPECT_FALSE(TickShown(bar, "panel_twittercheck"));
    EXPECT_TRUE(GetPopupStack().empty());
    EXPECT_TRUE(bar.IsBusy());

    Press(bar, "button_youtube");
    EXPECT_EQ(m_platform->links.size(), 1u) << "presses while busy do nothing";

    BecomeActive();
    EXPECT_TRUE(TickShown(bar, "panel_twittercheck"));
    // An assertion that stops the test, because front() below needs a popup on the stack.
    ASSERT_EQ(GetPopupStack().size(), 1u);
    EXPECT_EQ(bar.GetState(), SocialMediaBar::kPopupOpen);
    int starts = 0;
    m_mainMenu->OnStart = [&starts] { ++starts; };
    EXPECT_TRUE(TapAt(*m_mainMenu, Centre(m_mainMenu->buttons[0]->GetScreenRect())));
    EXPECT_EQ(starts, 0) << "the menu swallows input while the popup is open";

    // Closing the popup is what takes the bar out of its busy state; no further update is needed.
    GetPopupStack().front()->Close();
    EXPECT_FALSE(bar.IsBusy());
}

// A browser on the desktop may open behind the game or fail later on, and the game never loses the focus:
// the player's next press, or a few seconds, end the wait, and only the game's return while it is away.
TEST_F(SocialMediaBarTest, WithoutLosingTheFocusTheWaitEndsOnTheNextPressOrAfterAFewSeconds)
{
    SocialMediaBar& bar = MakeBar();
    int starts = 0;
    m_mainMenu->OnStart = [&starts] { ++starts; };

    // Goes through the menu's input, as does the next tap, which lands on the start button yet
    // serves only to end the wait.
    TapAt(*m_mainMenu, ButtonCentre("button_twitter"));
    ASSERT_EQ(bar.GetState(), SocialMediaBar::kClaimed);
    EXPECT_TRUE(TapAt(*m_mainMenu, Centre(m_mainMenu->buttons[0]->GetScreenRect())));
    EXPECT_EQ(starts, 0) << "the press that ends the wait is swallowed";
    EXPECT_EQ(bar.GetState(), SocialMediaBar::kPopupOpen);
    EXPECT_TRUE(TickShown(bar, "panel_twittercheck"));
    GetPopupStack().front()->Close();

    Press(bar, "button_youtube");
    // Half a second short of the timeout the bar still waits; the next second carries it half a
    // second past.
    Run(SocialMediaBar::kReturnTimeout - 0.5f);
    EXPECT_EQ(bar.GetState(), SocialMediaBar::kClaimed);
    Run(1.0f);
    EXPECT_EQ(bar.GetState(), SocialMediaBar::kPopupOpen);
    EXPECT_TRUE(TickShown(bar, "panel_youtubecheck"));
    GetPopupStack().front()->Close();

    Press(bar, "button_facebook");
    ResignActive();
    // Three times the timeout passes without effect, since losing the focus hands the end of the
    // wait over to the return event.
    Run(SocialMediaBar::kReturnTimeout * 3.0f);
    EXPECT_EQ(bar.GetState(), SocialMediaBar::kClaimed) << "the page took the focus: the game waits for it";
    EXPECT_FALSE(TickShown(bar, "panel_facebookcheck"));
    BecomeActive();
    EXPECT_EQ(bar.GetState(), SocialMediaBar::kPopupOpen);
    EXPECT_TRUE(TickShown(bar, "panel_facebookcheck"));
}

TEST_F(SocialMediaBarTest, APageThatDoesNotOpenClaimsNothingAndLeavesTheMenuFree)
{
    // The recorder still notes the link but reports failure, so the attempt can be checked
    // together with the missing claim.
    m_platform->opens = false;
    // Adds the exit button, which is the last in the list and is tapped below to show that the
    // menu still takes input.
    m_options.MainMenuExit = true;
    SocialMediaBar& bar = MakeBar();
    int exits = 0;
    m_mainMenu->OnExit = [&exits] { ++exits; };

    EXPECT_TRUE(TapAt(*m_mainMenu, ButtonCentre("button_twitter")));
    EXPECT_EQ(m_platform->links, std::vector<std::string>{kTwitter});
    EXPECT_FALSE(bar.IsBusy());
    EXPECT_FALSE(SettingsHandler::Instance()->GetBool("FollowClaim.Twitter")) << "no reward for it";
    EXPECT_FALSE(TickShown(bar, "panel_twittercheck"));
    EXPECT_TRUE(m_log.Has({"The Twitter page did not open"}));

    TapAt(*m_mainMenu, Centre(m_mainMenu->buttons.back()->GetScreenRect()));
    EXPECT_EQ(exits, 1);
    // With no claim pending, a return to the game must not thank the player.
    BecomeActive();
    EXPECT_TRUE(GetPopupStack().empty());
}

TEST_F(SocialMediaBarTest, AClaimedServiceOnlyOpensItsPageAndAnIdleReturnShowsNothing)
{
    SettingsHandler::Instance()->Set("FollowClaim.Youtube", Variant(1));
    SocialMediaBar& bar = MakeBar();
    EXPECT_TRUE(TickShown(bar, "panel_youtubecheck")) << "a claim set at start shows from the first frame";

    // A claimed service leaves the bar idle. Had this press made it busy, the next one would be
    // ignored and the second link missing.
    Press(bar, "button_youtube");
    Press(bar, "button_facebook");
    EXPECT_EQ(m_platform->links, (std::vector<std::string>{kYoutube, kFacebook}));
    EXPECT_TRUE(bar.IsBusy()) << "the unclaimed one claimed";
    EXPECT_TRUE(SettingsHandler::Instance()->GetBool("FollowClaim.Facebook"));

    // A new menu replaces the busy one, so this bar starts idle although the stored claims remain.
    SocialMediaBar& idle = MakeBar();
    BecomeActive();
    EXPECT_FALSE(idle.IsBusy());
    EXPECT_TRUE(GetPopupStack().empty());
}

} // namespace
} // namespace vek
