/*
 * Checks a visual rig through its whole life: parsing from XML on top of existing values, saving
 * to a binary record and loading it back. Parsing changes just what the XML gives, which is how
 * derived objects build on their template's rig. Loading is all or nothing, so a record that fails
 * must leave the target as it was. The helpers at the top and before the record tests make rigs,
 * turn decks into text and produce the bytes that the tests then compare or damage.
 */
#include "game/definitions/presentation/VisualRig.h"
#include "game/definitions/objects/PhysicalObjectDefinition.h"
#include "game/definitions/items/ProjectileDefinition.h"

#include "../../../support/ArchiveBytes.h"
#include "../../../support/ErrorOf.h"
#include "../../../support/XmlText.h"
#include "../RowTable.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vek {
namespace {

using Replace = VisualRig::TextureReplace;

// The rig passed in is the starting state, standing for values taken over from a template; without
// one, parsing starts from the defaults. The copy is changed and returned, so the caller's rig
// stays usable for comparison.
VisualRig Parsed(const char* xml, VisualRig rig = {})
{
    const auto document = test::ParseXml(xml);
    rig.Parse(document.first_child());
    return rig;
}

// The decks as "part=texture" items, sets between '[' and ']', decks between '{' and '}'.
std::string DecksOf(const VisualRig& rig)
{
    // Empty sets and decks still print their brackets, so "{[]}" (a deck with one empty set) and
    // "{}" (a deck without sets) stay distinguishable.
    std::string text;
    for (const auto& deck : rig.TextureDecks) {
        text += "{";
        for (const auto& set : deck) {
            text += "[";
            for (const Replace& replace : set)
                text += std::string(replace.Part.c_str()) + "=" + replace.Texture.c_str() + " ";
            text += "]";
        }
        text += "}";
    }
    return text;
}

TEST(VisualRig, AbsentValuesKeepTheirsAndScaleIsOneNumber)
{
    // The two scale axes differ, so a parse that wrote one number to both without being asked
    // would show.
    VisualRig base;
    base.Offset = fpVector2(3.0f, 4.0f);
    base.Scale = fpVector2(2.0f, 5.0f);
    base.Depth = 0.5f;
    base.Rotation = 90.0f;
    const VisualRig onlyCharacter =
        Parsed("<Visuals><RigidCharacter>Props/a</RigidCharacter></Visuals>", base);
    EXPECT_EQ(onlyCharacter.RigidCharacter, const_string_ref("Props/a"));
    EXPECT_EQ(onlyCharacter.Offset, base.Offset);
    EXPECT_EQ(onlyCharacter.Scale, base.Scale);
    EXPECT_FLOAT_EQ(onlyCharacter.Depth, 0.5f);
    EXPECT_FLOAT_EQ(onlyCharacter.Rotation, 90.0f);

    const VisualRig full = Parsed(
        R"(<Visuals><RigidCharacter Offset="1 -2" Scale="2" Depth="0.1" Rotation="45">c</RigidCharacter>
      <RenderPriority>7</RenderPriority><Animation>walker</Animation>
      <SimpleAnimation PlayOnce="true">spin</SimpleAnimation><HoverEffect>1</HoverEffect></Visuals>)");
    EXPECT_EQ(full.Offset, fpVector2(1.0f, -2.0f));
    // One number in the XML sets both axes.
    EXPECT_EQ(full.Scale, fpVector2(2.0f, 2.0f));
    EXPECT_EQ(full.RenderPriority, 7);
    EXPECT_EQ(full.Animation, const_string_ref("walker"));
    EXPECT_EQ(full.SimpleAnimation, const_string_ref("spin"));
    EXPECT_TRUE(full.PlayOnce);
    EXPECT_TRUE(full.HoverEffect);

    EXPECT_EQ(Parsed("<Other/>", base).TextureDecks.size(), 0u);
    const pugi::xml_node none;
    // A null pugixml node has no children and no attributes, so a definition without a Visuals
    // element can be parsed the same way and keeps its rig.
    VisualRig unchanged = base;
    unchanged.Parse(none);
    EXPECT_EQ(unchanged, base);
}

TEST(VisualRig, TextureDecksAppendUntilOneDoesNotInherit)
{
    VisualRig inherited;
    // The nested braces make one deck with one set with one replacement, so that each case can
    // show whether the inherited deck survives.
    inherited.TextureDecks = {{{{const_string_ref("Old"), const_string_ref("old")}}}};
    // Decks are added after the inherited ones, and an empty Set is kept as a set. Inherit="false"
    // discards everything collected so far, including decks read earlier from the same Visuals
    // element, and then adds its own deck. That is why the last case ends with "{}", one empty
    // deck, and not with no decks.
    const struct
    {
        const char* xml;
        const char* decks;
    } cases[] = {
        {"<Visuals><TextureDeck><Set><Replace Part='A' Texture='a'/><Replace Part='B' "
         "Texture='b'/></Set><Set/>"
         "</TextureDeck></Visuals>",
         "{[Old=old ]}{[A=a B=b ][]}"},
        {"<Visuals><TextureDeck Inherit='false'><Set><Replace Part='A' Texture='a'/></Set></TextureDeck>"
         "<TextureDeck><Set><Replace Part='B' Texture='b'/></Set></TextureDeck></Visuals>",
         "{[A=a ]}{[B=b ]}"},
        {"<Visuals><TextureDeck><Set><Replace Part='A' Texture='a'/></Set></TextureDeck>"
         "<TextureDeck Inherit='false'/></Visuals>",
         "{}"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DecksOf(Parsed(c.xml, inherited)), c.decks) << c.xml;
}

TEST(VisualRig, AReplacementNeedsItsPartAndTexture)
{
    // The message gives the path from the root element, here Visuals, down to the missing
    // attribute.
    EXPECT_EQ(test::ErrorOf([] {
                  Parsed("<Visuals><TextureDeck><Set><Replace Texture='a'/></Set></TextureDeck></Visuals>");
              }),
              "Missing attribute: /Visuals/TextureDeck/Set/Replace/@Part");
    EXPECT_EQ(test::ErrorOf([] {
                  Parsed("<Visuals><TextureDeck><Set><Replace Part='A'/></Set></TextureDeck></Visuals>");
              }),
              "Missing attribute: /Visuals/TextureDeck/Set/Replace/@Texture");
}

VisualRig SampleRig()
{
    // Nearly every field gets a value of its own, some negative, and the decks include an empty
    // set and an empty deck, so a field or count lost in the record shows up after loading.
    return Parsed(
        R"(<Visuals><RigidCharacter Offset="1 -2" Scale="3" Depth="0.25" Rotation="-90">Props/crate</RigidCharacter>
      <RenderPriority>-5</RenderPriority><Animation>door</Animation>
      <SimpleAnimation PlayOnce="1">spin</SimpleAnimation><HoverEffect>1</HoverEffect>
      <TextureDeck><Set><Replace Part="Lid" Texture="rusty"/><Replace Part="Side" Texture="dented"/></Set><Set/>
      </TextureDeck><TextureDeck/></Visuals>)");
}

std::vector<uint8_t> Saved(const VisualRig& rig)
{
    return test::WrittenBytes([&](OutputArchive& out) { rig.Save(out); });
}

using test::LoadError;

TEST(VisualRig, RecordRoundTripAndLayout)
{
    const VisualRig rig = SampleRig();
    const std::vector<uint8_t> bytes = Saved(rig);
    VisualRig loaded;
    EXPECT_EQ(LoadError(bytes, loaded), "(no error)");
    EXPECT_EQ(loaded, rig);
    // Checked as text as well, so the decks do not rest on the rig's comparison operator alone.
    EXPECT_EQ(DecksOf(loaded), "{[Lid=rusty Side=dented ][]}{}");

    // A round trip would still pass if saving and loading changed together. The exact bytes of a
    // default rig pin the format, so records already written stay readable.
    const std::vector<uint8_t> empty = Saved(VisualRig());
    const std::vector<uint8_t> expected = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x80, 0x3f, 0, 0, 0x80, 0x3f,
                                           0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,    0,    0, 0, 0};
    EXPECT_EQ(empty, expected);
}

TEST(VisualRig, DamagedRecordsFailAndLeaveTheRigUnchanged)
{
    const std::vector<uint8_t> good = Saved(SampleRig());
    const VisualRig original = Parsed("<Visuals><RigidCharacter>keep</RigidCharacter></Visuals>");
    // Every shorter length, from no bytes to one byte less than the full record, has to fail.
    // Which of the two messages appears depends on where the cut falls.
    for (size_t length = 0; length < good.size(); ++length) {
        // Each round starts from a fresh copy, so damage done by one failed load cannot hide in
        // the next.
        VisualRig rig = original;
        const std::string error = LoadError({good.begin(), good.begin() + length}, rig);
        EXPECT_TRUE(error == "Unexpected end of stream" || error == "Invalid string value")
            << length << error;
        // An error halfway must not leave the fields read so far in the rig.
        EXPECT_EQ(rig, original) << length;
    }
    // Position of the PlayOnce byte: the version byte, "Props/crate" with its length byte (1 +
    // 11), 28 bytes of numbers, then "door" and "spin" with a length byte each (1 + 4), which
    // gives 51. A change to the sample's names or to the record layout has to be followed here.
    const size_t playOnce = 1 + (1 + 11) + 28 + (1 + 4) + (1 + 4);
    // If the sum no longer fits the layout, the test stops here instead of damaging some other
    // byte.
    ASSERT_EQ(good[playOnce], 1);
    // One byte is changed per case. The byte after PlayOnce is the second flag, and both accept
    // just 0 and 1; the deck count follows.
    const struct
    {
        size_t at;
        uint8_t value;
        const char* error;
    } cases[] = {
        {0, 1, "Invalid version"},
        {playOnce, 2, "Invalid bool value"},
        {playOnce + 1, 0xff, "Invalid bool value"},
        {playOnce + 2, 0x7f, "Unexpected end of stream"}, // a deck count far beyond the bytes left
    };
    for (const auto& c : cases) {
        std::vector<uint8_t> bad = good;
        bad[c.at] = c.value;
        VisualRig rig = original;
        EXPECT_EQ(LoadError(bad, rig), c.error) << c.at;
        EXPECT_EQ(rig, original) << c.at;
    }
}

// Physical objects and projectiles carry a rig too, copied from their template.
TEST(VisualRig, PhysicalObjectsAndProjectilesReadTheirVisuals)
{
    const test::RowTable<PhysicalObjectDefinition> objects("PhysicalObjectDefinitions", "PhysicalObject", R"(
<PhysicalObject><Name>barrel</Name><Visuals><RigidCharacter Scale="2">Props/barrel</RigidCharacter></Visuals>
</PhysicalObject>
<PhysicalObject><Name>red_barrel</Name><Template>barrel</Template>
  <Visuals><RenderPriority>3</RenderPriority></Visuals></PhysicalObject>)");
    // The derived row has a Visuals element of its own, yet this gives just a priority, so the
    // character and scale must come from the template.
    EXPECT_EQ(objects["red_barrel"].visuals.RigidCharacter, const_string_ref("Props/barrel"));
    EXPECT_EQ(objects["red_barrel"].visuals.Scale, fpVector2(2.0f, 2.0f));
    EXPECT_EQ(objects["red_barrel"].visuals.RenderPriority, 3);
    const test::RowTable<ProjectileDefinition> projectiles("ProjectileDefinitions", "Projectile", R"(
<Projectile><Name>bolt</Name><Visuals><Animation>bolt_spin</Animation></Visuals></Projectile>)");
    EXPECT_EQ(projectiles["bolt"].Visuals.Animation, const_string_ref("bolt_spin"));
}

} // namespace
} // namespace vek
