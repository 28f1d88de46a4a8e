/*
 * Checks how an item name is turned into one of the info screen's panels and what that panel then
 * shows. BuildItemInfo looks the name up, picks the crew, weapon, utility or misc panel, fills it
 * and plays its intro, unless the same names are already shown and no force is given. The tests
 * share one screen per fixture and read the result from the current panel. Crew sums are also
 * computed directly, against a baseline taken with no loadout stored.
 */
#include "game/menus/crew/InfoScreen.h"

#include "engine/ui/widgets/Label.h"
#include "game/definitions/actors/ExperienceDefinition.h"
#include "game/definitions/actors/PersonaDefinition.h"
#include "game/menus/crew/CrewInfoStats.h"
#include "game/menus/crew/InfoPanelCrew.h"
#include "game/menus/crew/InfoPanelMisc.h"
#include "game/menus/crew/InfoPanelUtility.h"
#include "game/menus/crew/InfoPanelWeapon.h"

#include "../../definitions/RowTable.h"
#include "CrewFixture.h"

#include <string>
#include <vector>

namespace vek {
namespace {

// Gives a marker text for a label the panel does not have, so a wrong part name shows up in the
// failed comparison.
std::string Shown(const MenuItem& panel, const char* part)
{
    const Label* label = panel.FindChild<Label>(part);
    return label ? label->GetDisplayText() : "<no " + std::string(part) + ">";
}

class InfoScreenTest : public test::CrewFixture
{
protected:
    void SetUp() override
    {
        // The base must run first, because the screen is built on the session it creates.
        test::CrewFixture::SetUp();
        m_screen = std::make_unique<InfoScreen>(&m_menu, *m_session);
        // Pictures are asked for but never arrive.
        m_screen->SetImageLoader([this](const std::string& name, auto) { m_requested.push_back(name); });
    }
    void TearDown() override
    {
        // Goes before the base teardown, which destroys the session the screen was given.
        m_screen.reset();
        test::CrewFixture::TearDown();
    }

    // Runs the current panel's "intro" to its end.
    void Settle() { Run(*m_screen, 30); }
    bool IntroPlaying() const
    {
        // Both conditions are needed: a finished intro and another running animation must each
        // count as not playing.
        const InfoPanel* panel = m_screen->GetCurrentPanel();
        return panel->IsAnimationPlaying() && panel->GetAnimationName() == "intro";
    }
    // Equips the crew member with the named inventory items.
    void Equip(const char* crew, const char* weapon, const char* utility)
    {
        // AddName returns the id that the loadout stores, and a null name stores 0, which leaves
        // that slot empty.
        ItemCollection& items = m_persistent->Items;
        items.AddName(items.Crew, crew);
        Loadout& loadout = *items.FindOrAddLoadout(crew);
        loadout.Weapon = weapon ? items.AddName(items.Inventory, weapon) : 0;
        loadout.Utility1 = utility ? items.AddName(items.Inventory, utility) : 0;
    }

