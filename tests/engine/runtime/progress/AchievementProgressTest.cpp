/*
 * Checks how achievement counters are defined, updated, reset and stored. The fixture loads one
 * XML text into a counter table and an achievement table, and each store made by MakeStore works
 * over both and reports changes and unlocks into the fixture's vectors. Global counters survive in
 * the progress file of the user folder, while profile and encounter counters travel in a save
 * section. Both formats are also built by hand here, so that a change to the writer and the reader
 * together does not go unnoticed.
 */
#include "engine/runtime/progress/AchievementProgress.h"

#include "engine/foundation/files/FileHandler.h"
#include "engine/foundation/archive/InputArchive.h"
#include "engine/foundation/archive/OutputArchive.h"
#include "engine/foundation/math/Random.h"
#include "engine/runtime/progress/AchievementCounterDefinition.h"
#include "engine/runtime/progress/AchievementDefinition.h"

#include "../../../support/LogCapture.h"
#include "../../../support/TempFolder.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <climits>
#include <string>
#include <utility>
#include <vector>

namespace vek {
namespace {

// The rows differ in what they leave out. "kills" gives no span or operation, "total" gives only a
// name, and "misspelt" gives words for both that are not recognised. "base" is abstract and serves
// as the template of "extended" and "replaced". "ghost" names a counter that has no row.
constexpr const char* kDefinitions =
    "<AchievementDefinitions>"
    "<Counter><Name>kills</Name><MaxValue>3</MaxValue></Counter>"
    "<Counter><Name>best</Name><Op>max</Op><TrackSpan>global</TrackSpan></Counter>"
    "<Counter><Name>capped_best</Name><Op>max</Op><MaxValue>6</MaxValue></Counter>"
    "<Counter><Name>total</Name></Counter>"
    "<Counter><Name>boardings</Name><TrackSpan>profile</TrackSpan></Counter>"
    "<Counter><Name>rooms</Name><TrackSpan>encounter</TrackSpan></Counter>"
    "<Counter><Name>misspelt</Name><TrackSpan>globl</TrackSpan><Op>sum</Op></Counter>"
    "<Counter><Name>hits</Name><TrackSpan>character</TrackSpan></Counter>"
    "<Counter><Name>shots</Name><TrackSpan>attack</TrackSpan></Counter>"
    "<Achievement><Name>double</Name><Counters><Counter Target='2'>kills</Counter>"
    "<Counter Target='5'>best</Counter></Counters></Achievement>"
    "<Achievement><Name>single</Name><Counters><Counter>total</Counter></Counters></Achievement>"
    "<Achievement><Name>ghost</Name><Hidden>true</Hidden><PsId>7</PsId>"
    "<Counters><Counter>undefined</Counter><Counter>total</Counter></Counters></Achievement>"
    "<Achievement Abstract='true'><Name>base</Name><Counters><Counter Target='4'>kills</Counter></Counters>"
    "</Achievement>"
    "<Achievement><Name>extended</Name><Template>base</Template><Counters><Counter>rooms</Counter>"
    "</Counters></Achievement>"
    "<Achievement><Name>replaced</Name><Template>base</Template><Counters Inherit='false'>"
    "<Counter>rooms</Counter></Counters></Achievement>"
    "</AchievementDefinitions>";

// The definitions of kDefinitions in a fresh bundle, and an empty user folder (root 1).
class AchievementProgressTest : public ::testing::Test
{
protected:
    // The bundle must be written and made the root before LoadFile, which takes a path relative to
    // it. Both tables read the same file, and each picks its rows by its own element name.
    AchievementProgressTest()
        : m_counterTable("AchievementDefinitions", "Counter", "Name", "", 1),
          m_achievementTable("AchievementDefinitions", "Achievement", "Name", "", 1)
    {
        m_temp.Write("Bundle/Definitions/achievements.xml", kDefinitions);
        FileHandler::Init(m_temp / "Bundle", m_temp / "user");
        m_counterTable.LoadFile("Definitions/achievements.xml");
        m_achievementTable.LoadFile("Definitions/achievements.xml");
    }

