/*
 * Checks quest progress: how states are built from definition tables, how quests unlock and
 * complete, how encounters are replaced, and what the saved bytes look like. Tables parses small
 * XML rows and makes states from them, so expected values can be traced back to the rows at the
 * top. Saving is tested in two ways: a state is written and read back, and records are put
 * together by hand with QuestBytes and StateBytes to reach old versions and broken input. Loads go
 * through test::LoadError, which gives the error text, or "(no error)" on success.
 */
#include "game/session/campaign/QuestState.h"

#include "../../../support/ArchiveBytes.h"
#include "../../definitions/RowTable.h"
#include "engine/foundation/settings/CheckReleaseError.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace vek {
namespace {

// A ← B ← C (C unlocked by B, B by A); "free" is bound to no encounter.
const char kQuests[] = R"(
<Quest><Name>a</Name><Encounter>raid</Encounter><Objective>find</Objective></Quest>
<Quest><Name>b</Name><UnlockedBy>a</UnlockedBy><Encounter>bar</Encounter></Quest>
<Quest><Name>c</Name><UnlockedBy>b</UnlockedBy><Encounter>raid</Encounter></Quest>
<Quest><Name>free</Name></Quest>
)";
// Quest "a" refers to "find", so a fresh state already holds it. No quest refers to "kill" here,
// which leaves it free for tests that add an objective by hand.
const char kObjectives[] = R"(
<Objective><Name>find</Name><Count>3</Count><Hidden>true</Hidden></Objective>
<Objective><Name>kill</Name><Count>5</Count></Objective>
)";
// raid → bar once a is done; a cycle of three once "free" is done.
const char kEncounters[] = R"(
<Encounter><Name>raid</Name><QuestReplacement Encounter="bar">a</QuestReplacement></Encounter>
<Encounter><Name>bar</Name></Encounter>
<Encounter><Name>e0</Name><QuestReplacement Encounter="e1">free</QuestReplacement></Encounter>
<Encounter><Name>e1</Name><QuestReplacement Encounter="e2">free</QuestReplacement></Encounter>
<Encounter><Name>e2</Name><QuestReplacement Encounter="e0">free</QuestReplacement></Encounter>
<Encounter><Name>f0</Name><QuestReplacement Encounter="f1">free</QuestReplacement></Encounter>
<Encounter><Name>f1</Name><QuestReplacement Encounter="f0">free</QuestReplacement></Encounter>
)";

// Holds the parsed tables that the states are made from. Tests declare it before their states, so
// it is destroyed after them.
struct Tables
{
    // Inside the initialiser's brackets "quests" is the parameter, which hides the member of the
    // same name. A test can swap the quest rows this way while the objectives and encounters stay
    // the same.
    explicit Tables(const char* quests = kQuests) : quests("QuestDefinitions", "Quest", quests) {}

    // Returns a new state on each call, so a test can fill one and load its bytes into another
    // that started fresh.
    QuestState Make() const { return QuestState(quests.Table(), objectives.Table(), encounters.Table()); }

    test::RowTable<QuestDefinition> quests;
    test::RowTable<MissionObjectiveDefinition> objectives{"Objectives", "Objective", kObjectives};
    test::RowTable<EncounterDefinition> encounters{"EncounterDefinitions", "Encounter", kEncounters};
};

// Keeps the order of the list, so comparing the result with a vector checks the order of the
// quests as well as which ones were found.
std::vector<std::string> Names(const QuestState::StateList& states)
{
    std::vector<std::string> names;
    for (const auto& state : states)
        names.push_back(state->Name.str());
    return names;
}

// Gives the archive form of a state, which lets two states be compared in full without an equality
// operator.
test::Bytes Saved(const QuestState& quests)
{
    return test::WrittenBytes([&](OutputArchive& out) { quests.Save(out); });
}

