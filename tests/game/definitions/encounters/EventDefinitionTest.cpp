/*
 * Checks EventDefinition, a record with one fixed set of fields whose meaning depends on the event
 * type, and the words of PointChoice. XML elements go through Parse, where the element name picks
 * the type and the type picks which attributes fill which fields. Save and Load then carry the
 * record through a binary archive, and the tests pin its byte layout, its error messages and the
 * rule that a failed load changes nothing. One table of cases, kEventCases, feeds both the parsing
 * test and the round trip, so a new event type needs an entry there.
 */
#include "game/definitions/encounters/EventDefinition.h"
#include "engine/foundation/settings/CheckReleaseError.h"
#include "engine/foundation/archive/InputArchive.h"
#include "engine/foundation/archive/OutputArchive.h"
#include "game/definitions/campaign/PointChoice.h"

#include "../../../support/ErrorOf.h"
#include "../../../support/XmlText.h"

#include <gtest/gtest.h>

#include <vector>

namespace vek {
namespace {

using test::ErrorOf;
using test::ParseXml;

// Pairs an element with the record it should parse into. Fields that the type does not use are
// listed as zero, empty or false, which is what a fresh EventDefinition holds.
struct EventCase
{
    const char* xml;
    int32_t type;
    float value;
    int32_t number;
    const char* name1;
    const char* name2;
    const char* name3;
    bool instant;
};

// One element per type, each attribute given, plus the defaults of optional ones.
const EventCase kEventCases[] = {
    {"<SpawnReinforcements Mode='flank' Value='2.5' Tier='3'/>", kEventSpawnReinforcements, 2.5f, 3, "flank",
     "", "", false},
    {"<SpawnReinforcements Value='1'/>", kEventSpawnReinforcements, 1.0f, 1, "", "", "", false},
    {"<TriggerAlarm Instant='true'/>", kEventTriggerAlarm, 0, 0, "", "", "", true},
    {"<StopAlarm/>", kEventStopAlarm, 0, 0, "", "", "", false},
    {"<EndGame/>", kEventEndGame, 0, 0, "", "", "", false},
    {"<StartConversation Name='hail'/>", kEventStartConversation, 0, 0, "hail", "", "", false},
    {"<PlaySound Name='klaxon'/>", kEventPlaySound, 0, 0, "klaxon", "", "", false},
    {"<ShowMessage Title='t' Message='m' Reply='r'/>", kEventShowMessage, 0, 0, "t", "m", "r", false},
    {"<ShowBanner Banner='b' Header='h' Text='x'/>", kEventShowBanner, 0, 0, "b", "h", "x", false},
    {"<RestartEncounter/>", kEventRestartEncounter, 0, 0, "", "", "", false},
    {"<OverrideMusic Name='boss'/>", kEventOverrideMusic, 0, 0, "boss", "", "", false},
    {"<SpawnActor Name='grunt' Position='p1'/>", kEventSpawnActor, 0, 0, "grunt", "p1", "", false},
    {"<SpawnObject Name='crate' Position='p2' Effect='puff' Delay='0.5'/>", kEventSpawnObject, 0.5f, 0,
     "crate", "p2", "puff", false},
    {"<SpawnEffect Name='spark' Position='p3' Delay='1.5'/>", kEventSpawnEffect, 1.5f, 0, "spark", "p3", "",
     false},
    {"<SpawnChildObjects Actor='hive'/>", kEventSpawnChildObjects, 0, 0, "hive", "", "", false},
    {"<RemoveObject Actor='crate' Effect='puff'/>", kEventRemoveObject, 0, 0, "crate", "puff", "", false},
    {"<KillAll/>", kEventKillAll, 0, 0, "", "", "", false},
    {"<Activate Name='gate' Delay='2' Quick='true'/>", kEventActivate, 2.0f, 1, "gate", "", "", false},
    {"<Activate Name='gate'/>", kEventActivate, 0, 0, "gate", "", "", false},
    {"<ActivateTurrets/>", kEventActivateTurrets, 0, 0, "", "", "", false},
    {"<DisableAction Actor='a' Action='shoot'/>", kEventDisableAction, 0, 0, "a", "shoot", "", false},
    {"<EnableAction Actor='a' Action='shoot'/>", kEventEnableAction, 0, 0, "a", "shoot", "", false},
    {"<SetCooldown Actor='a' Action='shoot' Cooldown='4'/>", kEventSetCooldown, 0, 4, "a", "shoot", "",
     false},
    {"<SetCooldown Actor='a' Action='shoot'/>", kEventSetCooldown, 0, 0, "a", "shoot", "", false},
    {"<Teleport Actor='a' Action='blink'/>", kEventTeleport, 0, 0, "a", "blink", "", false},
    {"<CompleteObjective Name='escape'/>", kEventCompleteObjective, 0, 0, "escape", "", "", false},
    {"<SetCustomData Actor='a' Data='mood' Value='angry'/>", kEventSetCustomData, 0, 0, "a", "mood", "angry",
     false},
    {"<SetAlarmLevel Label='red'/>", kEventSetAlarmLevel, 0, 0, "red", "", "", false},
    {"<SetAlarmTimer Timer='6'/>", kEventSetAlarmTimer, 0, 6, "", "", "", false},
    {"<SetAlarmTimer/>", kEventSetAlarmTimer, 0, 1, "", "", "", false},
    {"<ChangeAlarmTimer Change='-2'/>", kEventChangeAlarmTimer, 0, -2, "", "", "", false},
    {"<ChangeAlarmTimer/>", kEventChangeAlarmTimer, 0, 1, "", "", "", false},
    {"<UnlockAll/>", kEventUnlockAll, 0, 0, "", "", "", false},
    {"<AimAtClosest Actor='turret'/>", kEventAimAtClosest, 0, 0, "turret", "", "", false},
    {"<Disable Name='gate' Delay='1' Quick='1'/>", kEventDisable, 1.0f, 1, "gate", "", "", false},
    {"<Wait Time='3.5'/>", kEventWait, 3.5f, 0, "", "", "", false},
    {"<Wait/>", kEventWait, 0, 0, "", "", "", false},
    {"<ResetFoW Instant='1'/>", kEventResetFoW, 0, 0, "", "", "", true},
    {"<DisableObject Name='vent' Quick='false'/>", kEventDisableObject, 0, 0, "vent", "", "", false},
    {"<SpawnInlineEffect Name='smoke' Position='p4' Delay='0.25'/>", kEventSpawnInlineEffect, 0.25f, 0,
     "smoke", "p4", "", false},
};

// Parses into a fresh record, so fields outside the type show their initial values. The document
// ends with this function, so the returned names must not point into its text.
EventDefinition ParseEvent(const char* xml)
{
    const auto document = ParseXml(xml);
    EventDefinition event;
    event.Parse(document.first_child());
    return event;
}

// The bytes are copied out because the archive and its buffer end with this function.
std::vector<uint8_t> Saved(const EventDefinition& event)
{
    OutputArchive out;
    event.Save(out);
    const uint8_t* data = out.Buffer().Data();
    return std::vector<uint8_t>(data, data + out.Size());
}

// Copies the bytes into a buffer that is moved into the archive, so a caller may pass a temporary
// vector, as the round-trip test does.
InputArchive ArchiveOver(const std::vector<uint8_t>& bytes)
{
    ByteBuffer buffer(bytes.size());
    buffer.Append(bytes.data(), bytes.size());
    return InputArchive(std::move(buffer));
}

// Turns the outcome of a load into text for comparison. Just CorruptData is caught; an exception
// of another kind would escape and fail the test that called this.
std::string LoadError(const std::vector<uint8_t>& bytes)
{
    InputArchive in = ArchiveOver(bytes);
    EventDefinition event;
    try {
        event.Load(in);
    } catch (const InputArchive::CorruptData& error) {
        return error.what();
    }
    return "(no error)";
}

// Runs through the case table and marks the types it meets, so the loop at the end can point out a
// type that has no case.
TEST(EventDefinition, EveryTypeReadsItsOwnAttributes)
{
    bool seen[kEventTypeCount] = {};
    for (const EventCase& c : kEventCases) {
        const EventDefinition event = ParseEvent(c.xml);
        seen[c.type] = true;
        EXPECT_EQ(event.type, c.type) << c.xml;
        // Depending on the type, this field holds Value, Time or Delay. SetCustomData also has an
        // attribute called Value, but that is text and goes to name3, leaving this at 0.
        EXPECT_FLOAT_EQ(event.value, c.value) << c.xml;
        // This one holds Tier, Cooldown, Timer or Change, or Quick as 1 or 0. Absent values differ
        // by type: a missing Tier, Timer or Change gives 1, a missing Cooldown gives 0.
        EXPECT_EQ(event.number, c.number) << c.xml;
        EXPECT_EQ(event.name1, const_string_ref(c.name1)) << c.xml;
        EXPECT_EQ(event.name2, const_string_ref(c.name2)) << c.xml;
        EXPECT_EQ(event.name3, const_string_ref(c.name3)) << c.xml;
        EXPECT_EQ(event.instant, c.instant) << c.xml;
        // The type's name must equal the element name, so the mapping is checked in both
        // directions.
        EXPECT_STREQ(EventTypeName(c.type), ParseXml(c.xml).first_child().name());
    }
    // Fails for a type that was added to the enumeration without a case in the table.
    for (int32_t type = 0; type < kEventTypeCount; ++type)
        EXPECT_TRUE(seen[type]) << "no case for type " << type;
    // The count is one past the last type and has no name, so the lookup returns null there.
    EXPECT_EQ(EventTypeName(kEventTypeCount), nullptr);
}

// Parse does not reset the record first. Reusing one object for two events therefore leaves values
// from the first in the fields that the second type does not use.
TEST(EventDefinition, FieldsOutsideTheTypeKeepTheirValueAndOptionalOnesTakeTheTableDefault)
{
    EventDefinition event;
    // StartConversation uses none of value, number and name2, so these three settings must survive
    // the first Parse.
    event.value = 9.0f;
    event.number = 7;
    event.name2 = "kept";
    event.instant = true;
    const auto document = ParseXml("<Row><StartConversation Name='hail'/><SetAlarmTimer/></Row>");

    event.Parse(document.child("Row").child("StartConversation"));
    EXPECT_EQ(event.name1, const_string_ref("hail"));
    EXPECT_EQ(event.name2, const_string_ref("kept"));
    EXPECT_FLOAT_EQ(event.value, 9.0f);
    EXPECT_EQ(event.number, 7);
    // Instant belongs to no particular type. It is read for StartConversation too, and since the
    // attribute is absent the earlier true becomes false.
    EXPECT_FALSE(event.instant);

    event.Parse(document.child("Row").child("SetAlarmTimer"));
    EXPECT_EQ(event.type, kEventSetAlarmTimer);
    // Timer is a field of this type, so its absence writes the default 1 over the 7 that was kept
    // until now.
    EXPECT_EQ(event.number, 1);
    // SetAlarmTimer has no name, so "hail" from the previous event is still there.
    EXPECT_EQ(event.name1, const_string_ref("hail"));
}

TEST(EventDefinition, MissingRequiredAttributesAndUnknownElementsFail)
{
    // A message for a missing attribute gives the path from the document's root, which is why the
    // elements sit inside Triggers. Element names are matched with their letter case, so "wait" is
    // as unknown as "Explode".
    const struct
    {
        const char* xml;
        const char* message;
    } cases[] = {
        {"<Triggers><ShowMessage Title='t' Message='m'/></Triggers>",
         "Missing attribute: /Triggers/ShowMessage/@Reply"},
        {"<Triggers><SpawnReinforcements Mode='x'/></Triggers>",
         "Missing attribute: /Triggers/SpawnReinforcements/@Value"},
        {"<Triggers><SpawnActor Name='grunt'/></Triggers>",
         "Missing attribute: /Triggers/SpawnActor/@Position"},
        {"<Triggers><Explode Name='x'/></Triggers>", "Unknown event type: Explode"},
        {"<Triggers><wait/></Triggers>", "Unknown event type: wait"},
    };
    for (const auto& c : cases) {
        const auto document = ParseXml(c.xml);
        EventDefinition event;
        EXPECT_EQ(ErrorOf([&] { event.Parse(document.first_child().first_child()); }), c.message) << c.xml;
    }
    const auto document = ParseXml("<Explode/>");
    EventDefinition event;
    // The cases above compare just the message text; this pins the exception type as well.
    EXPECT_THROW(event.Parse(document.first_child()), CheckReleaseError);
}

// Loads into a fresh record and compares the whole of it, so a field left out of Save or Load
// shows up in those cases where it differs from its initial value.
TEST(EventDefinition, EveryTypeRoundTripsThroughTheArchive)
{
    for (const EventCase& c : kEventCases) {
        const EventDefinition saved = ParseEvent(c.xml);
        InputArchive in = ArchiveOver(Saved(saved));
        EventDefinition loaded;
        loaded.Load(in);
        EXPECT_EQ(loaded, saved) << c.xml;
    }
}

TEST(EventDefinition, RecordLayoutIsFixed)
{
    const EventDefinition event =
        ParseEvent("<SpawnReinforcements Mode='ab' Value='1' Tier='-2' Instant='t'/>");
    // The bytes in order: version 0, type 0, then the value 1.0f as 0x3f800000 with the lowest
    // byte first, then -2 as fe ff ff ff. The first name follows as its length 2 and its letters,
    // the two empty names are a lone 0 each, and the final 1 is the instant flag. Saved data
    // depends on this order, so a change here breaks reading it.
    const std::vector<uint8_t> expected = {0,    0,    0, 0,   0x80, 0x3f, 0xfe, 0xff,
                                           0xff, 0xff, 2, 'a', 'b',  0,    0,    1};
    EXPECT_EQ(Saved(event), expected);
}

TEST(EventDefinition, DamagedRecordsFailWithTheArchiveMessages)
{
    const std::vector<uint8_t> good = Saved(ParseEvent("<ShowMessage Title='t' Message='m' Reply='r'/>"));
    // A cut inside a name is reported by the interned-string reader.
    for (size_t length = 0; length < good.size(); ++length) {
        // Tries each shorter prefix of a valid record, beginning with no bytes at all. The full
        // length is left out of the loop because it would load.
        const std::string error = LoadError({good.begin(), good.begin() + length});
        EXPECT_TRUE(error == "Unexpected end of stream" || error == "Invalid string value")
            << length << error;
    }

    std::vector<uint8_t> bad = good;
    // Byte 1 is the type, and the count is the first number that is not a type.
    bad[1] = kEventTypeCount;
    EXPECT_EQ(LoadError(bad), "Invalid EventType");
    // The type is judged only once the whole record is in.
    EXPECT_EQ(LoadError({bad.begin(), bad.end() - 1}), "Unexpected end of stream");

    bad = good;
    // Byte 0 is the version. Records are written with 0, and 1 is refused.
    bad[0] = 1;
    EXPECT_EQ(LoadError(bad), "Invalid version");

    bad = good;
    // The last byte is the instant flag; 2 is neither false nor true and is refused rather than
    // read as true.
    bad.back() = 2;
    EXPECT_EQ(LoadError(bad), "Invalid bool value");
}

// The type is judged after the other fields have been read, so Load has to hold those fields apart
// until the checks have passed. Writing them straight into the record would leave it half changed
// here.
TEST(EventDefinition, FailedLoadLeavesTheRecordUnchanged)
{
    const EventDefinition original = ParseEvent("<Wait Time='2'/>");
    // The saved event differs from the original in type, value and instant, so a partial overwrite
    // would be noticed by the comparison at the end.
    std::vector<uint8_t> bytes = Saved(ParseEvent("<KillAll Instant='1'/>"));
    // Replaces the type byte with a number beyond the last type, while the rest of the record
    // stays readable.
    bytes[1] = 200;
    InputArchive in = ArchiveOver(bytes);
    EventDefinition event = original;
    EXPECT_THROW(event.Load(in), InputArchive::CorruptData);
    EXPECT_EQ(event, original);
}

TEST(PointChoice, WordsMapBothWays)
{
    // Words outside the known three give deepest, including "nearest", which is a valid position
    // for a reinforcement tier but not here, and "Random" with its capital letter. An empty text
    // gives farthest instead, so a missing word and a wrong word have different results.
    const struct
    {
        const char* text;
        PointChoice expected;
    } cases[] = {
        {"farthest", kPointFarthest}, {"", kPointFarthest},       {"deepest", kPointDeepest},
        {"random", kPointRandom},     {"nearest", kPointDeepest}, {"Random", kPointDeepest},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ParsePointChoice(c.text), c.expected) << '"' << c.text << '"';
    EXPECT_EQ(PointChoiceToString(kPointFarthest), "farthest");
    EXPECT_EQ(PointChoiceToString(kPointDeepest), "deepest");
    EXPECT_EQ(PointChoiceToString(kPointRandom), "random");
    // Numbers outside the enumeration, above or below, give an empty text instead of an error.
    // Parsing that text again would yield farthest, so such a number does not survive the trip
    // through words.
    EXPECT_EQ(PointChoiceToString(7), "");
    EXPECT_EQ(PointChoiceToString(-1), "");
}

} // namespace
} // namespace vek