    // A new store over the tables, as a new run would make it.
    std::unique_ptr<AchievementProgress> MakeStore()
    {
        // Init also reads user/progress.dat if there is one, so a test that wants a reload writes
        // the file first and then calls MakeStore. The listeners are connected after Init, which
        // means that nothing announced during loading is recorded.
        auto store = std::make_unique<AchievementProgress>();
        store->Init(m_counterTable, m_achievementTable);
        m_changes.clear();
        m_unlocks.clear();
        // The lambdas write into the fixture's vectors, and the handles are kept in a member so
        // that the connections last beyond this method. A later MakeStore replaces them.
        m_connections = {
            store->GetCounterChangedEvent().Connect(
                [this](const_string_ref name, int32_t value) { m_changes.emplace_back(name.str(), value); }),
            store->GetUnlockedEvent().Connect(
                [this](const_string_ref name) { m_unlocks.push_back(name.str()); })};
        return store;
    }

    // Gives the raw bytes on disk, still scrambled.
    std::string ReadProgressFile() const { return m_temp.Read("user/progress.dat"); }

    test::TempFolder m_temp;
    DefinitionTable<AchievementCounterDefinition> m_counterTable;
    DefinitionTable<AchievementDefinition> m_achievementTable;
    // Counter name and new value of each change event, in the order they came, since the last
    // clear.
    std::vector<std::pair<std::string, int32_t>> m_changes;
    std::vector<std::string> m_unlocks;
    std::vector<ConnectionHandle> m_connections;
};

TEST_F(AchievementProgressTest, DefinitionsReadScopesOperationsAndCounterLists)
{
    // An omitted maximum reads as INT32_MAX, and an omitted span as global. An unrecognised span
    // is treated differently from an omitted one: "misspelt" becomes a profile counter, and its
    // unknown operation becomes add.
    const struct
    {
        const char* counter;
        int32_t scope;
        int32_t operation;
        int32_t maxValue;
    } counters[] = {
        {"kills", AchievementScope::kGlobal, AchievementCounterDefinition::kAdd, 3},
        {"best", AchievementScope::kGlobal, AchievementCounterDefinition::kMax, INT32_MAX},
        {"boardings", AchievementScope::kProfile, AchievementCounterDefinition::kAdd, INT32_MAX},
        {"rooms", AchievementScope::kEncounter, AchievementCounterDefinition::kAdd, INT32_MAX},
        {"misspelt", AchievementScope::kProfile, AchievementCounterDefinition::kAdd, INT32_MAX},
        {"hits", AchievementScope::kCharacter, AchievementCounterDefinition::kAdd, INT32_MAX},
        {"shots", AchievementScope::kAttack, AchievementCounterDefinition::kAdd, INT32_MAX},
    };
    for (const auto& c : counters) {
        const auto definition = m_counterTable.Find(c.counter);
        ASSERT_NE(definition, nullptr) << c.counter;
        EXPECT_EQ(definition->GetTrackSpan(), c.scope) << c.counter;
        EXPECT_EQ(definition->GetOperation(), c.operation) << c.counter;
        EXPECT_EQ(definition->GetMaxValue(), c.maxValue) << c.counter;
    }

    // A template's counters come before the row's own, so "extended" lists kills 4 and then rooms
    // 1. Inherit='false' drops the template's list. A counter without a Target gets 1.
    const struct
    {
        const char* achievement;
        std::vector<std::pair<std::string, int32_t>> counters;
    } achievements[] = {
        {"double", {{"kills", 2}, {"best", 5}}},
        {"extended", {{"kills", 4}, {"rooms", 1}}},
        {"replaced", {{"rooms", 1}}},
    };
    for (const auto& a : achievements) {
        const auto definition = m_achievementTable.Find(a.achievement);
        ASSERT_NE(definition, nullptr) << a.achievement;
        std::vector<std::pair<std::string, int32_t>> read;
        for (const auto& entry : definition->GetCounters())
            read.emplace_back(entry.counter.str(), entry.target);
        EXPECT_EQ(read, a.counters) << a.achievement;
    }
    const auto ghost = m_achievementTable.Find("ghost");
    EXPECT_TRUE(ghost->IsHidden());
    EXPECT_EQ(ghost->GetPsId(), 7);
    // A row without a PsId reads as -1, which keeps it apart from any real number such as 7.
    EXPECT_EQ(m_achievementTable.Find("single")->GetPsId(), -1);
}

TEST_F(AchievementProgressTest, UpdatesCombineClampAndAnnounceOnlyChanges)
{
    // The clamp follows the operation: "kills" at 3 plus 1 makes 4 and is cut back to 3. That
    // update is still announced, although the value ends where it began, whereas adding 0 or
    // setting the same value is silent. Sums stop at the ends of the int32 range, so INT32_MAX - 5
    // plus 10 gives INT32_MAX.
    const struct
    {
        const char* name;
        const char* counter;
        int32_t start;
        int32_t amount;
        bool set;
        int32_t expected;
        bool announced;
    } cases[] = {
        {"max keeps the larger old value", "best", 5, 3, false, 5, false},
        {"max takes a larger amount", "best", 5, 7, false, 7, true},
        {"max is clamped to its maximum", "capped_best", 5, 9, false, 6, true},
        {"add at its maximum is clamped back", "kills", 3, 1, false, 3, true},
        {"add adds", "total", 4, 3, false, 7, true},
        {"add of 0 changes nothing", "total", 4, 0, false, 4, false},
        {"add saturates instead of wrapping", "total", INT32_MAX - 5, 10, false, INT32_MAX, true},
        {"add saturates below", "total", INT32_MIN + 5, -10, false, INT32_MIN, true},
        {"set replaces", "best", 9, 2, true, 2, true},
        {"set of the same value changes nothing", "kills", 2, 2, true, 2, false},
        {"set is clamped too", "kills", 0, 10, true, 3, true},
        {"an unknown counter is ignored", "nothing", 0, 5, false, 0, false},
    };
    for (const auto& c : cases) {
        auto store = MakeStore();
        // With the third argument true the amount replaces the value, so the start is reached
        // whatever the counter's operation is. The changes it caused are then cleared, and only
        // the second update is compared.
        store->UpdateCounter(c.counter, c.start, true, false);
        m_changes.clear();
        store->UpdateCounter(c.counter, c.amount, c.set, false);
        EXPECT_EQ(store->GetCounterValue(c.counter), c.expected) << c.name;
        using Changes = std::vector<std::pair<std::string, int32_t>>;
        EXPECT_EQ(m_changes, (c.announced ? Changes{{c.counter, c.expected}} : Changes{})) << c.name;
    }
}

TEST_F(AchievementProgressTest, AchievementUnlocksOnceWhenItsLastCounterReachesItsTarget)
{
    // "double" needs kills at 2 and best at 5. Kills alone is not enough, best at 4 is one short,
    // and best at 5 completes it.
    auto store = MakeStore();
    store->UpdateCounter("kills", 2, false, true);
    EXPECT_FALSE(store->IsUnlocked("double"));
    store->UpdateCounter("best", 4, false, true);
    EXPECT_FALSE(store->IsUnlocked("double"));
    store->UpdateCounter("best", 5, false, true);
    EXPECT_TRUE(store->IsUnlocked("double"));
    // Both counters move on past their targets here, which must not announce the achievement a
    // second time.
    store->UpdateCounter("kills", 1, false, true);
    store->UpdateCounter("best", 8, false, true);
    EXPECT_EQ(m_unlocks, std::vector<std::string>{"double"});

    // An undefined counter counts as 0, so "ghost" never completes; Unlock still works on it.
    store->UpdateCounter("total", 1, false, true);
    // "single" has the default target 1, so the first point of total completes it.
    EXPECT_EQ(m_unlocks, (std::vector<std::string>{"double", "single"}));
    EXPECT_FALSE(store->IsUnlocked("ghost"));
    // Unlock ignores the counters. The repeated call and the unknown name must both pass without
    // an event.
    store->Unlock("ghost");
    store->Unlock("ghost");
    store->Unlock("not_an_achievement");
    EXPECT_EQ(m_unlocks, (std::vector<std::string>{"double", "single", "ghost"}));
    EXPECT_FALSE(store->IsUnlocked("not_an_achievement"));
}

TEST_F(AchievementProgressTest, LoadedValuesNeverUnlock)
{
    // The last argument of UpdateCounter decides whether achievements are checked. All three
    // values are at or above their targets, yet with false nothing unlocks, neither at once nor by
    // the last update.
    auto store = MakeStore();
    store->UpdateCounter("total", 5, true, false);
    store->UpdateCounter("kills", 3, false, false);
    store->UpdateCounter("best", 9, false, false);
    EXPECT_TRUE(m_unlocks.empty());
    EXPECT_FALSE(store->IsUnlocked("single"));
    EXPECT_FALSE(store->IsUnlocked("double"));
}

TEST_F(AchievementProgressTest, ResetsClearTheScopesAtOrBelowTheirSpan)
{
    // The counters run from the widest scope to the narrowest: global, profile, encounter,
    // character, attack. A reset with span n therefore zeroes column n and all after it. Span 2,
    // for example, keeps total and boardings and clears rooms, hits and shots.
    const char* counters[] = {"total", "boardings", "rooms", "hits", "shots"};
    const struct
    {
        int32_t span;
        std::vector<int32_t> expected;
    } cases[] = {
        {0, {0, 0, 0, 0, 0}}, {1, {1, 0, 0, 0, 0}}, {2, {1, 1, 0, 0, 0}},
        {3, {1, 1, 1, 0, 0}}, {4, {1, 1, 1, 1, 0}},
    };
    for (const auto& c : cases) {
        auto store = MakeStore();
        for (const char* counter : counters)
            store->UpdateCounter(counter, 1, false, true);
        // Completes "double" beforehand. Span 0 then zeroes the very counters that earned it, and
        // the achievement must still stand.
        store->UpdateCounter("kills", 2, false, true);
        store->UpdateCounter("best", 5, false, true);
        m_changes.clear();
        store->ResetCounters(c.span);
        std::vector<int32_t> values;
        for (const char* counter : counters)
            values.push_back(store->GetCounterValue(counter));
        EXPECT_EQ(values, c.expected) << "span " << c.span;
        // ResetCounters is silent: listeners get no change events for the values it zeroes.
        EXPECT_TRUE(m_changes.empty());
        EXPECT_TRUE(store->IsUnlocked("double")) << "a counter reset keeps achievements";
    }

    auto store = MakeStore();
    store->UpdateCounter("total", 1, false, true);
    int resets = 0;
    // ResetAll goes further than ResetCounters(0): it also takes back unlocked achievements and
    // raises the reset event.
    const ConnectionHandle connection = store->GetResetEvent().Connect([&] { ++resets; });
    store->ResetAll();
    EXPECT_EQ(store->GetCounterValue("total"), 0);
    EXPECT_FALSE(store->IsUnlocked("single"));
    EXPECT_EQ(resets, 1);
}

TEST_F(AchievementProgressTest, ProgressFileKeepsGlobalCountersOnly)
{
    auto store = MakeStore();
    EXPECT_EQ(store->GetCounterValue("total"), 0) << "no file yet";
    store->UpdateCounter("total", 41, false, true);
    store->UpdateCounter("best", 12, false, true);
    store->UpdateCounter("boardings", 3, false, true);
    store->UpdateCounter("hits", 2, false, true);
    ASSERT_TRUE(store->SaveProgressFile());

    // Counter names are stored as text, so finding "total" in the file would mean that the bytes
    // were written unscrambled.
    const std::string onDisk = ReadProgressFile();
    ASSERT_FALSE(onDisk.empty());
    EXPECT_EQ(onDisk.find("total"), std::string::npos) << "the file is scrambled";

    // The second store reads the file that the first one saved. Boardings has profile scope and
    // hits has character scope, so both start again at 0.
    auto reloaded = MakeStore();
    EXPECT_EQ(reloaded->GetCounterValue("total"), 41);
    EXPECT_EQ(reloaded->GetCounterValue("best"), 12);
    EXPECT_EQ(reloaded->GetCounterValue("boardings"), 0);
    EXPECT_EQ(reloaded->GetCounterValue("hits"), 0);
    EXPECT_FALSE(reloaded->IsUnlocked("single")) << "loading does not unlock";
}

// The plain record built by hand, without the archive writer: version 1, the CRC-32 of what follows, the
// count and (length byte, name, value) per entry; then every byte XORed with the low byte of one draw of a
// generator started from the default key.
std::string ProgressFileBytes(const std::vector<std::pair<std::string, int32_t>>& entries)
{
    std::string body;
    // Appends the low byte first, whatever the byte order of the machine: 300 becomes 2C 01 00 00.
    const auto appendWord = [&body](uint32_t word) {
        for (int shift = 0; shift < 32; shift += 8)
            body += static_cast<char>(word >> shift);
    };
    appendWord(static_cast<uint32_t>(entries.size()));
    for (const auto& [name, value] : entries) {
        // The length takes a single byte, so names passed in must be shorter than 256 characters.
        body += static_cast<char>(name.size());
        body += name;
        appendWord(static_cast<uint32_t>(value));
    }
    // The checksum covers the count and the entries but not the version byte in front of it.
    const uint32_t checksum =
        static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(body.data()), body.size()));
    std::string plain(1, '\x01');
    for (int shift = 0; shift < 32; shift += 8)
        plain += static_cast<char>(checksum >> shift);
    plain += body;
    // The generator advances once per byte, starting at the version byte, so each byte's mask
    // depends on its position alone. That is why a shortened copy still unscrambles correctly up
    // to its cut.
    Random keystream(1013904242u, 1540483477u);
    for (char& byte : plain)
        byte = static_cast<char>(static_cast<uint8_t>(byte) ^ static_cast<uint8_t>(keystream.NextUInt32()));
    return plain;
}