TEST(QuestState, StartsWithOneFreshStatePerQuest)
{
    const Tables tables;
    const QuestState quests = tables.Make();
    EXPECT_EQ(quests.States.size(), 4u);
    const auto a = quests.Find("a");
    ASSERT_NE(a, nullptr);
    EXPECT_FALSE(a->Completed);
    ASSERT_EQ(a->Objectives.size(), 1u);
    const ObjectiveState& find = a->Objectives[0];
    EXPECT_EQ(find.Name, const_string_ref("find"));
    EXPECT_EQ(find.Id, 1u);
    EXPECT_EQ(find.Target, 3);
    EXPECT_TRUE(find.Hidden);
    EXPECT_EQ(find.Group, 0);
    // Both coordinates start out infinite; isinf accepts either sign.
    EXPECT_TRUE(std::isinf(find.LastPosition.x) && std::isinf(find.LastPosition.y));
    EXPECT_TRUE(quests.Find("b")->Objectives.empty());
    // The counter holds the last id given out, not the next one. Building the states made one
    // objective, "find" with id 1, so the counter stands at 1.
    EXPECT_EQ(quests.NextObjectiveId, 1u);
    EXPECT_EQ(quests.Find("nothing"), nullptr);
}

TEST(QuestState, AnEmptyQuestTableIsRefused)
{
    const Tables tables("");
    // Caught by hand because the message is checked too. FAIL covers the case where nothing is
    // thrown, and an exception of another type leaves the test and is reported by the framework.
    try {
        tables.Make();
        FAIL() << "no throw";
    } catch (const CheckReleaseError& error) {
        EXPECT_STREQ(error.what(), "No quest definitions.");
    }
}

TEST(QuestState, ObjectiveIdsSkipZeroAndUnknownObjectivesAreNotMade)
{
    const Tables tables;
    QuestState quests = tables.Make();
    // Pairs of the counter before the call and the id expected from it. After 41 comes 42; after
    // 0xffffffff the 32-bit sum wraps to 0, which is skipped, so the id is 1.
    const std::pair<uint32_t, uint32_t> cases[] = {
        {0, 1}, {41, 42}, {0xfffffffeu, 0xffffffffu}, {0xffffffffu, 1}};
    for (const auto& [last, next] : cases) {
        std::vector<ObjectiveState> list;
        quests.NextObjectiveId = last;
        ObjectiveState* made = quests.CreateObjectiveState(list, "kill", 2);
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->Id, next) << last;
        EXPECT_EQ(made->Group, 2);
        EXPECT_EQ(quests.NextObjectiveId, next);
    }
    std::vector<ObjectiveState> list;
    // An unknown name must fail before anything changes: the list stays empty and the counter
    // stays at 7, so no id is used up.
    quests.NextObjectiveId = 7;
    EXPECT_EQ(quests.CreateObjectiveState(list, "unknown", 0), nullptr);
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(quests.NextObjectiveId, 7u);
}

TEST(QuestState, AvailabilityFollowsTheUnlockingQuest)
{
    const Tables tables;
    struct Case
    {
        std::vector<const char*> completed;
        const char* quest;
        bool available;
    };
    // A quest is available when it is not completed itself and its direct unlocker is. That is why
    // "c" is available with just "b" done, although "a" is not, and why "a" stops being available
    // once completed.
    const Case cases[] = {
        {{}, "a", true},          {{"a"}, "a", false}, {{}, "b", false}, {{"a"}, "b", true},
        {{"a", "b"}, "b", false}, {{"b"}, "c", true},  {{}, "c", false}, {{}, "unknown", false},
    };
    for (const Case& c : cases) {
        // A new state for each case keeps the completions of one case out of the next.
        QuestState quests = tables.Make();
        for (const char* name : c.completed)
            quests.Find(name)->Completed = true;
        EXPECT_EQ(quests.IsAvailableByName(c.quest), c.available) << c.quest;
    }
    QuestState quests = tables.Make();
    quests.Find("a")->Completed = true;
    // With "a" done, "a" itself drops out, "b" is unlocked, "c" still waits for "b", and "free"
    // has no unlocker to wait for. The names come in the order of the table rows.
    EXPECT_EQ(Names(quests.GetAvailableQuests()), (std::vector<std::string>{"b", "free"}));
}

