/*
 * Drives the action bar frame by frame and reads back what its description panel shows: the
 * header, the text, the fade and the damage or charge breakdown. A test adds an actor, runs a
 * frame so that the bar lists the actor's actions, chooses an entry, makes the same action current
 * and runs another frame before it reads the labels. The fixture's helpers keep that order, and
 * expectations read before the last frame would see the panel's earlier state. The breakdown tests
 * build their definitions by hand, so the expected numbers follow from the case tables.
 */
#include "engine/graphics/sprites/Sprite.h"
#include "engine/ui/widgets/Label.h"
#include "game/definitions/actors/ActionDefinition.h"
#include "game/definitions/actors/ActorDefinition.h"
#include "game/definitions/actors/PerkDefinition.h"
#include "game/hud/ActionsUI.h"
#include "game/mission/perks/PerkData.h"
#include "game/mission/perks/PerkDataChargebeam.h"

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
        // Walks down from the screen on each call instead of keeping a pointer, so it also works
        // after a test has called Build() again.
        return screen->FindChildByName("area_action_desc")->FindChildByName("panel_action_desc").get();
    }
    Label* Header() const { return Panel()->FindChild<Label>("label_desc_header"); }
    Label* Text() const { return Panel()->FindChild<Label>("label_desc_text"); }
    // A label of one of the breakdown's panels.
    Label* DetailLabel(const char* panel, const char* label) const
    {
        return Panel()->FindChildByName(panel)->FindChild<Label>(label);
    }
    float PanelAlpha() const { return Panel()->GetLayoutNode()->color.a; }

    // The actor's entry of that action, highlighted.
    void Highlight(Actor& actor, const std::string& name)
    {
        // The frame comes before the choice, because the entries are read from the bar. It
        // therefore adds nothing to the fade of the action chosen here; a caller that wants the
        // panel filled runs its own frame afterwards.
        Frame();
        for (const ActionsUI::ActionEntry& entry : bar->GetEntries())
            if (Name(entry.action) == name)
                bar->ChooseEntry(entry);
        // A name that matches no entry can leave nothing highlighted, and the negative index must
        // not reach the cast below.
        ASSERT_GE(bar->GetHighlighted(), 0);
        actor.CurrentAction = bar->GetEntries()[static_cast<size_t>(bar->GetHighlighted())].action;
    }
    // The actor's one action, of that definition, chosen from the bar and made current.
    void ChooseOnlyAction(Actor& actor, std::shared_ptr<const ActionDefinition> definition)
    {
        // Needs an actor without other actions, since exactly one entry is expected. The first
        // frame lets the bar list the new action, the second fills the panel for it. A failed
        // ASSERT leaves just this helper, so callers wrap it in ASSERT_NO_FATAL_FAILURE to stop
        // their test as well.
        ActionPtr action(new Action(std::move(definition)));
        action->Id = world->AssignActionId();
        actor.Actions.push_back(action);
        Frame();
        ASSERT_EQ(bar->GetEntries().size(), 1u);
        bar->ChooseEntry(bar->GetEntries()[0]);
        actor.CurrentAction = action;
        Frame();
    }
    // What the breakdown's two panels read.
    struct DetailTexts
    {
        std::string names;
        std::string values;
        std::string totalName;
        std::string totalValue;
    };
    DetailTexts Details() const
    {
        return {DetailLabel("panel_damage_details", "label_damage_details_names")->GetDisplayText(),
                DetailLabel("panel_damage_details", "label_damage_details_values")->GetDisplayText(),
                DetailLabel("panel_damage_total", "label_damage_total_name")->GetDisplayText(),
                DetailLabel("panel_damage_total", "label_damage_total_value")->GetDisplayText()};
    }
};