TEST_F(AchievementProgressTest, ProgressFileMatchesBytesBuiltByHandAndNoShortenedCopyLoads)
{
    // The negative total checks that the sign survives the unsigned word. Boardings is a profile
    // counter and must be absent, while capped_best must appear with 0 although it was never
    // updated.
    auto store = MakeStore();
    store->UpdateCounter("kills", 3, false, true);
    store->UpdateCounter("best", 12, false, true);
    store->UpdateCounter("total", -41, false, true);
    store->UpdateCounter("boardings", 5, false, true);
    ASSERT_TRUE(store->SaveProgressFile());
    EXPECT_EQ(ReadProgressFile(),
              ProgressFileBytes({{"kills", 3}, {"best", 12}, {"capped_best", 0}, {"total", -41}}))
        << "the global counters in table order";

    // The entries are out of table order and one names a counter with no definition, so loading
    // has to go by name and step over the stranger. The values need more than one byte, and kills,
    // which is missing here, stays at 0.
    const std::string other = ProgressFileBytes({{"total", 300}, {"retired", 9}, {"best", 70000}});
    m_temp.Write("user/progress.dat", other);
    auto loaded = MakeStore();
    EXPECT_EQ(loaded->GetCounterValue("total"), 300);
    EXPECT_EQ(loaded->GetCounterValue("best"), 70000);
    EXPECT_EQ(loaded->GetCounterValue("kills"), 0);

    // An empty file is as good as none; any other cut is refused whole and set aside.
    for (size_t length = 1; length < other.size(); ++length) {
        const std::string cut = other.substr(0, length);
        m_temp.Write("user/progress.dat", cut);
        // The capture has to exist before MakeStore, because the message is logged while Init
        // reads the file.
        test::LogCapture log(LogChannel::kSystem);
        auto damaged = MakeStore();
        EXPECT_EQ(damaged->GetCounterValue("total"), 0) << length;
        // Best is the last entry and total the first. Checking both shows that entries in front of
        // the cut are not kept either.
        EXPECT_EQ(damaged->GetCounterValue("best"), 0) << length;
        EXPECT_TRUE(log.Has({"progress.dat", "damaged"})) << length;
        // Each pass replaces the .bad copy left by the pass before.
        EXPECT_EQ(m_temp.Read("user/progress.dat.bad"), cut) << length;
    }
}