TEST(QuestState, CompletingStopsAtTheFirstCompletedPrerequisite)
{
    const Tables tables;
    QuestState quests = tables.Make();
    // "b" is marked directly, without its prerequisite. Completing "c" then walks back to "b",
    // finds it done and stops, so "a" stays open.
    quests.Find("b")->Completed = true;
    quests.CompleteWithPrerequisites("c");
    EXPECT_TRUE(quests.IsCompleted("c"));
    EXPECT_FALSE(quests.IsCompleted("a"));

    QuestState fresh = tables.Make();
    // With nothing completed beforehand the walk runs the whole chain from "c" through "b" to "a".
    fresh.CompleteWithPrerequisites("c");
    EXPECT_TRUE(fresh.IsCompleted("a") && fresh.IsCompleted("b") && fresh.IsCompleted("c"));
    // An unknown name is accepted and completes nothing. "free" is the one quest still open at
    // this point, so it is the one that could show a stray completion.
    fresh.CompleteWithPrerequisites("unknown");
    EXPECT_FALSE(fresh.IsCompleted("free"));
}

TEST(QuestState, FindQuestsByEncounter)
{
    const Tables tables;
    struct Case
    {
        // A quest matches when its encounter is either of the two names. availableOnly then drops
        // quests that are completed or still locked, and includeUnbound adds quests without an
        // encounter, such as "free".
        const char* a;
        const char* b;
        bool availableOnly;
        bool includeUnbound;
        std::vector<std::string> found;
    };
    const Case cases[] = {
        {"", "", false, true, {}},        {"raid", "", false, false, {"a", "c"}},
        {"", "bar", false, false, {"b"}}, {"raid", "bar", false, true, {"a", "b", "c", "free"}},
        {"raid", "", true, false, {"a"}}, {"nowhere", "", true, true, {"free"}},
    };
    // Nothing is completed in this state, so "a" and "free" are the available quests. That is why
    // "raid" finds "a" and "c" in general but just "a" with availableOnly.
    QuestState quests = tables.Make();
    for (const Case& c : cases)
        EXPECT_EQ(Names(quests.FindQuests(c.a, c.b, c.availableOnly, c.includeUnbound)), c.found)
            << c.a << '/' << c.b << ' ' << c.availableOnly << c.includeUnbound;
}

TEST(QuestState, EncountersFollowCompletedReplacementsUpToTen)
{
    const Tables tables;
    struct Case
    {
        std::vector<const char*> completed;
        const char* encounter;
        const char* result;
        // Tells whether the final name differs from the one asked for, not whether a replacement
        // was followed: the walk from "f0" takes ten steps and still gives false, because it ends
        // on "f0".
        bool changed;
    };
    const Case cases[] = {
        {{}, "raid", "raid", false},
        {{"a"}, "raid", "bar", true},
        {{"a"}, "unknown", "unknown", false},
        {{"a"}, "", "", false},
        // Ten steps round a cycle of three end one further on, round a cycle of two back at the start.
        {{"free"}, "e0", "e1", true},
        {{"free"}, "f0", "f0", false},
    };
    for (const Case& c : cases) {
        QuestState quests = tables.Make();
        for (const char* name : c.completed)
            quests.Find(name)->Completed = true;
        // Filled beforehand to show that the result is written even when the function returns
        // false; "raid" without completions must come back as "raid", not "stale".
        std::string result = "stale";
        EXPECT_EQ(quests.ResolveEncounter(c.encounter, result), c.changed) << c.encounter;
        EXPECT_EQ(result, c.result) << c.encounter;
    }
}

