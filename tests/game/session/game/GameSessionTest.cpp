/*
 * Checks a session on its own, without a game around it: its starting state, its change events,
 * its look-ups in the loaded definitions and its binary record. The session shares the campaign
 * object with the test, so a test changes the campaign's fields and asks the session again, with
 * no reload between. For the record, valid bytes are built by hand with one field changed at a
 * time, which pins down the field order, the order of the checks and the message of each failure.
 * A failed load has to leave the session as it was. The trigger inside the record is a shared
 * object entry with its own tag and id, and is tested apart.
 */
#include "game/session/game/GameSession.h"
#include "engine/foundation/definitions/DefinitionTableBase.h"
#include "engine/foundation/archive/InputArchive.h"
#include "engine/foundation/archive/OutputArchive.h"
#include "engine/runtime/assets/AssetHandler.h"
#include "engine/runtime/assets/AssetTypeRegistry.h"
#include "engine/runtime/popups/BasicPopup.h"
#include "engine/runtime/popups/PopupStack.h"
#include "game/definitions/campaign/DifficultyDefinition.h"
#include "game/session/campaign/Persistent.h"
#include "game/space/SpaceMapAsset.h"

#include "../../../support/ArchiveBytes.h"
#include "../../definitions/SampleBundle.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace vek {
namespace {

// The sample bundle's difficulties, territories and tutorial popups, loaded once for the whole program.
class GameSessionTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { test::LoadSampleDefinitions(); }

    // Declared before the session because the session is constructed from it. Both hold the same
    // object, so writes made here are seen by the session at once.
    std::shared_ptr<Persistent> persistent = std::make_shared<Persistent>();
    GameSession session{persistent};
};

// A session record written field by field: tag byte 0 (no trigger) unless `trigger` writes the entry.
struct RecordBytes
{
    // The defaults form a valid record, so a test that changes one field knows what caused the
    // failure. Modes, flags and states are plain bytes so that values outside their range can be
    // written too.
    uint32_t version = 1;
    std::function<void(OutputArchive&)> trigger = [](OutputArchive& out) { out.WriteByte(0); };
    // Only a version 0 record contains this; later ones have no such field.
    std::string oldLocationText = "Bridge";
    uint8_t playbackMode = 1;
    uint8_t playbackDone = 1;
    uint8_t gameState = 1;
    // False cuts the record off right after the game state, which makes a stream that ends too
    // early.
    bool withTime = true;

    // The order of the writes is the format: one field moved, added or dropped shifts the meaning
    // of all the bytes after it.
    test::Bytes Write() const
    {
        return test::WrittenBytes([&](OutputArchive& out) {
            out.WriteVarint(version);
            trigger(out);
            if (version == 0)
                out.WriteString(oldLocationText);
            out.WriteVarint(0);
            out.WriteString("ambience");
            out.WriteString("hum_loop");
            // The literal types matter here: these are floats, while the session time at the end
            // is a double.
            out.WriteRaw(2.0f);
            out.WriteRaw(0.5f);
            out.WriteByte(playbackMode);
            out.WriteByte(playbackDone);
            out.WriteRaw(0.8f);
            out.WriteByte(gameState);
            if (withTime)
                out.WriteRaw(123.5);
        });
    }
};

// Writes the body of a trigger only. The tag, and the id where there is one, come from the caller.
// The fixed "home_dock" is what the shared object test compares against.
void WriteTrigger(OutputArchive& out, const char* encounter)
{
    EncounterTrigger(encounter, "home_dock").Save(out);
}

TEST_F(GameSessionTest, StartsInTheInitialStateOffTheSpaceMap)
{
    EXPECT_EQ(session.GetGameState(), GameState::Initial);
    EXPECT_FALSE(session.IsOnSpaceMap());
    EXPECT_EQ(session.timeScale, 1.0f);
    EXPECT_EQ(session.ambientVolume, 1.0f);
    EXPECT_EQ(session.colourFadeState, GameSession::kColourFadeNone);
    EXPECT_EQ(session.pendingTrigger, nullptr);
    // Compares addresses: the session works on the campaign it was given, not on a copy.
    EXPECT_EQ(&session.GetPersistent(), persistent.get());
}

