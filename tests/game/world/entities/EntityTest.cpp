/*
 * Checks the base class of the world's entities: conversion between positions and tiles, the
 * random value drawn at construction, and the base record. The record tests save one PlainEntity
 * and load the bytes into another, whole or damaged. The damaged cases find their fields by byte
 * offset, so they depend on the layout that the round trip test fixes.
 */
#include "game/world/entities/Entity.h"
#include "engine/foundation/archive/InputArchive.h"
#include "engine/foundation/archive/OutputArchive.h"
#include "engine/foundation/math/Random.h"

#include "../../../support/ArchiveBytes.h"
#include "../../../support/ErrorOf.h"
#include "../../../support/PhysicsBodies.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

namespace vek {
namespace {

using test::PlainEntity;

class EntityTest : public ::testing::Test
{
protected:
    // Constructing a PlainEntity draws from the global generator, so it has to exist before a test
    // makes one. The fixed seed keeps the values the same from run to run.
    void SetUp() override { Random::InitGlobal(7); }
    void TearDown() override { Random::ShutdownGlobal(); }
};

TEST_F(EntityTest, TileConversions)
{
    struct Case
    {
        fpVector2 anchor;
        fpVector2 position;
        iVector2 tile;
    };
    // The cases fit tiles of 120 by 60 and positions rounded to whole units, halves upward: -0.5
    // becomes 0 and stays in tile 0, -0.6 becomes -1 and falls in tile -1, 119.5 becomes 120 and
    // starts tile 1. With a y anchor of 1, -60 is the far edge of tile -2 and still belongs to it.
    const Case cases[] = {
        {{0.0f, 0.0f}, {-0.5f, 0.0f}, {0, 0}},     {{0.0f, 0.0f}, {-0.6f, 0.0f}, {-1, 0}},
        {{0.5f, 1.0f}, {420.0f, -60.0f}, {3, -2}}, {{0.0f, 0.0f}, {119.4f, 59.4f}, {0, 0}},
        {{0.0f, 0.0f}, {119.5f, 59.5f}, {1, 1}},   {{0.5f, 0.5f}, {-240.0f, -121.0f}, {-2, -3}},
    };
    for (const Case& test : cases) {
        PlainEntity entity;
        entity.Anchor = test.anchor;
        EXPECT_EQ(entity.WorldToTile(test.position), test.tile) << test.position.x << "," << test.position.y;
        entity.Body.SetPosition(test.position);
        EXPECT_EQ(entity.GetTilePosition(), test.tile);
    }

    PlainEntity ladder;
    ladder.Anchor = {0.5f, 1.0f};
    // x is (3 + 0.5) * 120 = 420 and y is (-2 + 1) * 60 = -60.
    EXPECT_EQ(ladder.TileToWorld({3, -2}), fpVector2(420.0f, -60.0f));
    for (const iVector2 tile : {iVector2(0, 0), iVector2(3, -2), iVector2(-7, 11)})
        EXPECT_EQ(ladder.WorldToTile(ladder.TileToWorld(tile)), tile);
}

// Converting a float to an integer that cannot hold it is undefined in C++, so these values must
// be caught first: NaN gives 0, and values too large in either direction give the nearest limit.
TEST_F(EntityTest, TilesOfPositionsNoIntegerHolds)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float huge = 1e30f;
    PlainEntity entity;
    EXPECT_EQ(entity.WorldToTile({nan, 0.0f}), iVector2(0, 0));
    EXPECT_EQ(entity.WorldToTile({huge, -huge}),
              iVector2(std::numeric_limits<int32_t>::max(), std::numeric_limits<int32_t>::min()));
    EXPECT_EQ(entity.WorldToTile({std::numeric_limits<float>::infinity(), 0.0f}).x,
              std::numeric_limits<int32_t>::max());
}

TEST_F(EntityTest, RandomValuesAreTheGlobalGeneratorsNextDraws)
{
    // A copy, so drawing from it foretells the global generator's values without using them up.
    // The second match also shows that construction takes exactly one draw.
    Random same = Random::GetGlobal();
    const PlainEntity first;
    const PlainEntity second;
    EXPECT_EQ(first.RandomValue, same.NextUInt32());
    EXPECT_EQ(second.RandomValue, same.NextUInt32());
    EXPECT_NE(first.RandomValue, second.RandomValue);
}

TEST_F(EntityTest, BaseRecordLayoutAndRoundTrip)
{
    PlainEntity written;
    written.Id = 17;
    written.SpawnTile = {4, -5};
    written.SourceId = 3;
    written.ParentMapId = 2;
    written.Body.CollisionCategory = 0x21;
    written.Body.CollideAgainst = 0x0f;
    written.Anchor = {0.5f, 1.0f};
    written.Body.SetPosition({130.0f, -20.5f});
    // Set to show that it is not saved: the loaded entity has 0.
    written.RemovalState = 1;
    OutputArchive out;
    written.Save(out);
    // Version byte, nine raw fields; type and states are not part of it.
    ASSERT_EQ(out.Size(), 1u + 4 + 8 + 4 + 4 + 4 + 4 + 8 + 4 + 8);
    EXPECT_EQ(test::BytesOf(out)[0], 0);

    PlainEntity read;
    InputArchive in = test::ArchiveOver(test::BytesOf(out));
    read.Load(in);
    EXPECT_EQ(read.Id, 17u);
    EXPECT_EQ(read.SpawnTile, iVector2(4, -5));
    EXPECT_EQ(read.SourceId, 3);
    EXPECT_EQ(read.ParentMapId, 2);
    EXPECT_EQ(read.Body.CollisionCategory, 0x21u);
    EXPECT_EQ(read.Body.CollideAgainst, 0x0fu);
    EXPECT_EQ(read.Anchor, fpVector2(0.5f, 1.0f));
    EXPECT_EQ(read.RandomValue, written.RandomValue);
    EXPECT_EQ(read.Body.GetPosition(), fpVector2(130.0f, -20.5f));
    // Loading sets the previous position too, so the body does not appear to have moved from its
    // old place.
    EXPECT_EQ(read.Body.PreviousPosition, fpVector2(130.0f, -20.5f));
    EXPECT_EQ(read.RemovalState, 0);
}

TEST_F(EntityTest, BadBaseRecordsFailAndChangeNothing)
{
    PlainEntity source;
    source.Id = 9;
    OutputArchive good;
    source.Save(good);
    const test::Bytes bytes = test::BytesOf(good);
    // 29, just after the version, id, spawn tile, source, parent map and the two collision masks.
    const size_t anchorOffset = 1 + 4 + 8 + 4 + 4 + 4 + 4;
    // 41, past the anchor's 8 bytes and the random value's 4; adding 4 more reaches y.
    const size_t positionOffset = anchorOffset + 8 + 4;

    struct Case
    {
        const char* name;
        size_t length;
        // 0 means no patch, which is free to use because byte 0 is the version and is set
        // separately.
        size_t patchOffset;
        float patch;
        uint8_t version;
        const char* message;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const Case cases[] = {
        {"version 1", bytes.size(), 0, 0.0f, 1, "Invalid version"},
        {"cut short", bytes.size() - 1, 0, 0.0f, 0, "Unexpected end of stream"},
        {"anchor NaN", bytes.size(), anchorOffset, nan, 0, "Invalid position"},
        {"position infinite", bytes.size(), positionOffset + 4, std::numeric_limits<float>::infinity(), 0,
         "Invalid position"},
    };
    for (const Case& test : cases) {
        test::Bytes data(bytes.begin(), bytes.begin() + test.length);
        data[0] = test.version;
        if (test.patchOffset != 0)
            std::memcpy(data.data() + test.patchOffset, &test.patch, sizeof(float));
        PlainEntity target;
        // Marker values. The position is the last field read, so finding the old id after a bad
        // position shows that nothing is stored until the whole record has passed.
        target.Id = 5;
        target.Body.SetPosition({1.0f, 2.0f});
        InputArchive in = test::ArchiveOver(data);
        EXPECT_EQ(test::ErrorOf([&] { target.Load(in); }), test.message) << test.name;
        EXPECT_EQ(target.Id, 5u) << test.name;
        EXPECT_EQ(target.Body.GetPosition(), fpVector2(1.0f, 2.0f)) << test.name;
    }
}

} // namespace
} // namespace vek