TEST(QuestState, RoundTripKeepsEveryField)
{
    const Tables tables;
    QuestState quests = tables.Make();
    quests.CompleteWithPrerequisites("b");
    quests.Find("b")->Presentation = 2;
    ObjectiveState& find = quests.Find("a")->Objectives[0];
    find.State = ObjectiveState::kDonePresented;
    find.Progress = 3;
    // Deliberately not in ascending order, so a load that sorted the ids would be noticed.
    find.EntityIds = {9, 4};
    find.LastPosition = {1.5f, -2.0f};
    // "find" took id 1 when the state was made, so this objective gets id 2. The loaded counter is
    // expected to be 2 for that reason.
    quests.CreateObjectiveState(quests.Find("c")->Objectives, "kill", 4);

    QuestState loaded = tables.Make();
    EXPECT_EQ(test::LoadError(Saved(quests), loaded), "(no error)");
    // Comparing bytes covers fields not checked one by one below, such as Progress. The checks
    // that follow are still needed, because a field left out of both saving and loading would give
    // equal bytes.
    EXPECT_EQ(Saved(loaded), Saved(quests));
    EXPECT_EQ(loaded.NextObjectiveId, 2u);
    EXPECT_EQ(loaded.Find("b")->Presentation, 2);
    EXPECT_TRUE(loaded.IsCompleted("a"));
    const ObjectiveState& read = loaded.Find("a")->Objectives.at(0);
    EXPECT_EQ(read.State, ObjectiveState::kDonePresented);
    EXPECT_EQ(read.EntityIds, (std::vector<uint32_t>{9, 4}));
    EXPECT_EQ(read.LastPosition.y, -2.0f);
    EXPECT_EQ(loaded.Find("c")->Objectives.at(0).Group, 4);
}

// A quest record by hand, with one objective record when `objective` is set.
struct QuestBytes
{
    uint32_t version = 1;
    std::string name = "a";
    uint8_t completed = 1;
    // Wider than the single byte of version 1, so that a version 0 record can carry a value such
    // as 0x100.
    uint32_t presentation = 2;
    bool objective = false;
    uint32_t objectiveVersion = 0;
    std::string objectiveName = "find";
    uint32_t objectiveState = 3;
    uint8_t hidden = 0;

    void Write(OutputArchive& out) const
    {
        // The order of these writes is the record format; moving one shifts everything the reader
        // takes after it. The version comes first because it decides the width of the
        // presentation.
        out.WriteVarint(version);
        out.WriteString(name);
        out.WriteByte(completed);
        if (version == 0)
            out.WriteRaw(presentation);
        else
            out.WriteByte(uint8_t(presentation));
        // The number of objectives. With 0 the record ends here, and the objective fields of this
        // struct are not used.
        out.WriteVarint(objective ? 1 : 0);
        if (!objective)
            return;
        out.WriteVarint(objectiveVersion);
        out.WriteString(objectiveName);
        // The id of the objective. It is far from the ids a fresh state gives out, so a test can
        // tell that it came from the record.
        out.WriteRaw(uint32_t(77));
        out.WriteRaw(objectiveState);
        // The int32_t type of the loop variable fixes the width at four bytes for each value.
        for (int32_t value : {0, 1, 3})
            out.WriteRaw(value);
        out.WriteVarint(0);
        out.WriteByte(hidden);
        out.WriteRaw(0.0f);
        out.WriteRaw(0.0f);
    }
};

// The whole state record: one inline entry "a" holding `quest`, unless `entries` writes its own.
test::Bytes StateBytes(const QuestBytes& quest, const std::function<void(OutputArchive&)>& entries = {})
{
    return test::WrittenBytes([&](OutputArchive& out) {
        // The version of the state record as a whole, separate from the versions of the quest and
        // objective records inside it.
        out.WriteVarint(0);
        if (entries) {
            entries(out);
        } else {
            out.WriteVarint(1);
            out.WriteString("a");
            // The kind of pointer: 0 is empty, 1 is an object written in place, 2 is a shared
            // object with a new id followed by its record, and 3 refers by id to an object read
            // earlier. Other kinds are refused.
            out.WriteByte(1);
            quest.Write(out);
        }
        // The objective id counter closes the record, as four raw bytes.
        out.WriteRaw(uint32_t(500));
    });
}