TEST_F(GameSessionTest, GameStateEventRisesOnlyOnAChange)
{
    int raised = 0;
    const ConnectionHandle connection = session.gameStateChangedEvent.Connect([&] { ++raised; });
    // A new session is in this state already, so setting it again is no change and raises nothing.
    session.SetGameState(GameState::Initial);
    EXPECT_EQ(raised, 0);
    session.SetGameState(GameState::Roaming);
    session.SetGameState(GameState::Roaming);
    EXPECT_EQ(raised, 1);
    session.SetGameState(GameState::Combat);
    EXPECT_EQ(raised, 2);
    EXPECT_EQ(session.GetGameState(), GameState::Combat);
}

TEST_F(GameSessionTest, SpaceMapEnterAndLeaveSetTheFlagAndRaiseTheirEvents)
{
    int entered = 0;
    int left = 0;
    const ConnectionHandle enter = session.spaceMapEnteredEvent.Connect([&] {
        ++entered;
        // Checked inside the handler: the flag is switched before the event goes out, so a
        // listener that asks the session gets the new answer. The same holds for leaving.
        EXPECT_TRUE(session.IsOnSpaceMap());
    });
    const ConnectionHandle leave = session.spaceMapLeftEvent.Connect([&] {
        ++left;
        EXPECT_FALSE(session.IsOnSpaceMap());
    });
    session.EnterSpaceMap();
    session.LeaveSpaceMap();
    EXPECT_EQ(entered, 1);
    EXPECT_EQ(left, 1);
}

// The factor is the share that is lost: kept = money * (1 - factor), cut down to a whole number.
// 999 at 0.3 gives 699.3, kept as 699, and a single coin gives 0.7, kept as 0. A difficulty with
// no definition costs nothing.
TEST_F(GameSessionTest, MoneyKeptOnMissionFailIsTruncated)
{
    const struct
    {
        const char* difficulty;
        int32_t money;
        int32_t kept;
    } cases[] = {
        {"Casual", 999, 699}, // factor 0.3: 699.3
        {"Casual", 1, 0},
        {"Casual", 0, 0},
        {"Casual", 999999, 699999},
        {"Regular", 500, 0}, // factor 1: all is lost
        {"no_such_difficulty", 500, 500},
    };
    for (const auto& c : cases) {
        persistent->Difficulty = c.difficulty;
        persistent->Money = c.money;
        EXPECT_EQ(session.GetMoneyKeptOnMissionFail(), c.kept) << c.difficulty << " " << c.money;
    }
    // Ties the table above to the sample data: if the factor of "Casual" changes there, this line
    // tells why the amounts no longer fit.
    persistent->Difficulty = "Casual";
    ASSERT_NE(session.GetDifficulty(), nullptr);
    EXPECT_FLOAT_EQ(session.GetDifficulty()->GetMissionFailMoneyFactor(), 0.3f);
}

// Three conditions must hold together: the tutorial is not skipped, the popup was not shown
// before, and a definition of that name exists.
TEST_F(GameSessionTest, ShouldShowTutorialPopup)
{
    const struct
    {
        const char* name;
        bool skipped;
        bool shownBefore;
        bool expected;
    } cases[] = {
        {"aiming", false, false, true},
        {"aiming", true, false, false},
        {"aiming", false, true, false},
        {"no_such_popup", false, false, false},
    };
    for (const auto& c : cases) {
        persistent->TutorialSkipped = c.skipped;
        // The campaign is shared by all the cases, so what an earlier one marked as shown has to
        // be wiped.
        persistent->ShownTutorialPopups.clear();
        if (c.shownBefore)
            session.MarkTutorialPopupShown(c.name);
        EXPECT_EQ(session.ShouldShowTutorialPopup(c.name), c.expected)
            << c.name << (c.skipped ? " skipped" : "") << (c.shownBefore ? " shown" : "");
    }
}

