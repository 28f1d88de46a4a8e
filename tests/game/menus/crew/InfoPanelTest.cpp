/*
 * Drives the crew info panels through their public calls and reads back label texts, hidden flags,
 * picture opacity and recorded quads. Pictures pass through a fake loader that only stores each
 * request, so a test decides when and in what order answers arrive. The loader keeps one texture
 * per name, and the share count of that texture tells whether a panel still holds the picture.
 * Later tests let an ability menu take over input, updates and drawing, and then check what
 * becomes of a request whose panel is gone or was never owned by a shared pointer.
 */
#include "game/menus/crew/InfoPanel.h"

#include "engine/graphics/textures/PhysicalTexture.h"
#include "engine/ui/widgets/Label.h"
#include "game/definitions/items/Rarity.h"
#include "game/menus/crew/AbilityMenu.h"
#include "game/menus/crew/AbilityMenuScrollArea.h"
#include "game/menus/crew/InfoPanelAttribute.h"
#include "game/menus/crew/InfoPanelCrew.h"
#include "game/menus/crew/InfoPanelMisc.h"
#include "game/menus/crew/InfoPanelUtility.h"
#include "game/menus/crew/InfoPanelWeapon.h"

#include "../../../support/RecordedShapes.h"
#include "../../../support/RecordingDraw.h"
#include "CrewFixture.h"

#include <functional>
#include <map>

namespace vek {
namespace {

// Background loads the test completes by hand, in any order; each name has one texture, as in the cache.
class FakeLoader
{
public:
    InfoPanel::ImageLoader Loader()
    {
        // The closure keeps a plain pointer to this loader, so the loader must stay at its address
        // for as long as a panel may ask for a picture.
        return [this](const std::string& name, std::function<void(const Texture&)> done) {
            requests.push_back({name, std::move(done)});
        };
    }

    // Answers the request with its name's texture.
    void Complete(size_t request)
    {
        // An answered request stays in the list, so indices keep the order of asking and
        // requests.size() counts every request so far. An index that was not asked for throws.
        const Request& r = requests.at(request);
        r.done(TextureOf(r.name));
    }

    Texture& TextureOf(const std::string& name)
    {
        // The first use of a name inserts an empty texture that is filled below; later uses return
        // the same one. Map entries do not move, so the returned reference survives the adding of
        // other names.
        Texture& texture = m_cache[name];
        if (texture.IsEmpty()) {
            texture.physical = std::make_shared<PhysicalTexture>("", 240, 160);
            texture.region = fpRect(0.0f, 0.0f, 240.0f, 160.0f);
            texture.name = const_string_ref(name);
        }
        return texture;
    }
    // Holders of the name's texture besides this loader.
    long Holders(const std::string& name) { return TextureOf(name).physical.use_count() - 1; }

    struct Request
    {
        std::string name;
        // Kept after it has been called, so whatever the callback captures lives until the request
        // list is replaced.
        std::function<void(const Texture&)> done;
    };
    std::vector<Request> requests;

private:
    // The share held here is the 1 that Holders subtracts.
    std::map<std::string, Texture> m_cache;
};

// Tier -1 means that no tier is shown, while 0 is a real tier that appears in the class line.
Rarity Tier(int32_t tier, int32_t type = kRarityCommon)
{
    Rarity rarity;
    rarity.Tier = tier;
    rarity.Type = type;
    return rarity;
}

// A label that is not in the layout gives a marker text with its name, so a comparison fails
// readably instead of reading through a null pointer.
std::string Shown(const MenuItem& item, const char* part)
{
    const Label* label = item.FindChild<Label>(part);
    return label ? label->GetDisplayText() : "<no " + std::string(part) + ">";
}

// The part must exist in the panel's layout, since the result of the search is used unchecked.
bool Hidden(const MenuItem& item, const char* part)
{
    return item.FindChildByName(part)->hidden;
}

class InfoPanelTest : public test::CrewFixture
{
protected:
    // Returns a shared pointer because a panel with any other owner throws when it is asked to
    // load a picture. The loader is set here, ahead of the first SetInfo.
    std::shared_ptr<InfoPanelCrew> MakeCrew()
    {
        auto panel = std::make_shared<InfoPanelCrew>(&m_menu, *m_session);
        panel->imageLoader = m_loader.Loader();
        return panel;
    }
    // The defaults switch off the tier and the value line, so a case only passes what it is about.
    void ShowNova(InfoPanel& panel, const std::string& image, const Rarity& rarity = Tier(-1),
                  int32_t value = 0)
    {
        panel.SetInfo("Nova", "class_medic", "perk_field_medic_desc", image, rarity, value);
    }
    // Collects one text per child in child order, which matches the order of the SetStats
    // arguments: hit points, movement, ranged, melee.
    std::vector<std::string> AttributeTexts(const InfoPanelCrew& panel)
    {
        std::vector<std::string> texts;
        for (const auto& item : panel.FindChildByName("panel_attributes")->GetChildren())
            texts.push_back(Shown(*item, "label_attribute"));
        return texts;
    }