    std::unique_ptr<InfoScreen> m_screen;
    std::vector<std::string> m_requested;
};

TEST_F(InfoScreenTest, EachNameFindsItsPanelAndTheFirstMatchWins)
{
    m_persistent->Difficulty = "Regular";
    const struct
    {
        const char* name;
        const InfoPanel* panel;
        std::string shownName;
    } cases[] = {
        {"ava", &m_screen->GetCrewPanel(), "Ava"},
        {"pistol", &m_screen->GetWeaponPanel(), "Pistol{image icon_bundle_base}"},
        {"rail_rifle", &m_screen->GetWeaponPanel(), "Rail rifle (Rare){image icon_bundle_salvage}"},
        {"targeting_chip", &m_screen->GetUtilityPanel(), "Targeting chip"},
        {"gold_bar", &m_screen->GetMiscPanel(), "<missing>"},
        {"bowler", &m_screen->GetMiscPanel(), "<missing>"},
        {"crate_loot", &m_screen->GetMiscPanel(), "25 credits"},
        {"no_such_thing", &m_screen->GetMiscPanel(), ""},
        // A crew member whose definition cannot be built (no actor of that name) shows nothing.
        {"nova", &m_screen->GetMiscPanel(), ""},
    };
    // The cases run on one screen, and neighbouring names differ, so each builds without force.
    // Several share the misc panel, so an unknown name has to clear the text left by the loot
    // before it.
    for (const auto& c : cases) {
        m_screen->BuildItemInfo(c.name, "", false);
        EXPECT_EQ(m_screen->GetCurrentPanel(), c.panel) << c.name;
        // The marker stands for a name whose exact text is not fixed here; it only has to be
        // something other than empty.
        if (c.shownName != "<missing>")
            EXPECT_EQ(Shown(*c.panel, "label_name"), c.shownName) << c.name;
        else
            EXPECT_FALSE(Shown(*c.panel, "label_name").empty()) << c.name;
    }
}

TEST_F(InfoScreenTest, ACrewMemberComesBeforeAWeaponOfTheSameName)
{
    test::RowTable<PersonaDefinition> personas{"PersonaDefinitions", "Persona",
                                               "<Persona><Name>pistol</Name></Persona>"};
    m_persistent->PersonaStates = PersonaStates(personas.Table(), ExperienceDefinition::GetTable());
    m_persistent->PersonaStates.EnsureAll();
    m_screen->BuildItemInfo("pistol", "", true);
    // No actor is called "pistol", so the crew member shows the empty panel, never the weapon.
    EXPECT_EQ(m_screen->GetCurrentPanel(), &m_screen->GetMiscPanel());
    EXPECT_EQ(Shown(m_screen->GetMiscPanel(), "label_name"), "");
}

TEST_F(InfoScreenTest, TheCrewSumsTakeTheLoadoutWeaponElseTheActorsAndTheUtilitiesDamage)
{
    m_persistent->Difficulty = "Regular";
    // Taken before any item is equipped, so it holds the actor's own values. The cases below state
    // their ranged sums relative to it.
    const std::optional<CrewInfoStats> own = ComputeCrewInfoStats("ava", *m_persistent);
    ASSERT_TRUE(own.has_value());
    // ava's actor: 6 hit points, a walk of 4, shooting 2 with the pistol's 2 on top.
    EXPECT_EQ(own->hitPoints, 6);
    EXPECT_EQ(own->movement, 4);
    const struct
    {
        const char* label;
        const char* weapon;
        const char* utility;
        int32_t rangedMinimum;
        int32_t rangedExtra;
    } cases[] = {
        {"an empty loadout keeps the actor's pistol", nullptr, nullptr, own->rangedMinimum, own->rangedExtra},
        // The rail rifle: 4 with 2 extra and 2 critical, against the pistol's 2.
        {"the loadout's weapon", "rail_rifle", nullptr, own->rangedMinimum + 2, own->rangedExtra + 4},
        // The chip shoots 1 more with 1 critical.
        {"a utility adds its shot damage", nullptr, "targeting_chip", own->rangedMinimum + 1,
         own->rangedExtra + 1},
        {"both", "rail_rifle", "targeting_chip", own->rangedMinimum + 3, own->rangedExtra + 5},
    };
    for (const auto& c : cases) {
        // Starts from an empty collection, so the loadout of the previous case cannot leak into
        // this one.
        m_persistent->Items = ItemCollection();
        Equip("ava", c.weapon, c.utility);
        const std::optional<CrewInfoStats> stats = ComputeCrewInfoStats("ava", *m_persistent);
        ASSERT_TRUE(stats.has_value()) << c.label;
        // With both items equipped the differences simply add up: 2 + 1 on the minimum and 4 + 1
        // on the extra. Critical damage is counted into the extra.
        EXPECT_EQ(stats->rangedMinimum, c.rangedMinimum) << c.label;
        EXPECT_EQ(stats->rangedExtra, c.rangedExtra) << c.label;
        EXPECT_EQ(stats->meleeMinimum, own->meleeMinimum) << c.label;
        EXPECT_EQ(stats->meleeExtra, own->meleeExtra) << c.label;
    }
    // An unknown name gives an empty optional, not a set of zeros.
    EXPECT_FALSE(ComputeCrewInfoStats("nobody", *m_persistent).has_value());
}

TEST_F(InfoScreenTest, TheSameNamesDoNotReplayTheIntroButForceDoes)
{
    m_screen->BuildItemInfo("pistol", "", false);
    EXPECT_TRUE(IntroPlaying());
    // Thirty frames of 1/60 second, so half a second, are enough for the intro to finish.
    Settle();
    EXPECT_FALSE(IntroPlaying());
    m_screen->BuildItemInfo("pistol", "", false);
    EXPECT_FALSE(IntroPlaying());
    m_screen->BuildItemInfo("pistol", "", true);
    EXPECT_TRUE(IntroPlaying());
    Settle();
    // The item stays the same and only the compared name changes, which shows that both names are
    // remembered.
    m_screen->BuildItemInfo("pistol", "rail_rifle", false);
    EXPECT_TRUE(IntroPlaying()) << "a new compare name builds again";
}

TEST_F(InfoScreenTest, AWeaponIsComparedOnlyWithAnotherWeapon)
{
    const std::string neutral = "{color 0.25, 0.097, 0, 1}";
    const std::string better = "{color 0.25, 0.48, 0, 1}";
    const struct
    {
        const char* compared;
        std::string damage;
    } cases[] = {
        {"", neutral + "4-6"},
        {"rail_rifle", neutral + "4-6"},
        {"medkit", neutral + "4-6"},
        {"pistol", better + "4-6" + neutral + " (2)"},
    };
    for (const auto& c : cases) {
        // The item stays the same, so it is the changed compared name that causes each new build.
        // No name, the weapon itself and an item that is no weapon all leave the plain range, 4
        // plus 2 extra.
        m_screen->BuildItemInfo("rail_rifle", c.compared, false);
        EXPECT_EQ(m_screen->GetWeaponPanel().FindChild<Label>("label_damage_value")->GetDisplayText(),
                  c.damage)
            << c.compared;
    }
}

TEST_F(InfoScreenTest, AWeaponWithoutItsProjectileShowsItsPanelWithoutProperties)
{
    // Leaves a properties text in the shared weapon panel, so the second build has to clear it.
    m_screen->BuildItemInfo("rail_rifle", "", false);
    EXPECT_NE(Shown(m_screen->GetWeaponPanel(), "label_properties_single"), "");
    // The sample scatter gun names no projectile of its own.
    m_screen->BuildItemInfo("scatter_gun", "", false);
    EXPECT_EQ(m_screen->GetCurrentPanel(), &m_screen->GetWeaponPanel());
    EXPECT_EQ(Shown(m_screen->GetWeaponPanel(), "label_name"), "Scatter gun");
    EXPECT_EQ(Shown(m_screen->GetWeaponPanel(), "label_properties_single"), "");
}

TEST_F(InfoScreenTest, LootMoneyFollowsTheDifficultysMultiplier)
{
    const struct
    {
        const char* difficulty;
        std::string name;
    } cases[] = {
        {"Casual", "18 credits"}, // 25 x 0.75, truncated
        {"Regular", "25 credits"},
        {"no_such_difficulty", "25 credits"},
    };
    for (const auto& c : cases) {
        m_persistent->Difficulty = c.difficulty;
        // Force is required because the name stays the same while only the difficulty changes. An
        // unknown difficulty leaves the 25 credits unscaled.
        m_screen->BuildItemInfo("crate_loot", "", true);
        EXPECT_EQ(Shown(m_screen->GetMiscPanel(), "label_name"), c.name) << c.difficulty;
    }
}

TEST_F(InfoScreenTest, PlaceholdersShowOnceEach)
{
    const struct
    {
        void (InfoScreen::*show)();
        const InfoPanel* panel;
        const char* name;
        const char* image;
    } cases[] = {
        {&InfoScreen::ShowNoCrew, &m_screen->GetCrewPanel(), "No crew member",
         "Textures/InfoPortraits/PlaceHolders/character"},
        {&InfoScreen::ShowEmptyUtility, &m_screen->GetMiscPanel(), "Empty utility slot",
         "Textures/InfoPortraits/PlaceHolders/emptyslot"},
        {&InfoScreen::ShowEmptyHat, &m_screen->GetMiscPanel(), "No hat",
         "Textures/InfoPortraits/PlaceHolders/emptyslot"},
        {&InfoScreen::ShowEmptySlot, &m_screen->GetMiscPanel(), "Empty slot",
         "Textures/InfoPortraits/PlaceHolders/emptyslot"},
    };
    for (const auto& c : cases) {
        (m_screen.get()->*c.show)();
        EXPECT_EQ(m_screen->GetCurrentPanel(), c.panel) << c.name;
        EXPECT_EQ(Shown(*c.panel, "label_name"), c.name);
        // The test's loader never answers, so the requested name is checked instead of a shown
        // picture.
        EXPECT_EQ(c.panel->GetRequestedImage(), c.image) << c.name;
        EXPECT_TRUE(IntroPlaying()) << c.name;
        // Lets the first intro end; otherwise it would still be playing after the second call and
        // hide whether it was restarted.
        Settle();
        (m_screen.get()->*c.show)();
        EXPECT_FALSE(IntroPlaying()) << c.name << " twice plays the intro once";
    }
}

TEST_F(InfoScreenTest, TheNoCrewPlaceholderLeavesNoAbilityMenuToOpen)
{
    m_persistent->Difficulty = "Regular";
    m_screen->BuildItemInfo("ava", "", false);
    EXPECT_EQ(m_screen->GetCrewPanel().crewName, "ava");
    // Must also clear the crew name, or opening the details would bring up the menu of the member
    // shown before.
    m_screen->ShowNoCrew();
    EXPECT_EQ(m_screen->GetCrewPanel().crewName, "");
    m_screen->OpenPanelDetails();
    EXPECT_FALSE(m_screen->IsSubMenuOpen());
}

TEST_F(InfoScreenTest, TheOwnerPortraitIsThePersonasIcon)
{
    m_screen->BuildItemInfo("pistol", "", false);
    // The weapon panel and its parts are reused between builds, so this reference stays good to
    // the end of the test.
    MenuItem& portrait = *m_screen->GetWeaponPanel().FindChildByName("panel_portrait");
    m_screen->SetOwner("nova");
    EXPECT_FALSE(portrait.hidden);
    EXPECT_FALSE(m_screen->GetWeaponPanel().GetPortrait().IsEmpty());
    m_screen->SetOwner("nobody");
    EXPECT_TRUE(portrait.hidden);
    // Shows the portrait again, so that the build below has one to drop.
    m_screen->SetOwner("nova");
    m_screen->BuildItemInfo("rail_rifle", "", false);
    EXPECT_TRUE(portrait.hidden) << "building a panel drops its portrait";
}

TEST_F(InfoScreenTest, TheCrewPanelOpensTheAbilityMenuWhichTakesTheInput)
{
    m_persistent->Difficulty = "Regular";
    m_screen->BuildItemInfo("ava", "", false);
    EXPECT_FALSE(m_screen->IsSubMenuOpen());
    m_screen->OpenPanelDetails();
    ASSERT_TRUE(m_screen->IsSubMenuOpen());
    UserInput input = Pressed("menu_accept");
    EXPECT_TRUE(m_screen->HandleInput(input));
    // Switches to the weapon panel without closing the menu first. The question goes to the
    // current panel, which has none open.
    m_screen->BuildItemInfo("pistol", "", false);
    EXPECT_FALSE(m_screen->IsSubMenuOpen()) << "only the current panel's menu counts";
}

} // namespace
} // namespace vek