// Without a loaded language the popup shows the text ids themselves.
TEST_F(GameSessionTest, ShowTutorialPopupMarksItShownAndOpensAnOkPopup)
{
    session.ShowTutorialPopup("aiming");
    // Marked when it opens, not when the player closes it, so a second request while it is still
    // up is already refused.
    EXPECT_FALSE(session.ShouldShowTutorialPopup("aiming"));
    ASSERT_TRUE(HasPopup());
    const auto popup = std::dynamic_pointer_cast<BasicPopup>(GetPopupStack().front());
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->GetTitle(), "tutorial_popup_aiming_title");
    EXPECT_EQ(popup->GetText(), "tutorial_popup_aiming");
    // The popup stack is reached through free functions and outlives the test. A popup left on it
    // would satisfy the HasPopup check of the next one.
    RemovePopup(popup);
}

TEST_F(GameSessionTest, TheSaveFailedPopupHasItsOwnTexts)
{
    // Static, so it needs neither a session nor a campaign.
    GameSession::ShowSaveFailedPopup();
    ASSERT_TRUE(HasPopup());
    const auto popup = std::dynamic_pointer_cast<BasicPopup>(GetPopupStack().front());
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->GetTitle(), "popup_save_failed_title");
    EXPECT_EQ(popup->GetText(), "popup_save_failed_text");
    RemovePopup(popup);
}

// The territory is looked up at each call: the campaign changes here after the session was built,
// and the answer follows.
TEST_F(GameSessionTest, TerritoryBackdropFallsBackToDefault)
{
    const struct
    {
        const char* territory;
        const char* backdrop;
    } cases[] = {
        {"outer_rim", "nebula"},
        {"no_such_territory", "default"},
        {"", "default"},
    };
    for (const auto& c : cases) {
        persistent->Territory = c.territory;
        EXPECT_EQ(session.GetTerritoryBackdrop(), c.backdrop) << c.territory;
    }
}

TEST_F(GameSessionTest, TerritoryLoadsItsSpaceMap)
{
    // The loader finds the asset class by its type name, so the type must be registered before a
    // territory asks for its map.
    RegisterAssetType<SpaceMapAsset>("SpaceMap");
    AssetHandler assets;
    persistent->Territory = "no_such_territory";
    // A territory without a definition loads no map and does not throw; the map keeps its empty
    // name.
    session.ApplyTerritoryToSpaceState(assets);
    EXPECT_EQ(session.spaceMap.GetName(), "");
    persistent->Territory = "outer_rim";
    session.ApplyTerritoryToSpaceState(assets);
    EXPECT_EQ(session.spaceMap.GetName(), "outer_rim");
    const SpaceMapNode* dock = session.spaceMap.FindNodeByName("home_dock");
    ASSERT_NE(dock, nullptr);
    EXPECT_EQ(dock->id, 10) << "an id, not the node's place in the list";
    // The node with id 10 is the first in the list, at index 0. Anything that stores a node must
    // keep the id and look it up again.
    EXPECT_EQ(dock, &session.spaceMap.GetNodes()[0]);
}

TEST_F(GameSessionTest, RecordWithATriggerRoundTripsAndClearsTheLocationText)
{
    session.pendingTrigger = std::make_shared<EncounterTrigger>("ambush", "derelict");
    // The trigger, volume and state given here differ from those of a new session, so a field that
    // Save or Load leaves out cannot pass unnoticed.
    session.pendingTrigger->restart = true;
    session.playback.name = "ambience";
    session.playback.track = "hum_loop";
    session.playback.duration = 3.0f;
    session.playback.elapsed = 1.5f;
    session.playback.done = true;
    session.playback.mode = 1;
    session.ambientVolume = 0.25f;
    session.SetGameState(GameState::Combat);
    session.sessionTime = 4567.25;
    const test::Bytes bytes = test::WrittenBytes([&](OutputArchive& out) { session.Save(out); });

    GameSession read(persistent);
    // Set before loading so that the clearing shows: the text is not in the record, and a stale
    // one must not survive the load.
    read.locationText = "Engine room";
    EXPECT_EQ(test::LoadError(bytes, read), "(no error)");
    ASSERT_NE(read.pendingTrigger, nullptr);
    // Compares the contents. The loaded trigger is a new object, so comparing the pointers would
    // fail.
    EXPECT_EQ(*read.pendingTrigger, *session.pendingTrigger);
    EXPECT_EQ(read.playback.name, const_string_ref("ambience"));
    EXPECT_EQ(read.playback.track, const_string_ref("hum_loop"));
    EXPECT_EQ(read.playback.duration, 3.0f);
    EXPECT_EQ(read.playback.elapsed, 1.5f);
    EXPECT_TRUE(read.playback.done);
    EXPECT_EQ(read.playback.mode, 1);
    EXPECT_EQ(read.ambientVolume, 0.25f);
    EXPECT_EQ(read.GetGameState(), GameState::Combat);
    EXPECT_EQ(read.sessionTime, 4567.25);
    EXPECT_EQ(read.locationText, "");
    // Saving what was loaded must give the same bytes, which also covers what the comparisons
    // above do not name.
    EXPECT_EQ(test::WrittenBytes([&](OutputArchive& out) { read.Save(out); }), bytes);
}

