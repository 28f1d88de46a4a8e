/*
 * Checks how a GameObject row becomes a GameObjectDefinition, both alone and on top of a template.
 * Plain fields are tested in bulk: GetFields describes each one by element, optional attribute,
 * default and member, and the helpers turn such an entry into sample XML and a comparable value.
 * Words, lists, triggers, attachments and visuals have rules of their own, so they get separate
 * tests. ParseRow reads a single element with no table around it, while Load builds a full table,
 * which template inheritance needs.
 */
#include "game/definitions/objects/GameObjectDefinition.h"

#include "../../../support/ErrorOf.h"
#include "../../../support/XmlText.h"
#include "../RowTable.h"

#include <boost/lexical_cast.hpp>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vek {
namespace {

using GameObjects = test::RowTable<GameObjectDefinition>;
using Field = GameObjectDefinition::Field;

GameObjects Load(const std::string& rows)
{
    return GameObjects("GameObjectDefinitions", "GameObject", rows);
}

// The record starts with its defaults and is returned by value, after the XML document it was read
// from has gone. Parse errors reach the caller with their own exception type, which the HitPoints
// test relies on.
GameObjectDefinition ParseRow(const char* xml)
{
    const auto document = test::ParseXml(xml);
    GameObjectDefinition record;
    record.Parse(document.first_child());
    return record;
}

// A text each field type reads as something other than its default, and the value it reads as.
struct FieldSample
{
    const char* text;
    Field::Value value;
};

// The sample is chosen by the type held in the field's default. A null text means there is no
// generic sample: word and flag fields accept only certain words, so they are left to their own
// tests, and a type without a branch here is skipped as well. A new field type therefore needs a
// branch, or the bulk test passes over it silently.
FieldSample SampleFor(const Field& field)
{
    if (field.word || field.flags)
        return {nullptr, 0};
    return std::visit(
        [](const auto& value) -> FieldSample {
            using T = std::decay_t<decltype(value)>;
            if constexpr (std::is_same_v<T, const char*>)
                return {"sample_name", "sample_name"};
            else if constexpr (std::is_same_v<T, bool>)
                return value ? FieldSample{"false", false} : FieldSample{"true", true};
            else if constexpr (std::is_same_v<T, int32_t>)
                return {"-37", int32_t(-37)};
            else if constexpr (std::is_same_v<T, float>)
                return {"2.5", 2.5f};
            else if constexpr (std::is_same_v<T, fpVector2>)
                return {"3 -4", fpVector2(3.0f, -4.0f)};
            else if constexpr (std::is_same_v<T, iVector2>)
                return {"3 -4", iVector2(3, -4)};
            else if constexpr (std::is_same_v<T, fpRect>)
                return {"1 2 3 4", fpRect(1.0f, 2.0f, 3.0f, 4.0f)};
            else if constexpr (std::is_same_v<T, iRect>)
                return {"1 2 3 4", iRect(1, 2, 3, 4)};
            else
                return {nullptr, 0};
        },
        field.defaultValue);
}

// The member's value in the form of the field's default.
Field::Value ValueOf(const GameObjectDefinition& record, const Field& field)
{
    // The visit unwraps the member pointer, which is then applied to the record to get the value.
    // String members are turned into a C string because defaults are stored as const char*, and
    // SameValue needs both sides to hold the same alternative.
    return std::visit(
        [&](auto member) -> Field::Value {
            using T = std::remove_cvref_t<decltype(record.*member)>;
            if constexpr (std::is_same_v<T, const_string_ref>)
                return (record.*member).c_str();
            else
                return record.*member;
        },
        field.member);
}

bool SameValue(const Field::Value& a, const Field::Value& b)
{
    // Comparing the alternatives first also protects the std::get below, which would throw if b
    // held another type.
    if (a.index() != b.index())
        return false;
    // The variant's own comparison would compare the addresses of two C strings, not their
    // characters, so text is compared through std::string. Neither pointer may be null.
    if (const auto* text = std::get_if<const char*>(&a))
        return std::string(*text) == std::get<const char*>(b);
    return a == b;
}

std::string Place(const Field& field)
{
    // Used in failure messages: a field read from an attribute appears as Element/@Attribute, one
    // read from element text as just Element.
    return std::string(field.element) + (field.attribute ? std::string("/@") + field.attribute : "");
}

TEST(GameObjectDefinition, ARowWithoutChildrenKeepsEveryDefault)
{
    const GameObjectDefinition record = ParseRow("<GameObject/>");
    // This loop only proves that the record agrees with the field table. The literal values after
    // it would still catch a default that was changed in both places.
    for (const Field& field : GameObjectDefinition::GetFields())
        EXPECT_TRUE(SameValue(ValueOf(record, field), field.defaultValue)) << Place(field);
    EXPECT_EQ(record.hitPoints, 1);
    EXPECT_TRUE(record.canBeObjectiveTarget);
    EXPECT_TRUE(record.showDamageOnHit);
    EXPECT_EQ(record.tileAnchor, fpVector2(0.5f, 1.0f));
    EXPECT_EQ(record.minFlyHeight, 4);
    EXPECT_EQ(record.turnsAlive, -1);
    EXPECT_FLOAT_EQ(record.fadeoutTime, 1.0f);
    EXPECT_FLOAT_EQ(record.spawnPointHoldTimePost, 2.0f);
    EXPECT_EQ(record.collisionType, 32u);
    EXPECT_EQ(record.glowEffect, const_string_ref("upgrade_glow"));
    EXPECT_FLOAT_EQ(record.constantSound.volume, 1.0f);
    EXPECT_FLOAT_EQ(record.constantSound.range, 1500.0f);
}

// Every plain field is read from its own place and from nowhere else.
TEST(GameObjectDefinition, EachTableFieldIsReadFromItsOwnPlace)
{
    // Both loops walk this one object, so comparing addresses is enough to tell whether two
    // entries are the same field.
    const auto fields = GameObjectDefinition::GetFields();
    for (const Field& field : fields) {
        const FieldSample sample = SampleFor(field);
        // Skipped fields get no sample of their own, but the inner loop still checks that they
        // keep their defaults when another field is read.
        if (!sample.text)
            continue;
        // A field with an attribute gets an empty element carrying the sample, and one without
        // gets the sample as element text. A float read from text, for example, is given 2.5
        // between its tags.
        const std::string xml = field.attribute
                                    ? "<GameObject><" + std::string(field.element) + " " + field.attribute +
                                          "=\"" + sample.text + "\"/></GameObject>"
                                    : "<GameObject><" + std::string(field.element) + ">" + sample.text +
                                          "</" + field.element + "></GameObject>";
        const GameObjectDefinition record = ParseRow(xml.c_str());
        for (const Field& other : fields) {
            const Field::Value expected = &other == &field ? sample.value : other.defaultValue;
            EXPECT_TRUE(SameValue(ValueOf(record, other), expected))
                << Place(field) << " read into " << Place(other);
        }
    }
}

TEST(GameObjectDefinition, WordsAndFlagWords)
{
    // The default collisionType is 32, and a given element replaces it: door|ladder yields 12, or
    // 4 + 8, without the 32, and an unknown word yields 0. SpecialType is case-sensitive, so
    // "cover" leaves 0 where "Cover" gives 1.
    const struct
    {
        const char* xml;
        uint32_t collisionType;
        int32_t specialType;
    } cases[] = {
        {"<GameObject><CollisionType>door|ladder</CollisionType></GameObject>", 12, 0},
        {"<GameObject><CollisionType>cover</CollisionType></GameObject>", 192, 0},
        {"<GameObject><CollisionType>unknown</CollisionType></GameObject>", 0, 0},
        {"<GameObject><SpecialType>Cover</SpecialType></GameObject>", 32, 1},
        {"<GameObject><SpecialType>cover</SpecialType></GameObject>", 32, 0},
        {"<GameObject><SpecialType>Turret</SpecialType></GameObject>", 32, 10},
    };
    for (const auto& c : cases) {
        const GameObjectDefinition record = ParseRow(c.xml);
        EXPECT_EQ(record.collisionType, c.collisionType) << c.xml;
        EXPECT_EQ(record.specialType, c.specialType) << c.xml;
    }
}

// The interaction type and function are read whenever "Interactable" exists, so one without them clears
// what a template gave.
TEST(GameObjectDefinition, InteractionTypeAndFunctionFollowTheInteractableElement)
{
    const GameObjects table = Load(R"(
<GameObject><Name>console</Name><Interactable Type="use|talk" Function="console_map"/></GameObject>
<GameObject><Name>keeps</Name><Template>console</Template><Faction>crew</Faction></GameObject>
<GameObject><Name>clears</Name><Template>console</Template><Interactable Priority="2"/></GameObject>
)");
    EXPECT_EQ(table["console"].interactionType, 3u);
    EXPECT_EQ(table["console"].objectFunction, 6);
    EXPECT_EQ(table["keeps"].interactionType, 3u);
    EXPECT_EQ(table["keeps"].objectFunction, 6);
    EXPECT_EQ(table["clears"].interactionType, 0u);
    EXPECT_EQ(table["clears"].objectFunction, 0);
    // The new priority shows that the element was read, so the zeros above come from the absent
    // Type and Function.
    EXPECT_EQ(table["clears"].interactPriority, 2);
}

TEST(GameObjectDefinition, HitPointsAreOneValueOrAList)
{
    // A semicolon decides the form. Without one the number goes to hitPoints and the list stays
    // empty; with one the numbers go to the list and hitPoints keeps its default 1. Empty pieces
    // are dropped, so "3;4;5;" has three entries and ";8" has one.
    const struct
    {
        const char* text;
        int32_t single;
        std::vector<int32_t> list;
    } cases[] = {
        {"7", 7, {}},   {"3;4;5", 1, {3, 4, 5}}, {"3;4;5;", 1, {3, 4, 5}},
        {";8", 1, {8}}, {"-2;+6", 1, {-2, 6}},
    };
    for (const auto& c : cases) {
        const std::string xml = std::string("<GameObject><HitPoints>") + c.text + "</HitPoints></GameObject>";
        const GameObjectDefinition record = ParseRow(xml.c_str());
        EXPECT_EQ(record.hitPoints, c.single) << c.text;
        EXPECT_EQ(record.hitPointsList, c.list) << c.text;
    }
    // Pieces are converted without trimming, so the space in "3; 4" is as fatal as a letter or a
    // fraction.
    for (const char* text : {"3; 4", "3;x", "3;4.5"}) {
        const std::string xml = std::string("<GameObject><HitPoints>") + text + "</HitPoints></GameObject>";
        EXPECT_THROW(ParseRow(xml.c_str()), boost::bad_lexical_cast) << text;
    }
}

TEST(GameObjectDefinition, HitPointsOfATemplateRowAreReplacedNotAppended)
{
    const GameObjects table = Load(R"(
<GameObject Abstract="true"><Name>base</Name><HitPoints>3;4</HitPoints></GameObject>
<GameObject><Name>list</Name><Template>base</Template><HitPoints>9;10;11</HitPoints></GameObject>
<GameObject><Name>single</Name><Template>base</Template><HitPoints>6</HitPoints></GameObject>
<GameObject><Name>inherited</Name><Template>base</Template></GameObject>
)");
    EXPECT_EQ(table["list"].hitPointsList, (std::vector<int32_t>{9, 10, 11}));
    // A single value must also clear the inherited 3;4, or the record would carry both forms at
    // once.
    EXPECT_EQ(table["single"].hitPointsList, std::vector<int32_t>{});
    EXPECT_EQ(table["single"].hitPoints, 6);
    EXPECT_EQ(table["inherited"].hitPointsList, (std::vector<int32_t>{3, 4}));
}

// Keeps the stored order, so comparing the result with a literal list also checks the sorting.
std::vector<float> HealthsOf(const GameObjectDefinition& record)
{
    std::vector<float> healths;
    for (const auto& trigger : record.hitpointTriggers)
        healths.push_back(trigger.health);
    return healths;
}

TEST(GameObjectDefinition, HitpointTriggersAreOrderedHighestFirstAndInherit)
{
    // Sorting covers inherited and own triggers together: "adds" inherits 0.6, gives 0.9 and ends
    // as 0.9, 0.6. Inherit="false" drops the inherited trigger first, leaving 0.9 alone.
    const GameObjects table = Load(R"(
<GameObject><Name>three</Name><HitpointTriggers>
  <Trigger Health="0.25"/><Trigger Health="0.75"><TriggerAlarm/><PlaySound Name="alarm"/></Trigger>
  <Trigger Health="0.5"/>
</HitpointTriggers></GameObject>
<GameObject Abstract="true"><Name>base</Name><HitpointTriggers><Trigger Health="0.6"/></HitpointTriggers></GameObject>
<GameObject><Name>adds</Name><Template>base</Template>
  <HitpointTriggers><Trigger Health="0.9"/></HitpointTriggers></GameObject>
<GameObject><Name>replaces</Name><Template>base</Template>
  <HitpointTriggers Inherit="false"><Trigger Health="0.9"/></HitpointTriggers></GameObject>
)");
    EXPECT_EQ(HealthsOf(table["three"]), (std::vector<float>{0.75f, 0.5f, 0.25f}));
    // The 0.75 trigger comes second in the XML but first after sorting, so index 0 also shows that
    // events move with their trigger. Within a trigger they keep document order.
    const auto& events = table["three"].hitpointTriggers[0].events;
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].type, kEventTriggerAlarm);
    EXPECT_EQ(events[1].type, kEventPlaySound);
    EXPECT_EQ(HealthsOf(table["adds"]), (std::vector<float>{0.9f, 0.6f}));
    EXPECT_EQ(HealthsOf(table["replaces"]), std::vector<float>{0.9f});
}

