/*
 * Checks the binary character format from both sides: what the writer produces must read back
 * equal, and damaged bytes must fail with an exact message. Most tests start from the fixture's
 * valid character, change either its data before writing or its bytes afterwards, and compare the
 * text of the error. The bytes are an 8-byte file header followed by chunks, each with a 4-byte
 * tag, a 4-byte little-endian size and its payload. INFO has to come first and BONE second, while
 * the later chunks may change places. The last tests cover the definition built on top, with its
 * name lookup and its loading from disk.
 */
#include "engine/graphics/characters/RigidCharacterReader.h"

#include "engine/graphics/characters/RigidCharacterLoadError.h"
#include "engine/graphics/characters/RigidCharacterWriter.h"
#include "engine/foundation/files/FileHandler.h"
#include "engine/runtime/assets/AssetHandler.h"

#include "../../../support/CharacterFixture.h"
#include "../../../support/ErrorOf.h"
#include "../../../support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace vek {
namespace {

// Gives the error text, or a fixed phrase when the read succeeds, so that both outcomes can be
// compared as strings. Any other type of exception passes through and fails the test.
std::string ReadError(const std::vector<uint8_t>& bytes)
{
    try {
        ReadRigidCharacter(bytes.data(), bytes.size(), "c.kbz");
    } catch (const RigidCharacterLoadError& error) {
        return error.what();
    }
    return "(no error)";
}

// The problem after "<file>@<offset>: ".
std::string Problem(const std::string& message)
{
    // The first ": " ends the file and offset; later ones belong to the problem, as in "bone 1
    // 'Arm': parent 2 is not before it", and are kept. Text without one, such as "(no error)",
    // comes back whole.
    const size_t colon = message.find(": ");
    return colon == std::string::npos ? message : message.substr(colon + 2);
}

struct ChunkSpan
{
    std::string tag;
    // Offset of the tag from the start of the file; the payload begins 8 bytes later.
    size_t header = 0;
    // Counts the payload alone, without the 8 bytes of tag and size.
    uint32_t size = 0;
};

std::vector<ChunkSpan> Chunks(const std::vector<uint8_t>& bytes)
{
    std::vector<ChunkSpan> chunks;
    // Walks the chunks from behind the file header. The condition keeps the tag and size inside
    // the buffer; the size itself is taken as it stands, so this is for bytes straight from the
    // writer.
    for (size_t at = 8; at + 8 <= bytes.size();) {
        ChunkSpan chunk{std::string(bytes.begin() + at, bytes.begin() + at + 4), at, 0};
        // Copied with memcpy because a chunk can start at an offset that is not aligned for a
        // uint32_t.
        std::memcpy(&chunk.size, bytes.data() + at + 4, 4);
        chunks.push_back(chunk);
        at += 8 + chunk.size;
    }
    return chunks;
}

TEST(RigidCharacterReader, WrittenCharacterReadsBackFieldForField)
{
    const RigidCharacterData data = test::ChainCharacter();
    const std::vector<uint8_t> bytes = WriteRigidCharacter(data);
    EXPECT_EQ(ReadRigidCharacter(bytes.data(), bytes.size(), "c.kbz"), data);
}

TEST(RigidCharacterReader, EveryCutInsideAChunkIsRefusedAsTruncated)
{
    const std::vector<uint8_t> bytes = WriteRigidCharacter(test::ChainCharacter());
    for (const ChunkSpan& chunk : Chunks(bytes)) {
        // Tries every length short of the full payload, 0 included. The size field agrees with the
        // shortened payload, so the reader cannot notice the cut from the sizes and has to find it
        // while reading the fields.
        for (uint32_t cut = 0; cut < chunk.size; ++cut) {
            // The chunk shortened to `cut` bytes, its size field telling the truth, the rest kept.
            std::vector<uint8_t> shortened(bytes.begin(), bytes.begin() + chunk.header + 8 + cut);
            std::memcpy(shortened.data() + chunk.header + 4, &cut, 4);
            // The following chunks are appended unchanged. A read past the shortened payload would
            // therefore meet real bytes, and it must still be refused.
            shortened.insert(shortened.end(), bytes.begin() + chunk.header + 8 + chunk.size, bytes.end());
            EXPECT_EQ(Problem(ReadError(shortened)), "chunk '" + chunk.tag + "' truncated")
                << chunk.tag << " cut at " << cut;
        }
    }
    // Here the file just stops and its sizes stay as they were. The message depends on where the
    // cut falls, inside a header, a payload or between chunks, so the test asks merely for some
    // error.
    for (size_t cut = 0; cut < bytes.size(); ++cut)
        EXPECT_NE(ReadError({bytes.begin(), bytes.begin() + cut}), "(no error)") << "file cut at " << cut;
}

TEST(RigidCharacterReader, MalformedCharactersNameTheOffsetAndTheProblem)
{
    using Edit = std::function<void(RigidCharacterData&)>;
    struct Case
    {
        Edit edit;
        std::string problem;
    };
    // Each edit breaks one rule of a valid character. A parent index must be lower than the bone's
    // own, so naming itself is refused like naming a later bone. The four-point hit box bends
    // inwards at (1, 1), and three points on one line do not count as convex either. The counts
    // are one past their limit, such as 33 properties for 32.
    const Case cases[] = {
        {[](auto& d) { d.bones[1].parent = 2; }, "bone 1 'Arm': parent 2 is not before it"},
        {[](auto& d) { d.bones[1].parent = 1; }, "bone 1 'Arm': parent 1 is not before it"},
        {[](auto& d) { d.shapes[0].bone = 40; }, "shape 'Body': bone 40 out of range"},
        {[](auto& d) { d.shapes[0].hitBox = 3; }, "shape 'Body': hit box 3 out of range"},
        {[](auto& d) { d.hitBoxes[0].points.resize(9, {9, 9}); }, "hit box 'Torso': 9 points (3 to 8 allowed)"},
        {[](auto& d) { d.hitBoxes[0].points.resize(2); }, "hit box 'Torso': 2 points (3 to 8 allowed)"},
        {[](auto& d) { d.hitBoxes[0].points = {{0, 0}, {4, 0}, {1, 1}, {0, 4}}; }, "hit box 'Torso' is not convex"},
        {[](auto& d) { d.hitBoxes[0].points = {{0, 0}, {1, 1}, {2, 2}}; }, "hit box 'Torso' is not convex"},
        {[](auto& d) { d.clips[0].boneTracks[0].keys[1].time = -1; },
         "clip 'Wave': key times not ascending for bone 'Arm'"},
        {[](auto& d) { d.clips[0].duration = 0; }, "clip 'Wave': duration must be > 0"},
        {[](auto& d) { d.clips[0].boneTracks[0].keys[0].interp = 2; }, "clip 'Wave': bad interp 2"},
        {[](auto& d) { d.clips[0].shapeTracks[0].target = 5; }, "clip 'Wave': shape 5 out of range"},
        {[](auto& d) { d.emitters[0].properties.resize(33); }, "property count 33 exceeds limit 32"},
        {[](auto& d) { d.bones.resize(256, d.bones[0]); }, "bone count 256 exceeds limit 255"},
        {[](auto& d) { d.shapes.resize(97, d.shapes[0]); }, "shape count 97 exceeds limit 96"},
        {[](auto& d) { d.emitters.resize(33, d.emitters[0]); }, "emitter point count 33 exceeds limit 32"},
        {[](auto& d) { d.bones[0].name.assign(256, 'x'); }, "bone name of 256 bytes exceeds limit 255"},
        {[](auto& d) { d.clips[0].markers.resize(257); }, "clip 'Wave' marker count 257 exceeds limit 256"},
    };
    for (const Case& c : cases) {
        // A fresh copy for every case, so that edits do not add up. The writer puts the bad values
        // out unchecked, which leaves it to the reader to find them.
        RigidCharacterData data = test::ChainCharacter();
        c.edit(data);
        EXPECT_EQ(Problem(ReadError(WriteRigidCharacter(data))), c.problem);
    }
}

TEST(RigidCharacterReader, LimitsHoldAtTheirValue)
{
    RigidCharacterData data = test::ChainCharacter();
    // Eight points, the most allowed, forming a convex octagon; together with the counts below it
    // shows that the limits themselves are still accepted.
    data.hitBoxes[0].points = {{0, -1}, {1, -1}, {2, 0}, {2, 1}, {1, 2}, {0, 2}, {-1, 1}, {-1, 0}};
    data.emitters[0].properties.resize(32);
    data.bones[0].name.assign(255, 'x');
    data.clips[0].markers.resize(256);
    const std::vector<uint8_t> bytes = WriteRigidCharacter(data);
    EXPECT_EQ(ReadError(bytes), "(no error)");
}

TEST(RigidCharacterReader, BadFilesAndChunkOrderAreRefused)
{
    const std::vector<uint8_t> good = WriteRigidCharacter(test::ChainCharacter());
    // The offsets are those of the good file. Chunk 0 is INFO, 1 is BONE, 2 to 4 come before the
    // clips, and the clips start at 5.
    const std::vector<ChunkSpan> chunks = Chunks(good);
    // Overwrites bytes in place on a copy, so the file length and all later offsets stay the same.
    const auto patched = [&](size_t at, std::vector<uint8_t> with) {
        std::vector<uint8_t> bytes = good;
        std::copy(with.begin(), with.end(), bytes.begin() + at);
        return bytes;
    };
    // BONE moved in front of INFO.
    std::vector<uint8_t> swapped(good.begin(), good.begin() + 8);
    swapped.insert(swapped.end(), good.begin() + chunks[1].header, good.begin() + chunks[2].header);
    swapped.insert(swapped.end(), good.begin() + 8, good.begin() + chunks[1].header);
    swapped.insert(swapped.end(), good.begin() + chunks[2].header, good.end());
    // The last CLIP left out.
    const std::vector<uint8_t> lessClips(good.begin(), good.begin() + chunks.back().header);
    // An unknown chunk between the others is skipped.
    std::vector<uint8_t> unknown = good;
    // A whole chunk by hand: the tag, the size 2 in little-endian order and two payload bytes.
    const std::vector<uint8_t> extra{'N', 'O', 'T', 'E', 2, 0, 0, 0, 7, 7};
    unknown.insert(unknown.begin() + chunks[2].header, extra.begin(), extra.end());
    // The clips before the shapes their tracks name.
    std::vector<uint8_t> clipsFirst(good.begin(), good.begin() + chunks[2].header);
    // Chunks 5 to the end go in front of chunks 2 to 4, so a track's shape index can be checked
    // only once the whole file has been read.
    clipsFirst.insert(clipsFirst.end(), good.begin() + chunks[5].header, good.end());
    clipsFirst.insert(clipsFirst.end(), good.begin() + chunks[2].header, good.begin() + chunks[5].header);
    // INFO grown by three bytes.
    std::vector<uint8_t> trailing = good;
    trailing.insert(trailing.begin() + chunks[1].header, {0, 0, 0});
    // Byte 12 is the low byte of INFO's size: 8 bytes of file header and 4 of tag come before it.
    // Adding 3 makes the size cover the inserted bytes, provided the low byte does not overflow.
    trailing[12] += 3;

    struct Case
    {
        std::vector<uint8_t> bytes;
        std::string error;
    };
    // The offset in each message is where the problem was met: 0 for the magic, 4 for the version,
    // 8 for the first chunk, the end of the file for a missing clip. The bytes A0 0F 00 00 read as
    // 4000, and what is left after INFO's header is the file less 8 + 8 = 16 bytes.
    const Case cases[] = {
        {patched(0, {'K', 'B', 'Z', 'X'}), "c.kbz@0: bad magic"},
        {{'K', 'B'}, "c.kbz@0: bad magic"},
        {patched(4, {2, 0}), "c.kbz@4: unsupported version 2"},
        {patched(12, {0xA0, 0x0F, 0, 0}), "c.kbz@8: chunk 'INFO' size 4000 exceeds the " +
                                              std::to_string(good.size() - 16) + " bytes left"},
        {swapped, "c.kbz@8: INFO missing or not first"},
        {{good.begin(), good.begin() + 8}, "c.kbz@8: INFO missing or not first"},
        {{good.begin(), good.begin() + chunks[1].header}, "c.kbz@" + std::to_string(chunks[1].header) +
                                                              ": BONE missing or not second"},
        {lessClips, "c.kbz@" + std::to_string(lessClips.size()) + ": INFO says 2 clips, file has 1"},
        {trailing, "c.kbz@" + std::to_string(chunks[1].header) + ": chunk 'INFO' has 3 trailing bytes"},
        {unknown, "(no error)"},
        {clipsFirst, "(no error)"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReadError(c.bytes), c.error);
}

TEST(RigidCharacterDefinition, DuplicateNamesAreRefusedAndNamesAreIndexed)
{
    RigidCharacterData data = test::ChainCharacter();
    // Bone 1 already has this name. The error gives offset 0, as it comes from the definition and
    // is not tied to a place in the bytes.
    data.bones[2].name = "Arm";
    EXPECT_EQ(test::ErrorOf([&] { test::ChainDefinition(data); }), "chain.kbz@0: duplicate bone name 'Arm'");
    data = test::ChainCharacter();
    data.clips[1].name = "Wave";
    EXPECT_EQ(test::ErrorOf([&] { test::ChainDefinition(data); }), "chain.kbz@0: duplicate clip name 'Wave'");

    const auto definition = test::ChainDefinition();
    EXPECT_EQ(definition->FindBone("Hand"), 2);
    EXPECT_EQ(definition->FindClip("Lift"), 1);
    EXPECT_EQ(definition->FindShape("Palm"), 1);
    EXPECT_EQ(definition->FindHitBox("Torso"), 0);
    // A missing name gives a result that tests false, while 0 is a found index, as for Torso.
    EXPECT_FALSE(definition->FindBone("Foot.R"));
}

TEST(RigidCharacterDefinition, LoadThrowsItsOwnErrorForAMissingOrBadFile)
{
    test::TempFolder folder;
    folder.Write("Bundle/Characters/bad.kbz", "KBZX");
    // Asset names are resolved inside Bundle, which is why the names loaded below leave that
    // folder out.
    FileHandler::Init(folder / "Bundle", folder / "user");
    AssetHandler assets;
    // The std::string return type is needed: what() points into the exception, which is gone after
    // the catch, so the text has to be copied out.
    const auto loadError = [&](const char* name) -> std::string {
        try {
            RigidCharacterDefinition().Load(name, assets);
        } catch (const RigidCharacterLoadError& error) {
            return error.what();
        }
        return "(no character error)";
    };
    EXPECT_EQ(loadError("Characters/bad.kbz"), "Characters/bad.kbz@0: bad magic");
    EXPECT_EQ(loadError("Characters/none.kbz"), "Characters/none.kbz@0: file missing");
}

} // namespace
} // namespace vek