TEST_F(GameSessionTest, VersionZeroRecordReadsAndDiscardsItsLocationText)
{
    RecordBytes record;
    record.version = 0;
    session.locationText = "Cargo hold";
    // The old text has to be read to get past it, but neither "Bridge" from the record nor "Cargo
    // hold" from before may remain.
    InputArchive in = test::ArchiveOver(record.Write());
    session.Load(in);
    // Nothing left over proves that the text was stepped over by exactly its length; otherwise the
    // fields behind it would be misread.
    EXPECT_EQ(in.Buffer().Remaining(), 0u);
    EXPECT_EQ(session.locationText, "");
    EXPECT_EQ(session.playback.track, const_string_ref("hum_loop"));
    EXPECT_EQ(session.ambientVolume, 0.8f);
    // Byte 1 in the record is the roaming state.
    EXPECT_EQ(session.GetGameState(), GameState::Roaming);
    EXPECT_EQ(session.sessionTime, 123.5);
}

TEST_F(GameSessionTest, BadRecordsFailWithTheirMessages)
{
    // Starts from the valid default record, applies one change and returns the bytes.
    const auto record = [](auto change) {
        RecordBytes bytes;
        change(bytes);
        return bytes.Write();
    };
    const struct
    {
        const char* name;
        test::Bytes bytes;
        const char* message;
    } cases[] = {
        {"version 2", record([](RecordBytes& r) { r.version = 2; }), "Invalid version"},
        {"playback mode 2", record([](RecordBytes& r) { r.playbackMode = 2; }), "Invalid PlaybackMode"},
        // The done flag is read before the mode is checked.
        {"playback mode 2, done 2", record([](RecordBytes& r) {
             r.playbackMode = 2;
             r.playbackDone = 2;
         }),
         "Invalid bool value"},
        {"game state 3", record([](RecordBytes& r) { r.gameState = 3; }), "Invalid GameState"},
        {"game state 255", record([](RecordBytes& r) { r.gameState = 255; }), "Invalid GameState"},
        // The state is checked only once the whole record is read.
        {"game state 3, short", record([](RecordBytes& r) {
             // Both faults are in one record: a check made as the state is read would say "Invalid
             // GameState", but the stream runs out at the session time first.
             r.gameState = 3;
             r.withTime = false;
         }),
         "Unexpected end of stream"},
        {"trigger bool 2", record([](RecordBytes& r) {
             // Tag 1, then the trigger's body: version 0, the two names and two flags. The first
             // flag is 2, where only 0 and 1 are valid.
             r.trigger = [](OutputArchive& out) {
                 out.WriteByte(1);
                 out.WriteVarint(0);
                 out.WriteString("ambush");
                 out.WriteString("");
                 out.WriteByte(2);
                 out.WriteByte(0);
             };
         }),
         "Invalid bool value"},
        {"trigger version 1", record([](RecordBytes& r) {
             // The body stops after its version. It is refused there, before the names are read.
             r.trigger = [](OutputArchive& out) {
                 out.WriteByte(1);
                 out.WriteVarint(1);
             };
         }),
         "Invalid version"},
    };
    for (const auto& c : cases) {
        // A new session for each case, so that no case sees what an earlier load left behind.
        GameSession read(persistent);
        // Differs from the 123.5 in the records, so a load that stored its values before failing
        // would show. The state works the same way: most records carry 1, which would turn Initial
        // into Roaming.
        read.sessionTime = 9.0;
        EXPECT_EQ(test::LoadError(c.bytes, read), c.message) << c.name;
        EXPECT_EQ(read.sessionTime, 9.0) << c.name << ": unchanged by a failed load";
        EXPECT_EQ(read.GetGameState(), GameState::Initial) << c.name;
    }
}