// Every damaged file is logged, set aside as it was, and leaves all counters at 0.
TEST_F(AchievementProgressTest, DamagedProgressFileIsSetAsideAndCountersStartAtZero)
{
    auto store = MakeStore();
    store->UpdateCounter("total", 41, false, true);
    ASSERT_TRUE(store->SaveProgressFile());
    const std::string good = ReadProgressFile();

    // Index 0 holds the version, 1 to 4 the checksum and 5 to 8 the count, so the byte changed at
    // index 8 is the highest of the count. The expected message shows that the checksum is
    // compared before the count is used. In the second case, XOR with 1 and then 2 turns version 1
    // into version 2 beneath the scrambling, without needing the mask. Three bytes are the version
    // and half the checksum.
    const struct
    {
        const char* name;
        std::string bytes;
        const char* message;
    } cases[] = {
        {"a byte after the checksum changed", good.substr(0, 8) + char(good[8] ^ 0x20) + good.substr(9),
         "Invalid checksum"},
        {"a newer version", char(good[0] ^ 1 ^ 2) + good.substr(1), "Invalid version"},
        {"cut inside the checksum", good.substr(0, 3), "Unexpected end of stream"},
    };
    for (const auto& c : cases) {
        m_temp.Write("user/progress.dat", c.bytes);
        test::LogCapture log(LogChannel::kSystem);
        auto damaged = MakeStore();
        EXPECT_EQ(damaged->GetCounterValue("total"), 0) << c.name;
        EXPECT_TRUE(log.Has({"progress.dat", c.message})) << c.name;
        // The damaged file is moved and not copied, so its old name is free for the next save.
        EXPECT_FALSE(FileHandler::FileExists("progress.dat", FileHandler::kUserData)) << c.name;
        EXPECT_EQ(m_temp.Read("user/progress.dat.bad"), c.bytes) << c.name;
    }
}

