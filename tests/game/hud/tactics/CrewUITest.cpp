/*
 * Tests the crew bar of the tactics HUD: which frame an icon shows, how health and modifiers
 * animate, what a touch selects, when the bracket dims and how icons are laid out. Tests change
 * actors and world state, then run the bar's update, which carries the change to the icons. Layout
 * flags from the menu definition are applied by rebuilding the HUD, after which icons and the
 * bracket must be fetched again.
 */
#include "engine/ui/widgets/Bar.h"
#include "engine/ui/widgets/Button.h"
#include "game/definitions/actors/ModifierDefinition.h"
#include "game/definitions/presentation/MenuDefinition.h"
#include "game/hud/BracketIndicator.h"
#include "game/hud/tactics/CrewIcon.h"
#include "game/script/Sequence.h"

#include "../../../support/MenuFlagOverride.h"
#include "TacticsFixture.h"

#include <gtest/gtest.h>

namespace vek::test {
namespace {

class CrewUITest : public TacticsFixture
{
protected:
    // Asks for the bar on each call, so it gives the current one after Rebuild().
    CrewUI& Bar() { return *Tactics().GetCrewUI(); }
    CrewIcon& Icon(size_t i) { return *Bar().GetIcons().at(i); }
    // Updates the bar alone, without the rest of the tactics HUD, so frame counts translate
    // directly into animation time.
    void BarFrames(int count, float dt = kHudFrame)
    {
        for (int i = 0; i < count; ++i)
            Bar().Update(UpdateInfo{dt, 0.0, false});
    }
    // Tells whether a named part inside an icon's layout is visible. A missing layout or part
    // counts as not shown, and a hidden parent is not looked at.
    static bool Shown(const CrewIcon& icon, const char* part)
    {
        const std::shared_ptr<MenuItem> layout = icon.FindChildByName("crew_icon");
        const std::shared_ptr<MenuItem> child = layout ? layout->FindChildByName(part) : nullptr;
        return child && !child->hidden;
    }
    ActorModifier MakeModifier(const char* icon)
    {
        auto definition = std::make_shared<ModifierDefinition>();
        definition->icon = const_string_ref(icon);
        m_assets.GetTexture(icon);
        return ActorModifier(definition);
    }
};

TEST_F(CrewUITest, AMemberNotInTheBattleShowsTheDeadFrameAtHalfBrightnessWithoutModifiers)
{
    AddCrew("ava");
    AddCrew("bosun");
    AddCrew("marlow", false);
    BarFrames(2);
    ASSERT_EQ(Bar().GetIcons().size(), 3u);
    for (size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(Shown(Icon(i), "panel_frame"));
        EXPECT_FALSE(Shown(Icon(i), "panel_frame_dead"));
        EXPECT_EQ(Icon(i).GetBrightness(), 255);
    }
    CrewIcon& absent = Icon(2);
    EXPECT_FALSE(Shown(absent, "panel_frame"));
    EXPECT_TRUE(Shown(absent, "panel_frame_dead"));
    EXPECT_TRUE(Shown(absent, "panel_overlay_dead"));
    // Half brightness is 255 / 2 = 127.5 cut to a whole number.
    EXPECT_EQ(absent.GetBrightness(), 127);
    EXPECT_EQ(absent.GetModifierCount(), 0u);
    EXPECT_EQ(absent.GetHealthBar()->GetValue(), 0.0f);
    // A row from the bar's left edge, bottom-aligned.
    const fpRect& bar = Bar().GetScreenRect();
    for (size_t i = 0; i < 3; ++i) {
        const fpRect& r = Icon(i).GetScreenRect();
        // Icons are 96 units wide and sit side by side without gaps, so the third starts at 192
        // and the three together span 288.
        EXPECT_NEAR(r.x, bar.x + 96.0f * static_cast<float>(i), 0.01f);
        EXPECT_NEAR(r.y + r.height, bar.y + bar.height, 0.01f);
    }
    const fpRect bounds = Bar().GetIconsBounds();
    EXPECT_NEAR(bounds.width, 3 * 96.0f, 0.01f);
}

TEST_F(CrewUITest, HealthGlidesHalfABarASecondAndJumpsAfterARebuild)
{
    Actor* ava = AddCrew("ava");
    BarFrames(1);
    ASSERT_EQ(Icon(0).GetHealthBar()->GetValue(), 1.0f);
    ava->HitPoints = ava->ActorDef->hitPoints / 2;
    BarFrames(30);
    // The bar moves at 0.5 a second towards its target, so 30 frames bring it from 1.0 to 0.75 and
    // 60 to 0.5.
    EXPECT_NEAR(Icon(0).GetHealthBar()->GetValue(), 0.75f, 0.01f) << "half a second";
    BarFrames(30);
    EXPECT_NEAR(Icon(0).GetHealthBar()->GetValue(), 0.5f, 1e-4f) << "one second";
    BarFrames(30);
    EXPECT_NEAR(Icon(0).GetHealthBar()->GetValue(), 0.5f, 1e-4f) << "never past";

    ava->HitPoints = ava->ActorDef->hitPoints;
    session->SetGameState(GameState::Roaming);
    // One frame has to run in each state, so the bar sees the change away from combat and back. On
    // return the value is full after a single frame, where gliding would have added less than
    // 0.01.
    BarFrames(1);
    session->SetGameState(GameState::Combat);
    BarFrames(1);
    EXPECT_NEAR(Icon(0).GetHealthBar()->GetValue(), 1.0f, 1e-4f) << "rebuilt on the way back to tactics";
}

TEST_F(CrewUITest, HealthAgainstAMaximumOfZeroOrLessIsFullWhileAliveAndDimmingIsClamped)
{
    struct Case
    {
        int32_t current, maximum;
        float health;
    };
    AddCrew("ava");
    BarFrames(1);
    CrewIcon& real = Icon(0);
    // Health is current over maximum and is not capped above, so 9 / 6 gives 1.5. A maximum of
    // zero or less cannot be divided by sensibly: any positive current value then counts as full
    // and the rest as empty. The dead frame appears from 0 downwards.
    for (const Case& c : {Case{3, 0, 1.0f}, Case{0, 0, 0.0f}, Case{2, -4, 1.0f}, Case{-1, 0, 0.0f},
                          Case{3, 6, 0.5f}, Case{9, 6, 1.5f}}) {
        SCOPED_TRACE(testing::Message() << c.current << "/" << c.maximum);
        real.SetHealth(c.current, c.maximum, true);
        EXPECT_FLOAT_EQ(real.GetHealthTarget(), c.health);
        EXPECT_EQ(Shown(real, "panel_frame_dead"), c.health <= 0.0f);
    }
    // Brightness is 255 * (1 - amount) cut to a whole number, with the amount held between 0 and
    // 1: 0.25 gives 191.25 and so 191.
    for (const auto& [amount, brightness] :
         {std::pair{-1.0f, 255}, std::pair{0.25f, 191}, std::pair{2.0f, 0}, std::pair{1.0f, 0}}) {
        real.SetDimming(amount);
        EXPECT_EQ(real.GetBrightness(), brightness) << amount;
    }
}

TEST_F(CrewUITest, TwoModifiersTakeTurnsEveryOneAndAHalfSecondsAndOneStays)
{
    Actor* ava = AddCrew("ava");
    ava->Modifiers["shield"] = {MakeModifier("Icons/modifier_shield")};
    BarFrames(1);
    EXPECT_EQ(Icon(0).GetModifierCount(), 1u);
    BarFrames(200);
    EXPECT_EQ(Icon(0).GetModifierIndex(), 0) << "one modifier stays";

    // A second modifier goes under the same key, so the count covers the entries of each list and
    // not just the keys.
    ava->Modifiers["shield"].push_back(MakeModifier("Icons/Actions/guard"));
    ava->Modifiers["none"] = {MakeModifier("")};
    BarFrames(1);
    ASSERT_EQ(Icon(0).GetModifierCount(), 2u) << "a modifier without an icon is left out";
    const int first = Icon(0).GetModifierIndex();
    // A turn is 1.5 s, or 90 frames. One frame has already run, so these 88 make 89 and stop just
    // short; the next two pass the mark. The slack of a frame on each side absorbs rounding in the
    // summed time.
    BarFrames(88);
    EXPECT_EQ(Icon(0).GetModifierIndex(), first);
    BarFrames(2);
    EXPECT_EQ(Icon(0).GetModifierIndex(), 1 - first) << "after 1.5 s";
    BarFrames(90);
    EXPECT_EQ(Icon(0).GetModifierIndex(), first) << "and round again";
}

TEST_F(CrewUITest, ATouchSelectsTheMemberUnlessASequencePlaysOrTheBattleIsFrozen)
{
    Actor* ava = AddCrew("ava");
    Actor* bosun = AddCrew("bosun");
    Select(*ava);
    std::vector<uint32_t> chosen;
    Tactics().SetOnCrewSelected([&chosen](uint32_t id) {
        chosen.push_back(id);
        return true;
    });
    BarFrames(1);
    EXPECT_TRUE(Icon(0).IsSelected());
    EXPECT_FALSE(Icon(1).IsSelected());

    Button& bosunButton = *Icon(1).GetButton();
    bosunButton.Select();
    // The callback is called directly, as a touch would do after selecting the button. The actor
    // selected in the game is still ava, so the button has to drop the selection it was just
    // given.
    bosunButton.callback();
    EXPECT_EQ(chosen, std::vector<uint32_t>{bosun->Id});
    EXPECT_FALSE(bosunButton.IsSelected()) << "the touch alone leaves it as the member is";

    chosen.clear();
    world->Sequences.push_back(std::make_shared<Sequence>("conversation"));
    bosunButton.callback();
    // Marked as done so that it no longer blocks, which leaves the input lock as the sole reason
    // for the next press to be ignored.
    world->Sequences.back()->Done = true;
    world->InputLock.Set(0, 1);
    world->InputLock.Tick();
    world->InputLock.Tick();
    bosunButton.callback();
    // The lock is lifted before the presses at -1 and 2, so those are refused for being out of
    // range with two members. The press at 0 then goes through, which shows that neither earlier
    // block is still in force.
    world->InputLock.Set(0, 0);
    world->InputLock.Tick();
    world->InputLock.Tick();
    Bar().OnIconPressed(-1);
    Bar().OnIconPressed(2);
    EXPECT_TRUE(chosen.empty());
    Bar().OnIconPressed(0);
    EXPECT_EQ(chosen, std::vector<uint32_t>{ava->Id});
}

TEST_F(CrewUITest, TheBracketIsDimUnlessMoreThanOneMemberCanStillActAndCanBeRemoved)
{
    Actor* ava = AddCrew("ava");
    Actor* bosun = AddCrew("bosun");
    BarFrames(1);
    BracketIndicator* bracket = Bar().GetBracketIndicator();
    ASSERT_NE(bracket, nullptr);
    const auto dimmed = [bracket] { return bracket->GetLayoutNode()->color.a < 1.0f; };
    EXPECT_FALSE(dimmed()) << "two can act";
    bosun->GreyLevel = 0.5f;
    BarFrames(1);
    EXPECT_TRUE(dimmed());
    EXPECT_EQ(Icon(1).GetBrightness(), 127);
    // Bosun is made able to act again, and the turn passes to another faction. Ava's grey level is
    // raised at the same time to show that an icon does not dim outside the player's turn.
    bosun->GreyLevel = 0.0f;
    world->CurrentFactionIndex = 1;
    ava->GreyLevel = 1.0f;
    BarFrames(1);
    EXPECT_TRUE(dimmed()) << "not the player's turn";
    EXPECT_EQ(Icon(0).GetBrightness(), 255) << "the dimming waits for the player's turn";

    // The flag is read when the HUD is built, hence the rebuild. The earlier bracket pointer and
    // the dimmed lambda that holds it must not be used past that point.
    const MenuFlagOverride remove(&MenuDefinition::RemoveBracketIndicator, true);
    Rebuild();
    EXPECT_EQ(Bar().GetBracketIndicator(), nullptr);
    EXPECT_EQ(Bar().FindChildByName("bracketindicator_default"), nullptr);
}

TEST_F(CrewUITest, AColumnStandsFromTheTopWithoutHeightAdjustment)
{
    AddCrew("ava");
    AddCrew("bosun");
    {
        BarFrames(1);
        Bar().SetLayout(fpRect(), 0.5f);
        // At scale 0.5 the row is 56 high, against 112 at the design scale, so the adjustment is
        // 112 - 56 = 56.
        EXPECT_NEAR(Bar().GetHeightAdjustment(), 112.0f * 0.5f / 0.5f - 56.0f, 0.01f)
            << "the row's height at the design scale less its height now";
    }
    const MenuFlagOverride vertical(&MenuDefinition::CrewUIVertical, true);
    Rebuild();
    BarFrames(1);
    Bar().SetLayout(fpRect(), 1.0f);
    EXPECT_EQ(Bar().GetHeightAdjustment(), 0.0f);
    const fpRect& bar = Bar().GetScreenRect();
    EXPECT_NEAR(Icon(0).GetScreenRect().y, bar.y, 0.01f);
    // In a column the icons are stacked downwards, 112 units each, from the bar's top and along
    // its left edge, where a row is aligned to the bottom.
    EXPECT_NEAR(Icon(1).GetScreenRect().y, bar.y + 112.0f, 0.01f);
    EXPECT_NEAR(Icon(1).GetScreenRect().x, bar.x, 0.01f);
}

} // namespace
} // namespace vek::test