// Tag 0 is no object, 1 an object without an id, 2 a new object with its id before the body, and 3
// a reference to an id read earlier. Ids count up from 1 within one archive, so a first id of 2 is
// out of sequence, 0 is no valid id, and a reference before any object points at nothing.
TEST_F(GameSessionTest, TriggerIsASharedObjectEntry)
{
    const auto withTrigger = [](std::function<void(OutputArchive&)> entry) {
        RecordBytes record;
        record.trigger = std::move(entry);
        return record.Write();
    };
    const struct
    {
        const char* name;
        test::Bytes bytes;
        const char* message;
        bool hasTrigger;
    } cases[] = {
        {"tag 0", withTrigger([](OutputArchive& out) { out.WriteByte(0); }), "(no error)", false},
        {"tag 1", withTrigger([](OutputArchive& out) {
             out.WriteByte(1);
             WriteTrigger(out, "ambush");
         }),
         "(no error)", true},
        {"tag 2", withTrigger([](OutputArchive& out) {
             out.WriteByte(2);
             out.WriteVarint(1);
             WriteTrigger(out, "ambush");
         }),
         "(no error)", true},
        {"tag 2, id 0", withTrigger([](OutputArchive& out) {
             out.WriteByte(2);
             out.WriteVarint(0);
         }),
         "Null id", false},
        {"tag 2, id 2", withTrigger([](OutputArchive& out) {
             out.WriteByte(2);
             out.WriteVarint(2);
         }),
         "Out of sequence id for smart object", false},
        {"tag 3 before any object", withTrigger([](OutputArchive& out) {
             out.WriteByte(3);
             out.WriteVarint(1);
         }),
         "Id out of range for smart object", false},
        {"tag 4", withTrigger([](OutputArchive& out) { out.WriteByte(4); }), "Invalid smart object type",
         false},
    };
    for (const auto& c : cases) {
        GameSession read(persistent);
        EXPECT_EQ(test::LoadError(c.bytes, read), c.message) << c.name;
        // After a failed load the trigger has to be null as well, not half read.
        EXPECT_EQ(read.pendingTrigger != nullptr, c.hasTrigger) << c.name;
        if (c.hasTrigger) {
            EXPECT_EQ(*read.pendingTrigger, EncounterTrigger("ambush", "home_dock")) << c.name;
        }
    }
}

// Tag 3: two sessions in one archive that share their trigger read back sharing one object.
TEST_F(GameSessionTest, TriggerSharedBetweenRecordsIsReadBackAsOneObject)
{
    GameSession other(persistent);
    session.pendingTrigger = std::make_shared<EncounterTrigger>("ambush", "derelict");
    other.pendingTrigger = session.pendingTrigger;
    const test::Bytes bytes = test::WrittenBytes([&](OutputArchive& out) {
        session.Save(out);
        other.Save(out);
    });
    // Byte 0 is the record's version, so the trigger's tag comes second.
    EXPECT_EQ(bytes[1], 2); // new object with id 1
    // Both records must be read through the same archive: it remembers the objects by id, and the
    // second record holds only a reference to id 1.
    InputArchive in = test::ArchiveOver(bytes);
    GameSession first(persistent);
    GameSession second(persistent);
    first.Load(in);
    second.Load(in);
    ASSERT_NE(first.pendingTrigger, nullptr);
    // The same address, not merely equal contents: a change through one session is seen by the
    // other.
    EXPECT_EQ(first.pendingTrigger, second.pendingTrigger);
    EXPECT_EQ(first.pendingTrigger->encounter, "ambush");
}

} // namespace
} // namespace vek
