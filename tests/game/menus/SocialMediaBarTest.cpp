/*
 * Follows the social-media bar from a press to the thanks popup. A first press stores the claim,
 * opens the link and leaves the bar busy. The tick and the popup wait for the did-become-active
 * event, which the tests emit themselves because the recording platform never leaves the game. The
 * bar is reached through a real MainMenu, so the tests can also see that the menu swallows input
 * meanwhile.
 */
#include "game/menus/SocialMediaBar.h"

#include "engine/foundation/DefinitionTableBase.h"
#include "engine/foundation/PlatformServices.h"
#include "engine/foundation/SettingsHandler.h"
#include "engine/runtime/BasicPopup.h"
#include "engine/runtime/PopupStack.h"
#include "engine/runtime/SystemEvents.h"
#include "engine/ui/Button.h"
#include "engine/ui/CompoundButton.h"
#include "game/definitions/MenuDefinition.h"
#include "game/menus/MainMenu.h"

#include "MainMenuFixture.h"

#include <memory>
#include <string>
#include <vector>

namespace vek {
namespace {

// Opened links are compared with these strings, so a change to the links in the sample content has
// to be made here too.
const char* const kTwitter = "https://example.org/hullbreaker/microblog";
const char* const kYoutube = "https://example.org/hullbreaker/videos";
const char* const kFacebook = "https://example.org/hullbreaker/community";

// Records the links it is asked to open and opens none.
class LinkRecorder : public IPlatformServices
{
public:
    std::string GetPreferredLanguage() const override { return "en"; }
    bool OpenUrl(const std::string& url) override
    {
        links.push_back(url);
        // Reports success, so the bar goes on as if the page had opened.
        return true;
    }
    std::shared_ptr<IUserDefaults> GetUserDefaults() override { return nullptr; }

    std::vector<std::string> links;
};

class SocialMediaBarTest : public test::MainMenuFixture
{
protected:
    void SetUp() override
    {
        MainMenuFixture::SetUp();
        SetPlatformServices(m_platform);
        SystemEvents::Create();
        // Has to be set before MakeBar, which hands the menu a pointer to these options.
        m_options.ShowSocialMediaBar = true;
        // The bar reads its links from the "default" menu definition of the sample content.
        LoadFrontEndDefinitions();
    }
    void TearDown() override
    {
        // The menu was given pointers to the fixture's components and options, so it goes first,
        // while the services and the base fixture are still in place.
        m_mainMenu.reset();
        SetPlatformServices(nullptr);
        MainMenuFixture::TearDown();
    }

    SocialMediaBar& MakeBar()
    {
        // The new menu is built before the old one is destroyed. A bar returned by an earlier call
        // must not be used after this.
        m_mainMenu = std::make_unique<MainMenu>(&m_menu, &m_options);
        SocialMediaBar* bar = m_mainMenu->GetSocialBar();
        if (!bar)
            throw std::runtime_error("the sample main menu has no social-media bar");
        // An ASSERT cannot be used in a function that returns a value. The exception ends the test
        // as a failure instead of handing back a null reference.
        return *bar;
    }
    // Calls the callback directly, past hit testing and input handling, so it shows what the bar
    // itself does with a press while busy.
    static void Press(SocialMediaBar& bar, const char* button) { bar.FindChild<Button>(button)->callback(); }
    static bool TickShown(SocialMediaBar& bar, const char* tick)
    {
        return !bar.FindChildByName(tick)->hidden;
    }
    static void BecomeActive()
    {
        SystemEvents::Instance()->GetChannel(SystemEvents::kDidBecomeActive).Emit();
    }

    std::shared_ptr<LinkRecorder> m_platform = std::make_shared<LinkRecorder>();
    MenuDefinition m_options;
    std::unique_ptr<MainMenu> m_mainMenu;
};

TEST_F(SocialMediaBarTest, AFirstPressClaimsOpensThePageAndThanksOnlyOnceThePlayerIsBack)
{
    SocialMediaBar& bar = MakeBar();
    EXPECT_FALSE(TickShown(bar, "panel_twittercheck"));

    Press(bar, "button_twitter");
    // The claim is stored at the press, before the player returns, while the tick below still
    // waits.
    EXPECT_TRUE(SettingsHandler::Instance()->GetBool("FollowClaim.Twitter"));
    EXPECT_EQ(m_platform->links, std::vector<std::string>{kTwitter});
    EXPECT_FALSE(TickShown(bar, "panel_twittercheck"));
    EXPECT_TRUE(GetPopupStack().empty());
    EXPECT_TRUE(bar.IsBusy());

    Press(bar, "button_youtube");
    EXPECT_EQ(m_platform->links.size(), 1u) << "presses while busy do nothing";
    EXPECT_TRUE(TapAt(*m_mainMenu, Centre(m_mainMenu->buttons[0]->GetScreenRect())))
        << "the menu swallows input";

    BecomeActive();
    EXPECT_TRUE(TickShown(bar, "panel_twittercheck"));
    ASSERT_EQ(GetPopupStack().size(), 1u);
    EXPECT_EQ(bar.GetState(), SocialMediaBar::kPopupOpen);

    // Closing the popup is the last step. Until then the bar stays busy even though the player is
    // back.
    GetPopupStack().front()->Close();
    EXPECT_FALSE(bar.IsBusy());
}

TEST_F(SocialMediaBarTest, AClaimedServiceOnlyOpensItsPageAndAnIdleReturnShowsNothing)
{
    SettingsHandler::Instance()->Set("FollowClaim.Youtube", Variant(1));
    SocialMediaBar& bar = MakeBar();
    EXPECT_TRUE(TickShown(bar, "panel_youtubecheck")) << "a claim set at start shows from the first frame";

    Press(bar, "button_youtube");
    // This press works only because the one before it left the bar idle: a claimed service opens
    // its page without starting a wait.
    Press(bar, "button_facebook");
    EXPECT_EQ(m_platform->links, (std::vector<std::string>{kYoutube, kFacebook}));
    EXPECT_TRUE(bar.IsBusy()) << "the unclaimed one claimed";
    EXPECT_TRUE(SettingsHandler::Instance()->GetBool("FollowClaim.Facebook"));

    // A fresh bar is needed because the first one is still waiting for its own return and would
    // answer the event with a popup.
    SocialMediaBar& idle = MakeBar();
    BecomeActive();
    EXPECT_FALSE(idle.IsBusy());
    EXPECT_TRUE(GetPopupStack().empty());
}

} // namespace
} // namespace vek