TEST(ActionWrapPadding, OneNewlinePerExtraLineOfTheName)
{
    // The cases hold raw pointers to this font, so it has to outlive them.
    const std::shared_ptr<Font> font = test::MakeFakeFont(10, 20);
    struct Case
    {
        const char* name;
        std::string text;
        float width;
        const Font* font;
        std::string padding;
    };
    // With 10 units a character, 23 characters take 230 units; at a width of 100 that is 2.3
    // lines, rounded up to 3, so two newlines are added. Ten characters fill one line exactly and
    // add none. The count stops at eight lines, hence seven newlines for 200 characters at a width
    // of 10. A missing font or a width of zero or less gives no padding.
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
    // The reason appears in red only while the actor has actions left: the same feedback is shown
    // with 1 left and dropped with 0. An empty line parts it from the text before it.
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
        // The feedback goes on both actions, but just the highlighted one's text is compared.
        for (const ActionPtr& action : actor.Actions)
            action->Feedback = c.feedback;
        Highlight(actor, c.action);
        // Highlight sets the current action after its own frame, so the panel needs this one to
        // take it up.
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
    // The fade takes 0.2 seconds, so 0.1 gives an alpha of 0.5. The next 0.15 would pass the end,
    // and the alpha stops at 1.
    Frame(0.1f);
    EXPECT_NEAR(PanelAlpha(), 0.5f, 1e-4f);
    Frame(0.15f);
    EXPECT_NEAR(PanelAlpha(), 1.0f, 1e-4f);
    const std::string shown = Text()->GetDisplayText();

    // Undoes both things Highlight set, the bar's choice and the actor's current action.
    bar->Cancel();
    actor.CurrentAction.reset();
    Frame(0.05f);
    // Fading out runs at the same rate: 0.05 of 0.2 seconds takes a quarter off. The panel stays
    // visible with its old text until the alpha reaches zero, and only then is it hidden.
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
    // The panel was fully shown before the flash, so 0.25 means that the fade restarted from zero
    // and ran for 0.05 seconds.
    EXPECT_NEAR(PanelAlpha(), 0.25f, 1e-4f);
}

TEST_F(ActionDescriptionTest, WithoutTheDynamicOptionThePanelShowsAndHidesAtOnce)
{
    // Set before Build(), so that the bar is built with the option off, and kept in scope until
    // the test ends.
    test::MenuFlagOverride plain(&MenuDefinition::ActionsUIDescDynamic, false);
    Build();
    Actor& actor = AddActor({"guard"});
    Highlight(actor, "guard");
    // A hundredth of a second is far shorter than the fade, so a panel shown or hidden by now did
    // not wait for one.
    Frame(0.01f);
    EXPECT_FALSE(Panel()->hidden);
    EXPECT_FLOAT_EQ(bar->GetDescriptionHeight(), 0.0f);
    bar->Cancel();
    actor.CurrentAction.reset();
    Frame(0.01f);
    EXPECT_TRUE(Panel()->hidden);
}

DamageInfo Damage(int32_t amount, int32_t extra, bool separately = true, float multiplier = 1.0f)
{
    // The amount is the lower end of the range and the extra is added for the upper one: 3 and 2
    // read as 3-5. A multiplier of 1 changes nothing.
    DamageInfo damage;
    damage.amount = amount;
    damage.amountExtra = extra;
    damage.displaySeparately = separately;
    damage.damageMultiplier = multiplier;
    return damage;
}