TEST_F(AchievementProgressTest, SaveSectionKeepsProfileAndEncounterCounters)
{
    // Boardings and misspelt have profile scope and rooms has encounter scope, so these three go
    // into the section. Total is global and belongs to the progress file only.
    auto store = MakeStore();
    store->UpdateCounter("boardings", 4, false, true);
    store->UpdateCounter("rooms", 6, false, true);
    store->UpdateCounter("misspelt", 2, false, true);
    store->UpdateCounter("total", 9, false, true);
    int written = 0;
    const ConnectionHandle connection = store->GetSectionWrittenEvent().Connect([&] { ++written; });
    OutputArchive out;
    store->WriteSaveSection(out);
    EXPECT_EQ(written, 1);

    auto loaded = MakeStore();
    InputArchive in(std::shared_ptr<const void>(out.Buffer().MakeShared()), out.Size());
    loaded->ReadSaveSection(in);
    EXPECT_EQ(loaded->GetCounterValue("boardings"), 4);
    EXPECT_EQ(loaded->GetCounterValue("rooms"), 6);
    EXPECT_EQ(loaded->GetCounterValue("misspelt"), 2);
    EXPECT_EQ(loaded->GetCounterValue("total"), 0);
    // The reader must stop exactly at the section's end, or whatever follows it in the same
    // archive would be read from the wrong position.
    EXPECT_EQ(in.Buffer().Remaining(), 0u);
}

