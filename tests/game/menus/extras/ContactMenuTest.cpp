/*
 * Checks how the contact menu goes back and how its five link buttons behave, with a LinkRecorder
 * installed as the platform services so that opened links are collected in a list. One test drives
 * the bar's back and the cancel input, with and without a handler. The other taps each button
 * twice and compares the recorded links, the frozen flags and the log.
 */
#include "game/menus/extras/ContactMenu.h"

#include "engine/foundation/settings/PlatformServices.h"
#include "engine/ui/widgets/Button.h"
#include "game/definitions/presentation/MenuDefinition.h"

#include "../../../support/LinkRecorder.h"
#include "ExtrasFixture.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace vek {
namespace {

class ContactMenuTest : public test::ExtrasFixture
{
protected:
    void SetUp() override
    {
        ExtrasFixture::SetUp();
        SetPlatformServices(m_links);
    }
    void TearDown() override
    {
        // The recorder is uninstalled before the base fixture is torn down, so later tests do not
        // find it in place.
        SetPlatformServices(nullptr);
        ExtrasFixture::TearDown();
    }

    std::shared_ptr<test::LinkRecorder> m_links = std::make_shared<test::LinkRecorder>();
};

TEST_F(ContactMenuTest, TheBarsBackAndTheCancelInputBothGoBackWithTheCancelCue)
{
    ContactMenu menu(&m_menu);
    const IndicatorBar* bar = menu.FindChild<IndicatorBar>(ContactMenu::kBarName);
    ASSERT_NE(bar, nullptr) << "the sample layout has a bar";
    TapBack(menu, *bar);
    EXPECT_TRUE(Press(menu, "menu_cancel"));
    EXPECT_EQ(m_cues.cues, (std::vector<std::string>{"menu_cancel", "menu_cancel"}))
        << "no handler: the cue alone";

    int backs = 0;
    menu.OnBack = [&backs] { ++backs; };
    // Cleared so that the second comparison sees just the two cues played with the handler set.
    m_cues.cues.clear();
    TapBack(menu, *bar);
    EXPECT_TRUE(Press(menu, "menu_cancel"));
    EXPECT_EQ(backs, 2);
    EXPECT_EQ(m_cues.cues, (std::vector<std::string>{"menu_cancel", "menu_cancel"}));
}

TEST_F(ContactMenuTest, EachButtonOpensItsLinkAndOneWithoutAnOpenableLinkIsFrozenAndLoggedOnce)
{
    // Declared before the menu, which is given its address, so that it outlives the menu.
    MenuDefinition options;
    options.URLTwitter = const_string_ref("https://example.org/posts");
    options.URLFacebook = const_string_ref("");
    options.URLYoutube = const_string_ref("javascript:alert(1)");
    options.URLWebsite = const_string_ref("https://example.org");
    options.URLEmail = const_string_ref("mailto:crew@example.org");
    ContactMenu menu(&m_menu, &options);
    Run(menu, 0.5f);
    const char* const names[] = {"button_twitter", "button_facebook", "button_youtube", "button_website",
                                 "button_email"};
    for (const char* name : names) {
        const Button* button = menu.FindChild<Button>(name);
        ASSERT_NE(button, nullptr) << name;
        // Two presses show that a good link opens each time, while a frozen button's second press
        // adds no log line.
        for (int press = 0; press < 2; ++press)
            TapAt(menu, Centre(button->GetScreenRect()));
    }
    // Ten taps give six links: the empty address and the javascript one contribute nothing, and
    // the rest appear twice in button order.
    EXPECT_EQ(m_links->links,
              (std::vector<std::string>{"https://example.org/posts", "https://example.org/posts",
                                        "https://example.org", "https://example.org",
                                        "mailto:crew@example.org", "mailto:crew@example.org"}));
    EXPECT_TRUE(menu.FindChild<Button>("button_facebook")->frozen);
    EXPECT_TRUE(menu.FindChild<Button>("button_youtube")->frozen);
    EXPECT_FALSE(menu.FindChild<Button>("button_website")->frozen);
    const std::vector<std::string> lines = m_log.Lines();
    // One line for each of the two frozen buttons, although they took four taps between them.
    EXPECT_EQ(
        std::count_if(lines.begin(), lines.end(),
                      [](const std::string& line) { return line.find("is frozen") != std::string::npos; }),
        2);
    EXPECT_TRUE(m_log.Has({"button_facebook", "empty"}));
    EXPECT_TRUE(m_log.Has({"button_youtube", "no web or mail link"}));
}

} // namespace
} // namespace vek