    // A fixture member outlives the local panels of a test body, which keeps the pointer inside
    // their loader closures valid.
    FakeLoader m_loader;
};

TEST_F(InfoPanelTest, APanelShowsWhatItIsHandedAndLoadsOnlyThePictureLastAskedFor)
{
    const struct
    {
        const char* name;
        std::function<void(InfoPanelCrew&)> check;
    } cases[] = {
        {"a value of 0 shows none",
         [this](InfoPanelCrew& panel) {
             ShowNova(panel, "", Tier(-1), 0);
             EXPECT_EQ(panel.FindChild<Label>("label_value")->GetTextId(), "");
             EXPECT_EQ(Shown(panel, "label_value"), "");
         }},
        {"a value of 1 shows it",
         [this](InfoPanelCrew& panel) {
             ShowNova(panel, "", Tier(-1), 1);
             EXPECT_EQ(Shown(panel, "label_value"), "Value: 1");
         }},
        {"an empty class id gives no class line, tier or not",
         [](InfoPanelCrew& panel) {
             panel.SetInfo("Nova", "", "", "", Tier(2), 0);
             EXPECT_EQ(Shown(panel, "label_class"), "");
         }},
        {"tier -1 gives the class alone, tier 0 adds it",
         [this](InfoPanelCrew& panel) {
             ShowNova(panel, "", Tier(-1));
             EXPECT_EQ(Shown(panel, "label_class"), "Medic");
             ShowNova(panel, "", Tier(0));
             EXPECT_EQ(Shown(panel, "label_class"), "Medic - Tier 0");
         }},
        {"the same picture twice loads once and keeps its fade",
         [this](InfoPanelCrew& panel) {
             ShowNova(panel, "A");
             m_loader.Complete(0);
             // Arrival alone leaves the picture invisible; only updates move the fade. Half of
             // kFadeSeconds then gives 0.5, and asking for "A" again must neither add a request
             // nor put the opacity back to 0.
             EXPECT_FLOAT_EQ(panel.GetImageOpacity(), 0.0f);
             Run(panel, 1, InfoPanel::kFadeSeconds / 2.0f);
             ShowNova(panel, "A");
             EXPECT_EQ(m_loader.requests.size(), 1u);
             EXPECT_FLOAT_EQ(panel.GetImageOpacity(), 0.5f);
             // A further whole fade on top of 0.5 would make 1.5, so this step also shows that the
             // opacity stops at 1.
             Run(panel, 1, InfoPanel::kFadeSeconds);
             EXPECT_FLOAT_EQ(panel.GetImageOpacity(), 1.0f);
         }},
        {"A, B, A with B late: A without B, and B released at the next update",
         [this](InfoPanelCrew& panel) {
             // Request 0 is A, 1 is B and 2 is A again. The second A is asked for anew because B
             // was the last name in between.
             for (const char* image : {"A", "B", "A"})
                 ShowNova(panel, image);
             ASSERT_EQ(m_loader.requests.size(), 3u);
             m_loader.Complete(2);
             EXPECT_EQ(panel.GetImage().name.str(), "A");
             Run(panel, 1);
             // The answer to the first A comes late but carries the name that is wanted now, so it
             // is accepted.
             m_loader.Complete(0);
             EXPECT_GT(panel.GetImageOpacity(), 0.0f) << "the same texture again does not restart the fade";
             // B no longer matches the last name asked for. Its texture goes to the stale list
             // instead of the screen, and that list is the one holder counted until the next
             // update empties it.
             m_loader.Complete(1);
             EXPECT_EQ(panel.GetImage().name.str(), "A");
             EXPECT_EQ(panel.GetStaleCount(), 1u);
             EXPECT_EQ(m_loader.Holders("B"), 1);
             Run(panel, 1);
             EXPECT_EQ(panel.GetStaleCount(), 0u);
             EXPECT_EQ(m_loader.Holders("B"), 0);
             EXPECT_EQ(m_loader.Holders("A"), 1);
         }},
        {"an empty picture name removes the picture at once",
         [this](InfoPanelCrew& panel) {
             ShowNova(panel, "A");
             m_loader.Complete(0);
             // No update runs between this call and the checks, so SetInfo itself has to let go of
             // the texture. An empty name also sends no request, which leaves the count at 1.
             ShowNova(panel, "");
             EXPECT_TRUE(panel.GetImage().IsEmpty());
             EXPECT_EQ(m_loader.Holders("A"), 0);
             EXPECT_EQ(m_loader.requests.size(), 1u);
         }},
        {"an empty name shows an empty name",
         [](InfoPanelCrew& panel) {
             panel.SetInfo("", "class_medic", "", "", Tier(-1), 0);
             EXPECT_EQ(Shown(panel, "label_name"), "");
         }},
        {"ranged 5 and 0 reads 5, 5 and 2 reads 5-7; melee the same",
         [this](InfoPanelCrew& panel) {
             // Ranged and melee are each passed as a minimum and an extra. An extra of 0 shows the
             // minimum alone; otherwise the upper end is their sum, so 3 and 1 read 3-4, and 5 and
             // 2 read 5-7.
             panel.SetStats(12, 4, 5, 0, 3, 1, Nova());
             EXPECT_EQ(AttributeTexts(panel), (std::vector<std::string>{"12", "4", "5", "3-4"}));
             panel.SetStats(12, 4, 5, 2, 3, 0, Nova());
             EXPECT_EQ(AttributeTexts(panel), (std::vector<std::string>{"12", "4", "5-7", "3"}));
         }},
        {"experience at the cap reads the highest level",
         [this](InfoPanelCrew& panel) {
             // No SetInfo comes first, so the class line here is written by SetStats from the
             // persona state. The call is repeated after the experience changes, and 150 then lies
             // below the next threshold of 300.
             Nova().SetExperience("upgrades", 600);
             panel.SetStats(12, 4, 5, 0, 3, 0, Nova());
             EXPECT_EQ(Shown(panel, "label_class"), "Medic - Level 3");
             EXPECT_EQ(Shown(panel, "label_exp"), "600");
             EXPECT_EQ(Shown(panel, "label_exp_next"), "Highest level reached");
             Nova().SetExperience("upgrades", 150);
             panel.SetStats(12, 4, 5, 0, 3, 0, Nova());
             EXPECT_EQ(Shown(panel, "label_exp_next"), "Next level at 300");
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new loader and panel let request indices and holder counts start from zero in each
        // case. The assignment keeps the loader's address. The campaign is not reset, so the
        // experience set in the last case would carry over to one added after it.
        m_loader = FakeLoader();
        const auto panel = MakeCrew();
        c.check(*panel);
    }
}

TEST_F(InfoPanelTest, TheAttributeRowRunsLeftToRightAndClearEmptiesTheLevelLines)
{
    const auto panel = MakeCrew();
    // Three entries go in and two items come out. The entry whose first value is 1 is left out and
    // takes no room, so the second item starts exactly where the first one ends.
    panel->SetAttributes(panel->FindChildByName("panel_attributes").get(),
                         {{0, "Icons/Attributes/hitpoints", "12"},
                          {1, "Icons/Attributes/melee", "skipped"},
                          {0, "Icons/Attributes/movement", "4"}});
    const auto& items = panel->FindChildByName("panel_attributes")->GetChildren();
    ASSERT_EQ(items.size(), 2u);
    const fpRect row = panel->FindChildByName("panel_attributes")->GetScreenRect();
    EXPECT_FLOAT_EQ(items[0]->GetScreenRect().x, row.x);
    EXPECT_FLOAT_EQ(items[1]->GetScreenRect().x, row.x + items[0]->GetScreenRect().width);
    EXPECT_FLOAT_EQ(items[1]->GetScreenRect().y, row.y);
    EXPECT_FALSE(std::static_pointer_cast<InfoPanelAttribute>(items[1])->GetIcon().IsEmpty());
    EXPECT_EQ(Shown(*items[1], "label_attribute"), "4");

    // Fills the level lines and shows the experience icon first, so that Clear has something to
    // undo.
    panel->SetStats(12, 4, 5, 0, 3, 0, Nova());
    EXPECT_FALSE(Hidden(*panel, "panel_icon_xp"));
    panel->Clear();
    EXPECT_TRUE(panel->FindChildByName("panel_attributes")->GetChildren().empty());
    for (const char* label : {"label_class", "label_exp", "label_exp_next"})
        EXPECT_EQ(Shown(*panel, label), "") << label;
    EXPECT_TRUE(Hidden(*panel, "panel_icon_xp"));
    EXPECT_TRUE(Hidden(*panel, "panel_icon_xp_small"));
}

TEST_F(InfoPanelTest, TheNameTakesTheColourOfItsRarityTypeOrKeepsTheLayoutsOwn)
{
    const Color4 layout = Color4White();
    const struct
    {
        int32_t type;
        Color4 colour;
    } cases[] = {{kRarityCommon, layout},
                 {kRarityDefault, {0.7f, 0.7f, 0.7f, 1.0f}},
                 {kRarityRare, {1.0f, 0.44f, 0.78f, 1.0f}},
                 {kRarityMoney, Color4White()},
                 {17, layout}};
    // One panel runs through all cases, so a colour has to replace the one before it: the white of
    // the money type must overwrite the pink of the rare one.
    const auto panel = MakeCrew();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        ShowNova(*panel, "", Tier(-1, c.type));
        EXPECT_EQ(panel->FindChild<Label>("label_name")->GetLayoutNode()->color, c.colour);
    }
}

TEST_F(InfoPanelTest, APortraitShowsItsPartExactlyWhileThereIsOne)
{
    // No image loader is needed, because the SetInfo below passes an empty picture name. Portraits
    // do not go through that loader and are there as soon as SetPortrait returns.
    const auto panel = std::make_shared<InfoPanelMisc>(&m_menu);
    EXPECT_TRUE(Hidden(*panel, "panel_portrait"));
    panel->SetPortrait("Textures/Portraits/nova");
    EXPECT_FALSE(panel->GetPortrait().IsEmpty());
    EXPECT_FALSE(Hidden(*panel, "panel_portrait"));
    panel->SetInfo("Hat", "", "", "", Tier(-1), 0);
    EXPECT_TRUE(panel->GetPortrait().IsEmpty()) << "dropped by new info";
    EXPECT_TRUE(Hidden(*panel, "panel_portrait")) << "no empty frame until the caller sets the next portrait";
    panel->SetPortrait("Textures/Portraits/nova");
    EXPECT_FALSE(Hidden(*panel, "panel_portrait"));
    panel->SetPortrait("");
    EXPECT_TRUE(Hidden(*panel, "panel_portrait"));
}

TEST_F(InfoPanelTest, APropertyTextTooLongForOneLineMovesToTheDoubleLabel)
{
    const std::string shortText = "Armour piercing";
    const std::string longText = "Armour piercing, burns the target for two turns, ricochets twice off hard "
                                 "cover and ignores half of any shield it meets";
    const auto weapon = std::make_shared<InfoPanelWeapon>(&m_menu);
    const auto utility = std::make_shared<InfoPanelUtility>(&m_menu);
    // Each panel is paired with a callback for its own SetProperties, while the hidden flags are
    // read through the common InfoPanel pointer.
    const struct
    {
        const char* name;
        InfoPanel* panel;
        std::function<void(const std::string&)> set;
    } panels[] = {
        {"weapon", weapon.get(), [&weapon](const std::string& text) { weapon->SetProperties(text); }},
        {"utility", utility.get(), [&utility](const std::string& text) { utility->SetProperties(text); }}};
    for (const auto& p : panels) {
        SCOPED_TRACE(p.name);
        EXPECT_TRUE(Hidden(*p.panel, "label_properties_double"));
        EXPECT_TRUE(Hidden(*p.panel, "panel_properties_double"));
        // The long text goes first, so the short one has to bring the single label back and hide
        // the double one again.
        for (const bool fits : {false, true}) {
            p.set(fits ? shortText : longText);
            EXPECT_EQ(Hidden(*p.panel, "label_properties_single"), !fits);
            EXPECT_EQ(Hidden(*p.panel, "panel_properties_single"), !fits);
            EXPECT_EQ(Hidden(*p.panel, "label_properties_double"), fits);
            EXPECT_EQ(Hidden(*p.panel, "panel_properties_double"), fits);
            if (!fits) {
                EXPECT_EQ(Shown(*p.panel, "label_properties_double"), longText);
            }
        }
    }
    weapon->SetDamage("4-6", "{color 1, 0.5, 0, 1}x2");
    EXPECT_EQ(Shown(*weapon, "label_damage_value"), "4-6");
    // The display text keeps the colour markup as written, so the whole string is compared.
    EXPECT_EQ(weapon->FindChild<Label>("label_critical_value")->GetDisplayText(), "{color 1, 0.5, 0, 1}x2");
}

TEST_F(InfoPanelTest, AnOpenAbilityMenuTakesTheInputUpdatesAndDrawingUntilItHasFinished)
{
    const auto panel = MakeCrew();
    ShowNova(*panel, "A");
    // The picture is already there at opacity 0 before the menu opens, which makes any update that
    // reaches the panel visible as a rising fade.
    m_loader.Complete(0);
    panel->OpenDetails();
    EXPECT_FALSE(panel->HasOpenSubMenu()) << "no crew member named yet";
    panel->crewName = "nova";
    panel->OpenDetails();
    ASSERT_TRUE(panel->HasOpenSubMenu());
    // This copy keeps the menu alive for the checks below, whatever the panel does with its own
    // pointer.
    const std::shared_ptr<AbilityMenu> menu = panel->GetAbilityMenu();

    Run(*panel, 10);
    EXPECT_FLOAT_EQ(panel->GetImageOpacity(), 0.0f) << "the panel itself waits";
    EXPECT_EQ(menu->GetList()->GetChildren().size(), 2u) << "the stored experience: the starting abilities";

    // Draw adds quads to the open batch, so Begin must come before it, and the device is read only
    // after End.
    const auto drawn = [&panel] {
        test::RecordingDraw draw;
        draw.quads.Begin(kBlendAlpha, fpMatrix4::Identity());
        panel->Draw(draw.context);
        draw.quads.End();
        return test::RecordedQuads(draw.device);
    };
    // Quads are recognised by size alone, within half a unit, so an expected size must not be
    // shared by another quad in the same drawing.
    const auto hasQuad = [](const std::vector<test::RecordedQuad>& quads, float width, float height) {
        return std::any_of(quads.begin(), quads.end(), [=](const test::RecordedQuad& q) {
            return std::abs(q.size.x - width) < 0.5f && std::abs(q.size.y - height) < 0.5f;
        });
    };
    const std::vector<test::RecordedQuad> covered = drawn();
    EXPECT_TRUE(hasQuad(covered, 1800.0f, 480.0f)) << "the ability menu's top panel";
    EXPECT_FALSE(hasQuad(covered, 840.0f, 900.0f)) << "not the panel's own card";

    UserInput cancel = Pressed("menu_cancel");
    // A second action and a pointer press are added to show that the panel clears the whole input,
    // and not just the cancel that closes the menu.
    cancel.GetAction("skip").flags = kActionPressed;
    cancel.pointer.pressed = true;
    EXPECT_TRUE(panel->HandleInput(cancel));
    EXPECT_TRUE(menu->IsClosing());
    EXPECT_TRUE(cancel.NothingPressed()) << "nothing behind the panel sees the frame's input";
    EXPECT_FALSE(cancel.pointer.pressed);

    // Cancel only starts the closing, so the menu still counts as open until updates have finished
    // it. Sixty frames make one second.
    Run(*panel, 60);
    EXPECT_FALSE(panel->HasOpenSubMenu());
    EXPECT_GT(panel->GetImageOpacity(), 0.0f) << "the panel updates again in the frame the menu finished";
    const std::vector<test::RecordedQuad> plain = drawn();
    EXPECT_TRUE(hasQuad(plain, 840.0f, 900.0f));
    // The 240 by 160 texture is drawn at two thirds of its size, about 160 by 106.7.
    EXPECT_TRUE(hasQuad(plain, 240.0f * 2.0f / 3.0f, 160.0f * 2.0f / 3.0f)) << "the picture";
}

TEST_F(InfoPanelTest, APictureArrivingForAPanelAlreadyGoneIsLetGo)
{
    auto panel = MakeCrew();
    ShowNova(*panel, "A");
    panel.reset();
    // The callback runs after its panel was destroyed. Had it kept the panel alive, the texture
    // would have a holder here and the count would be 1.
    m_loader.Complete(0);
    EXPECT_EQ(m_loader.Holders("A"), 0);
}

TEST_F(InfoPanelTest, APanelNotOwnedByASharedPointerRefusesToAskForAPicture)
{
    // A panel on the stack has no shared owner. SetInfo has to throw before it calls the loader,
    // which is why the request list stays empty.
    InfoPanelMisc panel(&m_menu);
    panel.imageLoader = m_loader.Loader();
    EXPECT_THROW(panel.SetInfo("Hat", "", "", "A", Tier(-1), 0), CheckReleaseError);
    EXPECT_TRUE(m_loader.requests.empty());
}

} // namespace
} // namespace vek