// Triggers of equal health keep the order the file gives them, inherited ones first.
TEST(GameObjectDefinition, HitpointTriggersOfEqualHealthKeepDocumentOrder)
{
    const GameObjects table = Load(R"(
<GameObject Abstract="true"><Name>base</Name><HitpointTriggers>
  <Trigger Health="0.5"><PlaySound Name="a"/></Trigger></HitpointTriggers></GameObject>
<GameObject><Name>ties</Name><Template>base</Template><HitpointTriggers>
  <Trigger Health="0.5"><PlaySound Name="b"/></Trigger><Trigger Health="0.8"><PlaySound Name="top"/></Trigger>
  <Trigger Health="0.5"><PlaySound Name="c"/></Trigger><Trigger Health="0.5"><PlaySound Name="d"/></Trigger>
</HitpointTriggers></GameObject>
)");
    // Each trigger has one sound whose name marks where it came from. Before sorting the sequence
    // is a, b, top, c, d; top has 0.8 and moves to the front, while the four at 0.5 must not
    // change places, which an unstable sort would not guarantee.
    std::string order;
    for (const auto& trigger : table["ties"].hitpointTriggers)
        order += std::string(trigger.events.at(0).name1.c_str()) + " ";
    EXPECT_EQ(order, "top a b c d ");
}

