/*
 * Drives MenuSwitcher with fake menus whose closing the test controls. Open on an empty switcher
 * shows the menu at once; on an occupied one it closes the current menu and holds the new one
 * pending until an Update finds the old one finished. The blur flag travels with the menu it was
 * passed in with. A separate test steps the one-time fade from black on entry.
 */
#include "game/menus/frontend/MenuSwitcher.h"

#include "engine/ui/menus/Menu.h"

#include "../popups/PopupFixture.h"

#include <memory>
#include <ostream>
#include <string>

namespace vek {
namespace {

// A menu whose "outro" runs until the test ends it, or one without any.
class FakeMenu : public Menu
{
public:
    FakeMenu(MenuComponents* context, bool hasOutro) : Menu(context, 0), m_hasOutro(hasOutro) {}

    void Close() override
    {
        // With an outro, Close only marks the menu as closing and EndOutro finishes it later;
        // without one it finishes inside this call.
        ++closeCalls;
        if (m_hasOutro)
            m_closing = true;
        else
            Finish();
    }
    bool IsClosing() const override { return m_closing; }
    void EndOutro() { Finish(); }

    int closeCalls = 0;

private:
    bool m_hasOutro;
    bool m_closing = false;
};

struct SwitchCase
{
    std::string name;
    bool firstHasOutro;
    // Updates between opening the second menu and the first one ending its outro (none without an outro).
    int updatesBeforeOutroEnds;
};

std::ostream& operator<<(std::ostream& out, const SwitchCase& c)
{
    return out << c.name;
}

const SwitchCase kSwitchCases[] = {
    {"WithoutOutroReplacedAtNextUpdate", false, 0},
    {"WithOutroWaitsForIt", true, 3},
};

class MenuSwitching : public test::PopupFixture, public ::testing::WithParamInterface<SwitchCase>
{
protected:
    std::shared_ptr<FakeMenu> Make(bool hasOutro) { return std::make_shared<FakeMenu>(&m_menu, hasOutro); }
    MenuSwitcher m_switcher;
};

TEST_P(MenuSwitching, ReplacesTheCurrentMenuOnlyAfterItClosed)
{
    const SwitchCase& c = GetParam();
    const auto first = Make(c.firstHasOutro);
    const auto second = Make(false);
    const auto third = Make(false);

    m_switcher.Open(first, true);
    EXPECT_EQ(m_switcher.GetCurrent(), first) << "the first menu shows at once";
    EXPECT_TRUE(m_switcher.IsCurrentBlurred());

    m_switcher.Open(second, false);
    m_switcher.Open(third, true);
    EXPECT_EQ(m_switcher.GetPending(), second) << "a second open while one is pending is ignored";
    EXPECT_EQ(first->closeCalls, 1);

    // Zero rounds without an outro: the first menu has already finished inside Open, but it still
    // takes the Update below to swap in the second.
    for (int i = 0; i < c.updatesBeforeOutroEnds; ++i) {
        m_switcher.Update(0.1f);
        EXPECT_EQ(m_switcher.GetCurrent(), first) << "update " << i;
    }
    if (c.firstHasOutro)
        first->EndOutro();
    m_switcher.Update(0.1f);
    EXPECT_EQ(m_switcher.GetCurrent(), second);
    EXPECT_EQ(m_switcher.GetPending(), nullptr);
    EXPECT_FALSE(m_switcher.IsCurrentBlurred())
        << "the blur follows the menu it was opened with, not the ignored one";
}

INSTANTIATE_TEST_SUITE_P(Menus, MenuSwitching, ::testing::ValuesIn(kSwitchCases),
                         [](const auto& info) { return info.param.name; });

TEST(MenuSwitcherEntryFade, FadesFromBlackOverItsTimeThenStops)
{
    MenuSwitcher switcher;
    EXPECT_EQ(switcher.GetEntryFadeAlpha(), 0) << "no fade before the overlay has gone";
    switcher.StartEntryFade();
    EXPECT_EQ(switcher.GetEntryFadeAlpha(), 255);
    switcher.Update(MenuSwitcher::kEntryFadeTime / 2.0f);
    // Half the time leaves 255 * 0.5 = 127.5, cut down to 127.
    EXPECT_EQ(switcher.GetEntryFadeAlpha(), 127);
    // This brings the total to one and a half fade times, so the alpha has to stop at 0 instead of
    // going below.
    switcher.Update(MenuSwitcher::kEntryFadeTime);
    EXPECT_EQ(switcher.GetEntryFadeAlpha(), 0);
    switcher.StartEntryFade();
    EXPECT_EQ(switcher.GetEntryFadeAlpha(), 0) << "the entry fade runs once";
}

} // namespace
} // namespace vek