TEST(QuestState, PresentationTakesFourBytesInVersionZeroAndOneAfter)
{
    const Tables tables;
    for (const uint32_t version : {0u, 1u}) {
        QuestBytes quest;
        quest.version = version;
        quest.objective = true;
        QuestState quests = tables.Make();
        EXPECT_EQ(test::LoadError(StateBytes(quest), quests), "(no error)") << version;
        EXPECT_EQ(quests.Find("a")->Presentation, 2) << version;
        // The id and the counter lie behind the presentation in the stream. If its width were read
        // wrongly, 77 and 500 would be read from shifted bytes.
        EXPECT_EQ(quests.Find("a")->Objectives.at(0).Id, 77u) << version;
        EXPECT_EQ(quests.NextObjectiveId, 500u) << version;
    }
}

TEST(QuestState, QuestsMissingFromASaveGetFreshStates)
{
    const Tables tables;
    QuestState quests = tables.Make();
    const test::Bytes onlyA = StateBytes(QuestBytes{});
    EXPECT_EQ(test::LoadError(onlyA, quests), "(no error)");
    EXPECT_EQ(quests.States.size(), 4u);
    // The saved record wins over the table: "a" was saved without objectives, so it does not get
    // "find" back, although its definition lists it.
    EXPECT_TRUE(quests.Find("a")->Objectives.empty());
    EXPECT_FALSE(quests.IsCompleted("b"));

    // A quest with an objective, added after the save, gets its objective with the next id.
    const Tables later(
        R"(<Quest><Name>a</Name></Quest><Quest><Name>new</Name><Objective>kill</Objective></Quest>)");
    QuestState grown = later.Make();
    EXPECT_EQ(test::LoadError(onlyA, grown), "(no error)");
    ASSERT_EQ(grown.Find("new")->Objectives.size(), 1u);
    // The counter from the save, 500, must be in place before the new quest's state is made, so
    // the new objective gets 501 and cannot take an id the save had already given out.
    EXPECT_EQ(grown.Find("new")->Objectives[0].Id, 501u);

    // An entry saved as an empty pointer is made afresh too.
    QuestState filled = tables.Make();
    EXPECT_EQ(test::LoadError(StateBytes({},
                                         [](OutputArchive& out) {
                                             out.WriteVarint(1);
                                             out.WriteString("b");
                                             out.WriteByte(0);
                                         }),
                              filled),
              "(no error)");
    ASSERT_NE(filled.Find("b"), nullptr);
    EXPECT_EQ(filled.Find("b")->Name, const_string_ref("b"));
}

TEST(QuestState, AStateHeldByAQueryResultIsSavedAsASharedObject)
{
    const Tables tables;
    QuestState quests = tables.Make();
    // The result is kept in scope until Saved has run, because the form under test is that of a
    // state which a query result still holds.
    const QuestState::StateList& held = quests.FindQuests("bar", "", false, false);
    ASSERT_EQ(held.size(), 1u);
    const test::Bytes saved = Saved(quests);
    // Entry "b" gets the first id: its key, kind 2 and id 1.
    const std::string bytes(saved.begin(), saved.end());
    // The literal is split after "\x01" because a hex escape takes in all hex digits that follow,
    // and "\x01b" would be the single byte 0x1b. The bytes are the key's length 1, the letter, the
    // kind and the id.
    EXPECT_NE(bytes.find(std::string("\x01"
                                     "b"
                                     "\x02\x01",
                                     4)),
              std::string::npos);
    QuestState loaded = tables.Make();
    EXPECT_EQ(test::LoadError(saved, loaded), "(no error)");
    EXPECT_EQ(loaded.Find("b")->Name, const_string_ref("b"));

    // Two entries naming one object by id read back as that one object.
    QuestState shared = tables.Make();
    EXPECT_EQ(test::LoadError(StateBytes({},
                                         [](OutputArchive& out) {
                                             out.WriteVarint(2);
                                             out.WriteString("a");
                                             out.WriteByte(2);
                                             out.WriteVarint(1);
                                             QuestBytes{}.Write(out);
                                             out.WriteString("alias");
                                             out.WriteByte(3);
                                             out.WriteVarint(1);
                                         }),
                              shared),
              "(no error)");
    // Compares the pointers, not the contents, so two equal copies would fail.
    EXPECT_EQ(shared.Find("alias"), shared.Find("a"));
}