TEST(GameObjectDefinition, TriggerListFailures)
{
    // The row is nested under its table element here because the expected message spells out the
    // whole path from the root. Parse is therefore given the grandchild of the document.
    const auto document = test::ParseXml(
        "<GameObjectDefinitions><GameObject><HitpointTriggers><Trigger/></HitpointTriggers></GameObject>"
        "</GameObjectDefinitions>");
    GameObjectDefinition record;
    EXPECT_EQ(test::ErrorOf([&] { record.Parse(document.first_child().first_child()); }),
              "Missing attribute: /GameObjectDefinitions/GameObject/HitpointTriggers/Trigger/@Health");
    // In an event list the element name is the event type, so an unrecognised element is an error
    // and is not skipped.
    EXPECT_THAT(test::ErrorOf([] {
                    ParseRow("<GameObject><OnDeathTriggers><Explode/></OnDeathTriggers></GameObject>");
                }),
                testing::HasSubstr("Unknown event type: Explode"));
}

TEST(GameObjectDefinition, AttachmentsAndChildObjectsAlwaysAppend)
{
    const GameObjects table = Load(R"(
<GameObject Abstract="true"><Name>base</Name>
  <Attachment Name="a" Bone="Top">Props/a</Attachment><Attachment Name="b"/>
  <ChildObject Definition="turret" Bone="Mount" SpawnAtStart="true"/></GameObject>
<GameObject><Name>more</Name><Template>base</Template>
  <Attachment Name="c" DrawBehindPart="Body" Depth="0.5">Props/c</Attachment></GameObject>
)");
    // The two inherited attachments come first and the row's own is added as the third, so index 2
    // is "c". The child row gives no ChildObject and still has the template's turret.
    const auto& attachments = table["more"].attachments;
    ASSERT_EQ(attachments.size(), 3u);
    EXPECT_EQ(attachments[0].bone, const_string_ref("Top"));
    EXPECT_EQ(attachments[0].character, const_string_ref("Props/a"));
    EXPECT_EQ(attachments[2].name, const_string_ref("c"));
    EXPECT_EQ(attachments[2].drawBehindPart, const_string_ref("Body"));
    EXPECT_FLOAT_EQ(attachments[2].depth, 0.5f);
    for (const auto& attachment : attachments)
        EXPECT_EQ(attachment.kind, 2);
    ASSERT_EQ(table["more"].childObjects.size(), 1u);
    EXPECT_EQ(table["more"].childObjects[0].definition, const_string_ref("turret"));
    EXPECT_TRUE(table["more"].childObjects[0].spawnAtStart);
}

