#include "engine/graphics/sprites/Sprite.h"
#include "engine/ui/widgets/Label.h"
#include "game/hud/ActionsUI.h"

#include "../../support/FakeFont.h"
#include "../../support/MenuFlagOverride.h"
#include "ActionBarFixture.h"

#include <memory>
#include <string>

namespace vek {
namespace {

class ActionDescriptionTest : public test::ActionBarFixture
{
protected:
    MenuItem* Panel() const
    {
        return screen->FindChildByName("area_action_desc")->FindChildByName("panel_action_desc").get();
    }
    Label* Header() const { return Panel()->FindChild<Label>("label_desc_header"); }
    Label* Text() const { return Panel()->FindChild<Label>("label_desc_text"); }
    float PanelAlpha() const { return Panel()->GetLayoutNode()->color.a; }

    // The actor's entry of that action, highlighted.
    void Highlight(Actor& actor, const std::string& name)
    {
        Frame();
        for (const ActionsUI::ActionEntry& entry : bar->GetEntries())
            if (Name(entry.action) == name)
                bar->ChooseEntry(entry);
        ASSERT_GE(bar->GetHighlighted(), 0);
        actor.CurrentAction = bar->GetEntries()[static_cast<size_t>(bar->GetHighlighted())].action;
    }
};

TEST(ActionWrapPadding, OneNewlinePerExtraLineOfTheName)
{
    const std::shared_ptr<Font> font = test::MakeFakeFont(10, 20);
    struct Case
    {
        const char* name;
        std::string text;
        float width;
        const Font* font;
        std::string padding;
    };
    const Case cases[] = {
        {"fits", "abcde", 100.0f, font.get(), ""},
        {"exactly one line", std::string(10, 'a'), 100.0f, font.get(), ""},
        {"2.3 columns", std::string(23, 'a'), 100.0f, font.get(), "\n\n"},
        {"no width", std::string(23, 'a'), 0.0f, font.get(), ""},
        {"negative width", std::string(23, 'a'), -5.0f, font.get(), ""},
        {"at most eight lines", std::string(200, 'a'), 10.0f, font.get(), std::string(7, '\n')},
        {"no font", std::string(23, 'a'), 100.0f, nullptr, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ActionsUI::MakeWrapPadding(c.font, c.text, c.width), c.padding);
    }
}

TEST_F(ActionDescriptionTest, NamesTheActionAndListsFreeCooldownDescriptionAndTheRedReason)
{
    struct Case
    {
        const char* name;
        const char* action;
        std::string feedback;
        int actionsLeft;
        std::string text;
    };
    const std::string guard = "Free action: does not end the turn\nCooldown: 1 turn\nEnds the turn watching "
                              "for enemies who move into "
                              "sight.\n";
    const Case cases[] = {
        {"free with a cooldown", "guard", "", 1, guard},
        {"a reason while actions are left", "guard", "No line of sight", 1,
         guard + "\n{color 1,0,0,1}No line of sight{color reset}\n"},
        {"no reason without actions left", "guard", "No line of sight", 0, guard},
        {"the reason after the cooldown", "grenade", "Too far", 1,
         "Cooldown: 3 turns\n\n{color 1,0,0,1}Too far{color reset}\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Actor& actor = AddActor({"guard", "grenade"});
        actor.ActionsLeft = c.actionsLeft;
        for (const ActionPtr& action : actor.Actions)
            action->Feedback = c.feedback;
        Highlight(actor, c.action);
        Frame();
        EXPECT_FALSE(Panel()->hidden);
        EXPECT_EQ(Header()->GetTextId(), std::string("action_") + c.action);
        EXPECT_EQ(Text()->GetDisplayText(), c.text);
        EXPECT_GT(bar->GetDescriptionHeight(), 0.0f);
    }
}

TEST_F(ActionDescriptionTest, TheDynamicPanelFadesOverAFifthOfASecondAndKeepsItsTextFadingOut)
{
    Actor& actor = AddActor({"guard", "grenade"});
    Highlight(actor, "guard");
    Frame(0.1f);
    EXPECT_NEAR(PanelAlpha(), 0.5f, 1e-4f);
    Frame(0.15f);
    EXPECT_NEAR(PanelAlpha(), 1.0f, 1e-4f);
    const std::string shown = Text()->GetDisplayText();

    bar->Cancel();
    actor.CurrentAction.reset();
    Frame(0.05f);
    EXPECT_NEAR(PanelAlpha(), 0.75f, 1e-4f);
    EXPECT_FALSE(Panel()->hidden);
    EXPECT_EQ(Text()->GetDisplayText(), shown);
    Frame(0.2f);
    EXPECT_NEAR(PanelAlpha(), 0.0f, 1e-4f);
    EXPECT_TRUE(Panel()->hidden);

    // A flash starts the fade again.
    Highlight(actor, "grenade");
    Frame(0.2f);
    bar->FlashActionDescription();
    Frame(0.05f);
    EXPECT_NEAR(PanelAlpha(), 0.25f, 1e-4f);
}

TEST_F(ActionDescriptionTest, WithoutTheDynamicOptionThePanelShowsAndHidesAtOnce)
{
    test::MenuFlagOverride plain(&MenuDefinition::ActionsUIDescDynamic, false);
    Build();
    Actor& actor = AddActor({"guard"});
    Highlight(actor, "guard");
    Frame(0.01f);
    EXPECT_FALSE(Panel()->hidden);
    EXPECT_FLOAT_EQ(bar->GetDescriptionHeight(), 0.0f);
    bar->Cancel();
    actor.CurrentAction.reset();
    Frame(0.01f);
    EXPECT_TRUE(Panel()->hidden);
}

TEST_F(ActionDescriptionTest, TheDynamicPanelRisesSoThatItsTextEndsAboveTheBar)
{
    Actor& actor = AddActor({"guard", "grenade"});
    Highlight(actor, "grenade");
    Frame(0.2f);
    const float shortPanel = Panel()->GetRect().y;
    Highlight(actor, "guard");
    Frame(0.2f);
    // Three lines against one: the panel stands two lines higher.
    EXPECT_LT(Panel()->GetRect().y, shortPanel);
}

} // namespace
} // namespace vek