TEST(QuestState, BadRecordsFailAndKeepTheState)
{
    // Writes one entry for "a" that stops after its id, with no quest record behind it, since the
    // reader has to fail before it gets that far. Captured by value because the returned lambda
    // outlives the parameters.
    const auto entry = [](uint8_t tag, uint64_t id) {
        return [=](OutputArchive& out) {
            out.WriteVarint(1);
            out.WriteString("a");
            out.WriteByte(tag);
            out.WriteVarint(id);
        };
    };
    // Starts from a valid record with one objective and lets the case spoil a single part, so the
    // message shows which check refused it.
    const auto with = [](auto change) {
        QuestBytes quest;
        quest.objective = true;
        change(quest);
        return StateBytes(quest);
    };
    // The first new shared id must be 1, so 0 and 2 are refused, and a reference to id 1 fails
    // when no object has been read yet. The last case announces 2^30 entries with almost no data
    // behind them and must end with the stream, not with a huge list.
    const std::pair<test::Bytes, const char*> cases[] = {
        {test::WrittenBytes([](OutputArchive& out) { out.WriteVarint(1); }), "Invalid version"},
        {with([](QuestBytes& q) { q.version = 2; }), "Invalid version"},
        {with([](QuestBytes& q) { q.objectiveVersion = 1; }), "Invalid version"},
        {with([](QuestBytes& q) { q.completed = 2; }), "Invalid bool value"},
        {with([](QuestBytes& q) { q.hidden = 2; }), "Invalid bool value"},
        {with([](QuestBytes& q) { q.name = "gone"; }), "Invalid quest definition"},
        {with([](QuestBytes& q) { q.presentation = 3; }), "Invalid quest presentation state"},
        {with([](QuestBytes& q) {
             // The low byte of 0x100 is 0, so a reader that cut the value to one byte before
             // checking it would let this pass. The check has to see all four bytes.
             q.version = 0;
             q.presentation = 0x100;
         }),
         "Invalid quest presentation state"},
        {with([](QuestBytes& q) { q.objectiveName = "gone"; }), "Invalid objective definition"},
        {with([](QuestBytes& q) { q.objectiveState = 4; }), "Invalid objective state"},
        {StateBytes({}, entry(4, 1)), "Invalid smart object type"},
        {StateBytes({}, entry(2, 0)), "Null id"},
        {StateBytes({}, entry(2, 2)), "Out of sequence id for smart object"},
        {StateBytes({}, entry(3, 1)), "Id out of range for smart object"},
        {StateBytes({},
                    [](OutputArchive& out) {
                        out.WriteVarint(2);
                        for (int i = 0; i < 2; ++i) {
                            out.WriteString("a");
                            out.WriteByte(0);
                        }
                    }),
         "Duplicate key in map"},
        {StateBytes({}, [](OutputArchive& out) { out.WriteVarint(1u << 30); }), "Unexpected end of stream"},
    };
    const Tables tables;
    for (const auto& [bytes, message] : cases) {
        QuestState quests = tables.Make();
        // Both values differ from those of a fresh state, so a load that reset or partly replaced
        // the state before failing would show.
        quests.Find("a")->Completed = true;
        quests.NextObjectiveId = 9;
        EXPECT_EQ(test::LoadError(bytes, quests), message);
        EXPECT_TRUE(quests.IsCompleted("a")) << message;
        EXPECT_EQ(quests.NextObjectiveId, 9u) << message;
    }
}

TEST(QuestState, NamesAreCheckedOnlyOnceTheRecordIsRead)
{
    QuestBytes quest;
    quest.name = "gone";
    test::Bytes bytes = StateBytes(quest);
    bytes.resize(bytes.size() - 5); // the objective count and the counter
    const Tables tables;
    QuestState quests = tables.Make();
    // The record has two faults, an unknown name and a missing end. Getting the stream error shows
    // that the name is looked up after the rest of the quest record has been read.
    EXPECT_EQ(test::LoadError(bytes, quests), "Unexpected end of stream");
}

} // namespace
} // namespace vek