TEST_F(AchievementProgressTest, SaveSectionSkipsUnknownCountersAndRejectsNewerVersions)
{
    // The section by hand: the version as a varint, a 32-bit count, then a name and a 32-bit value
    // per entry. The unknown counter comes first, so boardings reads as 3 only if the value 5 was
    // consumed along with the skipped name.
    OutputArchive section;
    section.WriteVarint(1);
    section.WriteRaw(uint32_t(2));
    section.WriteString("retired_counter");
    section.WriteRaw(int32_t(5));
    section.WriteString("boardings");
    section.WriteRaw(int32_t(3));
    auto store = MakeStore();
    InputArchive in(std::shared_ptr<const void>(section.Buffer().MakeShared()), section.Size());
    store->ReadSaveSection(in);
    EXPECT_EQ(store->GetCounterValue("boardings"), 3);

    // The count is 0, so nothing but the version can be the cause of the refusal.
    OutputArchive newer;
    newer.WriteVarint(2);
    newer.WriteRaw(uint32_t(0));
    InputArchive newerIn(std::shared_ptr<const void>(newer.Buffer().MakeShared()), newer.Size());
    // A bad section is passed to the caller as an exception, unlike a bad progress file, which
    // Init deals with itself.
    try {
        store->ReadSaveSection(newerIn);
        FAIL() << "a newer section was accepted";
    } catch (const InputArchive::CorruptData& error) {
        EXPECT_STREQ(error.what(), "Invalid version");
    }
}

} // namespace
} // namespace vek