TEST_F(ActionDescriptionTest, TheDamageBreakdownListsTheBaseTheCriticalBonusTheSeparateBonusesAndTheAmmo)
{
    struct Case
    {
        const char* name;
        const char* attack;
        DamageInfo base; // the melee record; a shot reads the pistol's 2
        std::vector<DamageInfo> bonuses;
        DamageInfo action;
        const char* weapon;
        int32_t shotsPerClip;
        std::string names;
        std::string values;
        std::string total;
    };
    // The critical chance is what the factor leaves of 1, so 0.75 reads as 25%. The critical
    // amount raises just the upper end of the total: 3 with a bonus of 4 gives 3-7.
    DamageInfo critical = Damage(3, 0);
    critical.critFactor = 0.75f;
    critical.critAmount = 4;
    DamageInfo noCritical = critical;
    noCritical.canCrit = false;
    // Separate bonuses get a line and add to both ends of the total: 3-5 and 2-3 make 5-8. A
    // folded one goes into the base line, with the same total. The plus sign is printed before a
    // negative amount too, hence "+-1". For the multiplier of 1.5, the amount 3 and the extra 3
    // each gain 1.5, rounded to 2, so the line reads 2-4 and the total 5-10. One that changes
    // nothing gets no line.
    const Case cases[] = {
        {"a bonus on its own line",
         "Melee",
         Damage(3, 2),
         {Damage(2, 1)},
         {},
         "",
         0,
         "Melee\nGrenade\n",
         "  3-5\n+2-3\n",
         "  5-8\n"},
        {"a bonus folded into the base",
         "Melee",
         Damage(3, 2),
         {Damage(2, 1, false)},
         {},
         "",
         0,
         "Melee\n",
         "  5-8\n",
         "  5-8\n"},
        {"a bonus that changes nothing",
         "Melee",
         Damage(3, 2),
         {Damage(0, 0)},
         {},
         "",
         0,
         "Melee\n",
         "  3-5\n",
         "  3-5\n"},
        {"a malus",
         "Melee",
         Damage(3, 0),
         {Damage(-1, 0)},
         {},
         "",
         0,
         "Melee\nGrenade\n",
         "  3\n+-1\n",
         "  2\n"},
        {"a multiplier of the base, halves away from zero",
         "Melee",
         Damage(3, 3),
         {Damage(0, 0, true, 1.5f)},
         {},
         "",
         0,
         "Melee\nGrenade\n",
         "  3-6\n+2-4\n",
         "  5-10\n"},
        {"the critical chance and bonus",
         "Melee",
         critical,
         {},
         {},
         "",
         0,
         "Melee\nCritical (25%)\n",
         "  3\n+4\n",
         "  3-7\n"},
        {"no critical line for an attack that cannot crit, its bonus still in the total",
         "Melee",
         noCritical,
         {},
         {},
         "",
         0,
         "Melee\n",
         "  3\n",
         "  3-7\n"},
        {"the action's own damage",
         "Melee",
         Damage(3, 2),
         {},
         Damage(1, 0),
         "",
         0,
         "Melee\nStrike\n",
         "  3-5\n+1\n",
         "  4-6\n"},
        {"the next shot of the clip",
         "Default",
         {},
         {},
         {},
         "pistol",
         3,
         "Damage\nAmmo",
         "  2\n2/3",
         "  2\n"},
        {"a single shot has no ammo line", "Default", {}, {}, {}, "pistol", 1, "Damage\n", "  2\n", "  2\n"},
        {"a weapon in hand leaves its bonuses to the actions that take them",
         "Default",
         {},
         {Damage(2, 0)},
         {},
         "pistol",
         0,
         "Damage\n",
         "  2\n",
         "  2\n"},
        {"melee has no ammo line", "Melee", Damage(3, 0), {}, {}, "", 3, "Melee\n", "  3\n", "  3\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto actorDefinition = std::make_shared<ActorDefinition>();
        actorDefinition->damageRecords[const_string_ref("Melee")] = c.base;
        auto definition = std::make_shared<ActionDefinition>();
        definition->displayDamageDetails = const_string_ref(c.attack);
        definition->localizedNameId = const_string_ref("action_melee");
        definition->damage = c.action;
        Actor& actor = AddActor({}, actorDefinition);
        actor.Weapon = const_string_ref(c.weapon);
        actor.ShotsPerClip = c.shotsPerClip;
        // One shot is spent, so the ammo line counts the next one: 2/3 for a clip of three. The
        // line needs a clip of more than one shot and does not appear for melee.
        actor.ShotsFired = 1;
        actor.ActionState = Actor::kActionSelected;
        // Each bonus is named by a line of the sample texts.
        for (const DamageInfo& bonus : c.bonuses)
            actor.DamageModifiers[const_string_ref(c.attack)].push_back(
                {const_string_ref("action_grenade"), bonus});
        ASSERT_NO_FATAL_FAILURE(ChooseOnlyAction(actor, definition));
        const DetailTexts details = Details();
        EXPECT_EQ(details.names, c.names);
        EXPECT_EQ(details.values, c.values);
        EXPECT_EQ(details.totalName, "Total");
        EXPECT_EQ(details.totalValue, c.total);
        EXPECT_FALSE(Panel()->FindChildByName("panel_damage_details")->hidden);
        EXPECT_FALSE(Panel()->FindChildByName("panel_damage_total")->hidden);
    }
}

TEST_F(ActionDescriptionTest, ChargeDetailsListTheChargesAndTheStepsWithTheCurrentOneMarked)
{
    // The sample charge perk: damage 1, 2, 4 and healing 2, 4 for one, two, three charges.
    struct Case
    {
        const char* name;
        const char* counter;
        bool perk;
        int32_t charges;
        std::string names;
        std::string values;
    };
    // The brackets mark the step that matches the charges: two charges mark the second step, 2.
    // Five charges are past the end of the healing list, so its last step is marked, while the
    // first line still shows 5. With zero charges no step is marked, and without the perk there
    // are no steps to list.
    const Case cases[] = {
        {"damage at two charges", "ChargeDamageCounter", true, 2, "Charges\nDamage per charge",
         "2\n1 / [2] / 4"},
        {"healing past the last step", "ChargeHealCounter", true, 5, "Charges\nHealing per charge",
         "5\n2 / [4]"},
        {"no charges yet", "ChargeDamageCounter", true, 0, "Charges\nDamage per charge", "0\n1 / 2 / 4"},
        {"without the charge perk", "ChargeDamageCounter", false, 0, "Charges\nDamage per charge", "0\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto definition = std::make_shared<ActionDefinition>();
        definition->localizedNameId = const_string_ref("action_melee");
        // The property's name selects which list is shown, damage or healing; this definition sets
        // no displayDamageDetails.
        definition->properties.GetOrAdd(c.counter) = Variant("true");
        Actor& actor = AddActor({});
        if (c.perk) {
            auto charges =
                std::make_shared<PerkDataChargebeam>(PerkDefinition::GetTable().Find("chargebeam"));
            charges->Charges = c.charges;
            actor.Perks.push_back(charges);
        }
        ASSERT_NO_FATAL_FAILURE(ChooseOnlyAction(actor, definition));
        const DetailTexts details = Details();
        EXPECT_EQ(details.names, c.names);
        EXPECT_EQ(details.values, c.values);
        // Charge details have no sum, so both labels of the total panel read empty.
        EXPECT_EQ(details.totalName, "");
        EXPECT_EQ(details.totalValue, "");
        EXPECT_FALSE(Panel()->FindChildByName("panel_damage_details")->hidden);
    }
}

// A perk the actor holds, with nothing to keep.
class HeldPerk : public PerkData
{
public:
    using PerkData::PerkData;
    void Save(OutputArchive&) const override {}
    void Load(InputArchive&) override {}
};

TEST_F(ActionDescriptionTest, AManualPerkShowsOnItsOwnLineAndAddsToTheTotalsUpperBoundOnly)
{
    struct Case
    {
        const char* name;
        bool persona;
        bool manual;
        DamageInfo change;
        std::string values;
        std::string total;
    };
    // The perk's line shows its full range, but the total takes it as a possible gain: 3-5 with
    // 2-3 becomes 3-8, the lower end staying at 3. This differs from a separate bonus, which
    // raises both ends. An amount of 0 with an extra of 2 still gets its line and lifts the upper
    // end to 7. Without the manual flag or a persona record, the perk leaves no trace.
    const Case cases[] = {
        {"a manual perk", true, true, Damage(2, 1), "  3-5\n+2-3\n", "  3-8\n"},
        {"a perk that is not manual", true, false, Damage(2, 1), "  3-5\n", "  3-5\n"},
        {"no persona record", false, true, Damage(2, 1), "  3-5\n", "  3-5\n"},
        {"counted by its own extra alone", true, true, Damage(0, 2), "  3-5\n+0-2\n", "  3-7\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A copy of a crew member's definition keeps its name, which finds its persona record.
        auto actorDefinition = std::make_shared<ActorDefinition>(*ActorDefinition::GetTable().Find("ava"));
        // A blank definition has no crew member's name, so no persona record is found for it.
        if (!c.persona)
            actorDefinition = std::make_shared<ActorDefinition>();
        // Written after the swap above, so both kinds of actor have the same base of 3-5. It
        // changes the copy and not the table's own definition.
        actorDefinition->damageRecords[const_string_ref("Melee")] = Damage(3, 2);
        // Creates the persona records that the copied name is looked up in.
        persistent->PersonaStates.EnsureAll();
        auto perk = std::make_shared<PerkDefinition>();
        perk->manual = c.manual;
        perk->localizedNameId = const_string_ref("perk_overwatch");
        perk->changes.damage[const_string_ref("Melee")] = c.change;
        auto definition = std::make_shared<ActionDefinition>();
        definition->displayDamageDetails = const_string_ref("Melee");
        Actor& actor = AddActor({}, actorDefinition);
        actor.Perks.push_back(std::make_shared<HeldPerk>(perk));
        ASSERT_NO_FATAL_FAILURE(ChooseOnlyAction(actor, definition));
        const DetailTexts details = Details();
        EXPECT_EQ(details.values, c.values);
        EXPECT_EQ(details.totalValue, c.total);
    }
}

TEST_F(ActionDescriptionTest, TheBreakdownFollowsTheTextDownAndHidesForAnActionWithoutOne)
{
    auto definition = std::make_shared<ActionDefinition>();
    definition->displayDamageDetails = const_string_ref("Melee");
    definition->localizedNameId = const_string_ref("action_melee");
    ActionPtr detailed(new Action(definition));
    detailed->Id = world->AssignActionId();
    Actor& actor = AddActor({"guard"});
    actor.Actions.push_back(detailed);
    Frame();
    // This pointer is kept across the frames below, which works as long as the screen is not built
    // again.
    MenuItem* details = Panel()->FindChildByName("panel_damage_details").get();
    for (const ActionsUI::ActionEntry& entry : bar->GetEntries())
        if (entry.action == detailed)
            bar->ChooseEntry(entry);
    actor.CurrentAction = detailed;
    // Long enough to finish the fade before positions are measured.
    Frame(0.2f);
    ASSERT_FALSE(details->hidden);
    const float shortText = Text()->GetTextBounds().height;
    // Measured from the top of the text, so a move of the whole panel does not change it.
    const float below = details->GetScreenRect().y - Text()->GetScreenRect().y;

    // A reason in red adds lines to the text; the breakdown moves down by as much.
    detailed->Feedback = "Too far";
    Frame();
    const float longText = Text()->GetTextBounds().height;
    // Without this check, a text that did not grow would let the position check pass without any
    // movement.
    ASSERT_GT(longText, shortText);
    EXPECT_NEAR(details->GetScreenRect().y - Text()->GetScreenRect().y, below + longText - shortText, 0.5f);

    Highlight(actor, "guard");
    Frame();
    // The breakdown's panels belong to the screen and not to an action, so what the detailed
    // action showed has to be hidden again for guard.
    EXPECT_TRUE(details->hidden);
    EXPECT_TRUE(Panel()->FindChildByName("panel_damage_total")->hidden);
}

TEST_F(ActionDescriptionTest, TheDynamicPanelRisesSoThatItsTextEndsAboveTheBar)
{
    Actor& actor = AddActor({"guard", "grenade"});
    Highlight(actor, "grenade");
    Frame(0.2f);
    // Taken after 0.2 seconds, when the fade is over; the guard panel below gets the same time, so
    // the two positions compare.
    const float shortPanel = Panel()->GetRect().y;
    Highlight(actor, "guard");
    Frame(0.2f);
    // Three lines against one: the panel stands two lines higher.
    EXPECT_LT(Panel()->GetRect().y, shortPanel);
}

} // namespace
} // namespace vek