TEST(GameObjectDefinition, EventListsAreReplacedByAPresentElement)
{
    // Presence alone decides: an empty OnDeathTriggers clears the two inherited events, while
    // OnAlertTriggers, which that row does not mention, keeps its one. Unlike hitpoint triggers,
    // these lists do not add to the template's.
    const GameObjects table = Load(R"(
<GameObject Abstract="true"><Name>base</Name><OnDeathTriggers><TriggerAlarm/><StopAlarm/></OnDeathTriggers>
  <OnAlertTriggers><TriggerAlarm/></OnAlertTriggers></GameObject>
<GameObject><Name>keeps</Name><Template>base</Template></GameObject>
<GameObject><Name>empties</Name><Template>base</Template><OnDeathTriggers/></GameObject>
<GameObject><Name>replaces</Name><Template>base</Template><OnAlertTriggers><!-- a note --><EndGame/></OnAlertTriggers></GameObject>
)");
    EXPECT_EQ(table["keeps"].onDeathTriggers.size(), 2u);
    EXPECT_TRUE(table["empties"].onDeathTriggers.empty());
    EXPECT_EQ(table["empties"].onAlertTriggers.size(), 1u);
    // The XML comment inside the element must not count as an event, so only EndGame remains.
    ASSERT_EQ(table["replaces"].onAlertTriggers.size(), 1u);
    EXPECT_EQ(table["replaces"].onAlertTriggers[0].type, kEventEndGame);
}

