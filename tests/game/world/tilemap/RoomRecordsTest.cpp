/*
 * Tests how rooms, zones and crew positions are written to bytes and read back. Each record is
 * saved, loaded into another object and often saved again to compare the bytes. Older versions and
 * damaged records are made by writing the fields by hand or by patching single bytes of a good
 * record. For damaged ones the tests check the exact error message, and in several cases that the
 * target object keeps its old values.
 */
#include "game/world/tilemap/CrewPosition.h"
#include "game/world/tilemap/RoomInfo.h"
#include "game/world/tilemap/TileMapZone.h"

#include "../../../support/ArchiveBytes.h"
#include "../../../support/WorldTables.h"

#include <gtest/gtest.h>

namespace vek {
namespace {

using test::Bytes;

// Returns the raw bytes of one saved record, starting with its version, so tests can compare them
// or patch a byte at a known offset.
template <class Record> Bytes Saved(const Record& record)
{
    return test::WrittenBytes([&](OutputArchive& out) { record.Save(out); });
}

// Rooms find their environment index in the test tables.
class RoomRecordsTest : public ::testing::Test
{
protected:
    // Runs once for the whole suite, not before each test, so the tests share the loaded tables.
    static void SetUpTestSuite() { test::LoadWorldTables(); }
};

// Gives the unsaved name and forbid values other than their defaults, so that a load which brought
// them back would show. The environment index is left alone, as loading works it out from the
// environment name.
RoomInfo SampleRoom()
{
    RoomInfo room;
    room.name = "not saved";
    room.environmentName = "engine_bay";
    room.x = 3;
    room.y = 4;
    room.width = 5;
    room.height = 6;
    room.roomIndex = 2;
    room.openCellCount = 17;
    room.capacity = 4;
    room.openDoors = 1;
    room.disableOpenDoors = true;
    room.noFogOfWar = true;
    room.roomType = RoomType::Filler;
    room.forbid = 2;
    room.doorTiles = {iVector2(3, 9), iVector2(7, 9)};
    room.listA = {1, 2, 3};
    room.doorNeighbours = {1, 0};
    room.listC = {0xDEADBEEF};
    room.averageDistance = 6.5f;
    room.candidateCount = 9;
    return room;
}

TEST_F(RoomRecordsTest, RoomReadsBackWithItsEnvironmentIndexRecomputed)
{
    const Bytes bytes = Saved(SampleRoom());
    RoomInfo read;
    ASSERT_EQ(test::LoadError(bytes, read), "(no error)");
    EXPECT_EQ(read.environmentIndex, 2);
    EXPECT_EQ(read.name, "");
    EXPECT_EQ(read.forbid, 0);
    EXPECT_EQ(read.roomType, RoomType::Filler);
    EXPECT_EQ(read.doorTiles, SampleRoom().doorTiles);
    EXPECT_EQ(read.doorNeighbours, SampleRoom().doorNeighbours);
    EXPECT_EQ(read.listC, SampleRoom().listC);
    EXPECT_EQ(read.candidateCount, 9);
    // Saving again and comparing bytes also covers the saved fields that are not checked one by
    // one above.
    EXPECT_EQ(Saved(read), bytes);

    RoomInfo unknown;
    // An environment name missing from the tables is no load error; the index just becomes 0.
    unknown.environmentName = "nowhere";
    ASSERT_EQ(test::LoadError(Saved(unknown), read), "(no error)");
    EXPECT_EQ(read.environmentIndex, 0);
}

TEST_F(RoomRecordsTest, VersionZeroRoomKeepsTheLowHalfOfEachWideDoorNeighbour)
{
    RoomInfo room;
    room.doorNeighbours = {};
    // Writes a version 0 record field by field. The order must match what the loader reads:
    // version, environment name, eight integers, two bools, the room type, four lists, then the
    // average distance and candidate count.
    const Bytes bytes = test::WrittenBytes([&](OutputArchive& out) {
        out.WriteVarint(0);
        out.WriteString("default");
        for (int i = 0; i < 8; ++i)
            out.WriteRaw(int32_t(i));
        out.WriteBool(false);
        out.WriteBool(false);
        out.WriteByte(1);
        out.WriteVarint(0);
        out.WriteVarint(0);
        out.WriteVarint(2);
        // Version 0 holds each neighbour in 64 bits. The low half of the first is 3; that of the
        // second has all bits set, which is -1 as an int32_t.
        out.WriteRaw(uint64_t(0x7FFFFFFF00000003));
        out.WriteRaw(uint64_t(0xFFFFFFFF));
        out.WriteVarint(0);
        out.WriteRaw(1.5f);
        out.WriteRaw(int32_t(4));
    });
    RoomInfo read;
    ASSERT_EQ(test::LoadError(bytes, read), "(no error)");
    EXPECT_EQ(read.doorNeighbours, (std::vector<int32_t>{3, -1}));
    EXPECT_EQ(read.roomType, RoomType::Connector);
    EXPECT_EQ(read.environmentIndex, 1);
    EXPECT_EQ(read.candidateCount, 4);
}

TEST_F(RoomRecordsTest, BadRoomBytesFailWithTheirMessageAndLeaveTheRoom)
{
    // Offsets into the sample room's record: version, then name "engine_bay" (1 + 10), then 8 int32.
    constexpr size_t kDisableOpenDoors = 1 + 11 + 32;
    // The two bools take one byte each, so the room type follows at offset 46.
    constexpr size_t kRoomType = kDisableOpenDoors + 2;
    struct Case
    {
        const char* label;
        size_t at;
        uint8_t value;
        const char* message;
    };
    const Case cases[] = {
        {"version 2", 0, 2, "Invalid version"},
        {"bool 2", kDisableOpenDoors, 2, "Invalid bool value"},
        {"room type 6", kRoomType, 6, "Invalid RoomInfo RoomType"},
    };
    for (const Case& c : cases) {
        Bytes bytes = Saved(SampleRoom());
        bytes[c.at] = c.value;
        RoomInfo read;
        // The sample room has capacity 4, so 77 shows whether a failed load has written to the
        // room.
        read.capacity = 77;
        EXPECT_EQ(test::LoadError(bytes, read), c.message) << c.label;
        EXPECT_EQ(read.capacity, 77) << c.label;
    }
}

TEST(TileMapZone, ReadsBackAndChecksItsTypeAfterTheWholeRecord)
{
    TileMapZone zone;
    zone.active = true;
    zone.type = ZoneType::Type1;
    zone.tiles = {iVector2(1, 2), iVector2(-3, 4)};
    zone.entityId = 41;
    zone.name = "evac";
    const Bytes bytes = Saved(zone);
    TileMapZone read;
    ASSERT_EQ(test::LoadError(bytes, read), "(no error)");
    EXPECT_EQ(read.type, ZoneType::Type1);
    EXPECT_EQ(read.tiles, zone.tiles);
    EXPECT_EQ(Saved(read), bytes);

    Bytes badType = bytes;
    // Byte 0 is the version, byte 1 the active flag and byte 2 the type.
    badType[2] = 2;
    EXPECT_EQ(test::LoadError(badType, read), "Invalid ZoneType");
    // A short record behind the bad type fails on the shortage first.
    badType.pop_back();
    EXPECT_EQ(test::LoadError(badType, read), "Unexpected end of stream");
    Bytes badActive = bytes;
    badActive[1] = 5;
    // The record is complete here, so the bad flag is the error reported.
    EXPECT_EQ(test::LoadError(badActive, read), "Invalid bool value");
}

TEST(TileMapZone, KeepsItsEnteredFlagAndReadsAnOlderRecordAsNotEntered)
{
    TileMapZone zone;
    zone.active = true;
    zone.type = ZoneType::Type1;
    zone.tiles = {iVector2(5, 6)};
    zone.entityId = 9;
    zone.name = "reactor";
    zone.entered = true;
    const Bytes bytes = Saved(zone);
    // The steps below patch the first byte as the version and drop the last as the entered flag,
    // so both places are checked first.
    ASSERT_EQ(bytes.front(), 1);
    ASSERT_EQ(bytes.back(), 1);
    TileMapZone read;
    ASSERT_EQ(test::LoadError(bytes, read), "(no error)");
    EXPECT_TRUE(read.entered);

    // Version 0 ends after the name.
    Bytes older = bytes;
    older.front() = 0;
    older.pop_back();
    // The zone was last loaded with entered set, so the older record has to reset it, not just
    // leave it alone.
    ASSERT_EQ(test::LoadError(older, read), "(no error)");
    EXPECT_FALSE(read.entered);
    EXPECT_EQ(read.name, "reactor");

    struct Case
    {
        size_t at;
        uint8_t value;
        const char* message;
    };
    const Case cases[] = {
        {bytes.size() - 1, 2, "Invalid bool value"},
        {0, 2, "Invalid version"},
    };
    for (const Case& c : cases) {
        Bytes bad = bytes;
        bad[c.at] = c.value;
        // Sets a name that the record does not contain; finding it afterwards shows that the
        // failed load changed nothing there.
        read.name = "kept";
        EXPECT_EQ(test::LoadError(bad, read), c.message) << c.at;
        EXPECT_EQ(read.name, "kept") << c.at;
    }
}

TEST(CrewPosition, ReadsBackAndVersionZeroHasNoReadyRoomSlot)
{
    CrewPosition position;
    position.tile = iVector2(8, 3);
    position.priority = 5;
    position.crewName = "cook";
    position.readyRoomSlot = true;
    const Bytes bytes = Saved(position);
    CrewPosition read;
    ASSERT_EQ(test::LoadError(bytes, read), "(no error)");
    EXPECT_TRUE(read.readyRoomSlot);
    EXPECT_EQ(read.crewName, "cook");
    EXPECT_EQ(Saved(read), bytes);

    Bytes versionZero = bytes;
    // Turns the record into version 0 by changing its first byte and dropping the last one, the
    // ready room slot.
    versionZero[0] = 0;
    versionZero.pop_back();
    ASSERT_EQ(test::LoadError(versionZero, read), "(no error)");
    // The same object held true after the first load, so loading version 0 must clear the slot.
    EXPECT_FALSE(read.readyRoomSlot);
    EXPECT_EQ(read.priority, 5);

    Bytes versionTwo = bytes;
    versionTwo[0] = 2;
    EXPECT_EQ(test::LoadError(versionTwo, read), "Invalid version");
}

} // namespace
} // namespace vek
