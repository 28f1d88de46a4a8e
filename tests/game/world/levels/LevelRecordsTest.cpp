/*
 * Covers the small records of a level: the binary form of source layers and their patch layers,
 * the delayed value of the change tracker and the parsing of unsigned numbers with a fallback. The
 * archive tests save sample records to bytes and load them again, once intact and then with single
 * bytes changed. SourceLayer::Load must either read a whole record or throw and leave its target
 * as it was.
 */
#include "engine/foundation/archive/InputArchive.h"
#include "engine/foundation/archive/OutputArchive.h"
#include "game/world/entities/ChangeTracker.h"
#include "game/world/levels/ParseSafe.h"
#include "game/world/levels/Patchset.h"
#include "game/world/tilemap/SourceLayer.h"

#include "../../../support/ArchiveBytes.h"
#include "../../../support/ErrorOf.h"

#include <gtest/gtest.h>

#include <memory>

namespace vek {
namespace {

// The two halves of each vector differ, so swapped axes would show after loading.
Patchset::Decal SampleDecal()
{
    Patchset::Decal decal;
    decal.kind = Patchset::Decal::KindType::RigidCharacter;
    decal.serialId = -1;
    decal.assetName = const_string_ref("Characters/robot");
    decal.position = {10.0f, -20.0f};
    decal.scale = {2.0f, 0.5f};
    decal.origin = {4.0f, 8.0f};
    decal.rotation = 0.25f;
    decal.color = 0x80ff00ffu;
    decal.animationName = const_string_ref("Idle");
    decal.timeScale = 1.5f;
    return decal;
}

// The second decal keeps its defaults, so the list holds a filled and an untouched one. Each byte
// of the portal mask is different, which exposes a cut or reordered 64-bit value.
std::shared_ptr<Patchset::Layer> SampleLayer()
{
    auto layer = std::make_shared<Patchset::Layer>();
    layer->name = "Walls";
    layer->tilesetName = "hull_grey";
    layer->depth = 0.5f;
    layer->size = {10, 7};
    layer->tileSize = {120, 60};
    layer->tileOffset = {-1, 2};
    layer->decals = {SampleDecal(), Patchset::Decal()};
    layer->portal = 0x0102030405060708ull;
    return layer;
}

TEST(LevelRecords, SourceLayersSharingOnePatchLayerRoundTrip)
{
    const auto layer = SampleLayer();
    // Both records point at the same layer object. The name is left out of the saved data and must
    // come back empty.
    SourceLayer first{layer, 3, {6, 9}, RoomType::Annex, "not saved"};
    SourceLayer second{layer, 4, {-2, 0}, RoomType::PlayerShip, ""};
    OutputArchive out;
    first.Save(out);
    second.Save(out);

    InputArchive in = test::ArchiveOver(test::BytesOf(out));
    SourceLayer readFirst;
    SourceLayer readSecond;
    // Loaded in the order of saving and from one archive, so that the second record can resolve to
    // the layer the first one read.
    readFirst.Load(in);
    readSecond.Load(in);
    ASSERT_TRUE(readFirst.layer);
    // Compares the pointers: two equal copies of the layer would fail here.
    EXPECT_EQ(readFirst.layer, readSecond.layer);
    EXPECT_EQ(readFirst.roomNumber, 3);
    EXPECT_EQ(readFirst.tilePosition, iVector2(6, 9));
    EXPECT_EQ(readFirst.roomType, RoomType::Annex);
    EXPECT_EQ(readFirst.name, "");
    EXPECT_EQ(readSecond.roomType, RoomType::PlayerShip);

    const Patchset::Layer& read = *readFirst.layer;
    EXPECT_EQ(read.name, "Walls");
    EXPECT_EQ(read.tilesetName, "hull_grey");
    EXPECT_EQ(read.depth, 0.5f);
    EXPECT_EQ(read.size, iVector2(10, 7));
    EXPECT_EQ(read.tileSize, iVector2(120, 60));
    EXPECT_EQ(read.tileOffset, iVector2(-1, 2));
    EXPECT_EQ(read.portal, 0x0102030405060708ull);
    ASSERT_EQ(read.decals.size(), 2u);
    const Patchset::Decal& decal = read.decals[0];
    EXPECT_EQ(decal.kind, Patchset::Decal::KindType::RigidCharacter);
    EXPECT_EQ(decal.serialId, -1);
    EXPECT_EQ(decal.assetName, const_string_ref("Characters/robot"));
    EXPECT_EQ(decal.position, fpVector2(10.0f, -20.0f));
    EXPECT_EQ(decal.scale, fpVector2(2.0f, 0.5f));
    EXPECT_EQ(decal.origin, fpVector2(4.0f, 8.0f));
    EXPECT_EQ(decal.rotation, 0.25f);
    EXPECT_EQ(decal.color, 0x80ff00ffu);
    EXPECT_EQ(decal.animationName, const_string_ref("Idle"));
    EXPECT_EQ(decal.timeScale, 1.5f);
}

TEST(LevelRecords, BadRecordsFailWithTheirMessagesAndChangeNothing)
{
    OutputArchive good;
    SourceLayer{SampleLayer(), 1, {0, 0}, RoomType::Filler, ""}.Save(good);
    const test::Bytes bytes = test::BytesOf(good);

    struct Case
    {
        const char* name;
        size_t offset;
        uint8_t value;
        const char* message;
    };
    // The source layer's version, its entry tag (1), the layer's version; the first decal's version
    // and kind follow the layer's fixed fields; the room type is the last byte.
    const size_t layerStart = 2;
    // The terms are the version (1), a length byte with the text of "Walls" (1 + 5) and of
    // "hull_grey" (1 + 9), the depth (4), three integer pairs (8 each) and the decal count (1).
    // From layerStart 2 this gives 48; renaming the sample's layer or tileset to another length
    // moves it.
    const size_t firstDecal = layerStart + 1 + 1 + 5 + 1 + 9 + 4 + 8 + 8 + 8 + 1;
    const Case cases[] = {
        {"source layer version", 0, 1, "Invalid version"},
        {"entry tag", 1, 4, "Invalid smart object type"},
        {"layer version", layerStart, 1, "Invalid version"},
        {"decal version", firstDecal, 1, "Invalid version"},
        {"decal kind 2", firstDecal + 1, 2, "Invalid decal type"},
        {"room type 6", bytes.size() - 1, 6, "Invalid SourceLayer room type"},
        {"decal count past the data", firstDecal - 1, 100, "Unexpected end of stream"},
    };
    for (const Case& test : cases) {
        // Starts from the good bytes every time, so each case has exactly one wrong byte and one
        // cause of failure.
        test::Bytes broken = bytes;
        broken[test.offset] = test.value;
        InputArchive in = test::ArchiveOver(broken);
        // Filled with values that differ from the saved record, so a field written before the
        // error would be noticed.
        SourceLayer target{nullptr, 8, {1, 1}, RoomType::Connector, "kept"};
        EXPECT_EQ(test::ErrorOf([&] { target.Load(in); }), test.message) << test.name;
        EXPECT_EQ(target.layer, nullptr) << test.name;
        EXPECT_EQ(target.roomNumber, 8) << test.name;
        EXPECT_EQ(target.roomType, RoomType::Connector) << test.name;
    }
    // The last byte holds the room type, so everything before it reads well and the load fails on
    // its final field.
    test::Bytes cut(bytes.begin(), bytes.end() - 1);
    InputArchive in = test::ArchiveOver(cut);
    SourceLayer target;
    EXPECT_EQ(test::ErrorOf([&] { target.Load(in); }), "Unexpected end of stream");
}

TEST(LevelRecords, ChangeTrackerShowsAChangeOnTheSecondTick)
{
    ChangeTracker tracker;
    tracker.Init();
    // The second argument is the value and the first tells the sources apart. A new value needs
    // two ticks to show.
    tracker.Set(1, 2);
    tracker.Tick();
    EXPECT_EQ(tracker.GetValue(), 0);
    tracker.Set(1, 2); // the same value does not restart the countdown
    tracker.Tick();
    EXPECT_EQ(tracker.GetValue(), 2);
    // The 2 moves from source 1 to source 0 within one tick, so the visible value never leaves 2.
    tracker.Set(0, 2);
    tracker.Set(1, 0);
    tracker.Tick();
    tracker.Tick();
    EXPECT_EQ(tracker.GetValue(), 2);
    // With the other sources at 0, a source at -5 gives 0 and not a negative value.
    tracker.Set(2, -5);
    tracker.Set(0, 0);
    tracker.Tick();
    tracker.Tick();
    EXPECT_EQ(tracker.GetValue(), 0);
    tracker.Set(2, 3);
    // Clear also drops the 3 that was still waiting, so two more ticks do not bring it up.
    tracker.Clear();
    EXPECT_EQ(tracker.GetValue(), 0);
    tracker.Tick();
    tracker.Tick();
    EXPECT_EQ(tracker.GetValue(), 0);
}

TEST(LevelRecords, ParseSafe)
{
    struct Case
    {
        const char* text;
        uint32_t expected;
    };
    // The fallback is 99. Space around the number is accepted, other trailing text is not. "-1"
    // wraps to 2^32 - 1 = 4294967295, while 4294967296 does not fit in 32 bits and falls back.
    const Case cases[] = {
        {"12", 12},         {"  12", 12}, {"12 \t\n", 12},     {"12a", 99},
        {"", 99},           {"  ", 99},   {"-1", 4294967295u}, {"4294967295", 4294967295u},
        {"4294967296", 99}, {"+7", 7},    {"0x10", 99},
    };
    for (const Case& test : cases)
        EXPECT_EQ(ParseSafe::Parse(test.text, 99), test.expected) << '"' << test.text << '"';
}

} // namespace
} // namespace vek