TEST(GameObjectDefinition, ImmunitiesAndDebrisReplacementsInherit)
{
    const GameObjects table = Load(R"(
<GameObject Abstract="true"><Name>base</Name><ImmuneTo><Modifier>burning</Modifier></ImmuneTo>
  <DebrisReplacements><DebrisReplacement BodyPart="Head">head_debris</DebrisReplacement></DebrisReplacements>
</GameObject>
<GameObject><Name>adds</Name><Template>base</Template>
  <ImmuneTo><Modifier>stunned</Modifier><Modifier>burning</Modifier></ImmuneTo>
  <DebrisReplacements><DebrisReplacement BodyPart="Head">first</DebrisReplacement>
    <DebrisReplacement BodyPart="Head">second</DebrisReplacement><DebrisReplacement>skipped</DebrisReplacement>
  </DebrisReplacements></GameObject>
<GameObject><Name>replaces</Name><Template>base</Template>
  <ImmuneTo Inherit="false"><Modifier>frozen</Modifier></ImmuneTo>
  <DebrisReplacements Inherit="false"/></GameObject>
)");
    // Immunities form a set, so giving burning again next to the inherited one changes nothing.
    EXPECT_EQ(table["adds"].immuneTo, (std::unordered_set<std::string>{"burning", "stunned"}));
    // Debris replacements are keyed by body part and the last entry wins: Head goes from
    // head_debris to first to second. The entry without a BodyPart is dropped without an error,
    // which is why the size is 1.
    ASSERT_EQ(table["adds"].debrisReplacements.size(), 1u);
    EXPECT_EQ(table["adds"].debrisReplacements.at(const_string_ref("Head")), const_string_ref("second"));
    EXPECT_EQ(table["replaces"].immuneTo, std::unordered_set<std::string>{"frozen"});
    // Inherit="false" on an element without children is the way to empty an inherited map.
    EXPECT_TRUE(table["replaces"].debrisReplacements.empty());
}

TEST(GameObjectDefinition, VisualsAndConstantSoundFollowTheTemplate)
{
    const GameObjects table = Load(R"(
<GameObject Abstract="true"><Name>base</Name>
  <Visuals><RigidCharacter Scale="2" Depth="0.3">Props/base</RigidCharacter></Visuals>
  <ConstantSound Volume="0.5">hum</ConstantSound></GameObject>
<GameObject><Name>child</Name><Template>base</Template><Visuals><RigidCharacter>Props/child</RigidCharacter></Visuals>
</GameObject>
)");
    const GameObjectDefinition& child = table["child"];
    // Visuals merge value by value: the child names a new character but gives no Scale or Depth,
    // so those stay from the template. The single Scale number 2 applies to both axes.
    EXPECT_EQ(child.visuals.RigidCharacter, const_string_ref("Props/child"));
    EXPECT_EQ(child.visuals.Scale, fpVector2(2.0f, 2.0f));
    EXPECT_FLOAT_EQ(child.visuals.Depth, 0.3f);
    EXPECT_EQ(child.constantSound.sound, const_string_ref("hum"));
    EXPECT_FLOAT_EQ(child.constantSound.volume, 0.5f);
}

} // namespace
} // namespace vek
