/*
 * Checks the character compiler by round trips: XML is compiled to character data, written to
 * bytes, read back and dumped to XML again. Compile and Dump are the two directions, and the tests
 * chain them so that a loss in the compiler, writer, reader or dumper shows up as unequal bytes,
 * text or data. Further tests pin how left-out key values and rotations are filled in, and the
 * exact error texts. The sample characters are read from the source tree named by VEK_SOURCE_DIR.
 */
#include "Files.h"
#include "KbzCompiler.h"

#include "engine/graphics/characters/RigidCharacterReader.h"
#include "engine/graphics/characters/RigidCharacterWriter.h"
#include "engine/runtime/assets/AssetLoadError.h"

#include "../../support/CharacterFixture.h"
#include "../../support/ErrorOf.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <numbers>
#include <string>

namespace {

std::vector<uint8_t> Compile(const std::string& xml)
{
    return vek::WriteRigidCharacter(assetgen::CompileCharacter(xml, "c.kbz.xml"));
}

std::string Dump(const std::vector<uint8_t>& bytes)
{
    return assetgen::DumpCharacter(vek::ReadRigidCharacter(bytes.data(), bytes.size(), "c.kbz"));
}

TEST(KbzCompiler, EverySampleCharacterDumpsToEqualXmlAndRecompilesToEqualBytes)
{
    const auto sources = assetgen::ListFiles(std::filesystem::path(VEK_SOURCE_DIR) / "content/Bundle/Characters",
                                             ".kbz.xml");
    // Without this lower bound an empty or moved folder would let the loop run zero times and the
    // test pass.
    ASSERT_GE(sources.size(), 7u);
    for (const std::filesystem::path& source : sources) {
        const std::vector<uint8_t> bytes = Compile(assetgen::ReadWholeFile(source));
        const std::string dump = Dump(bytes);
        const std::vector<uint8_t> recompiled = Compile(dump);
        // Equal bytes show that the dump kept what the binary holds; equal dumps show that the
        // text has settled after one pass.
        EXPECT_EQ(recompiled, bytes) << source;
        EXPECT_EQ(Dump(recompiled), dump) << source;
    }
}

TEST(KbzCompiler, EveryFieldSurvivesTheDump)
{
    // Quarter turns, a step key, colours, flags, draw orders and an emitter matrix.
    vek::RigidCharacterData data = vek::test::ChainCharacter();
    data.clips[0].boneTracks[0].keys[0].interp = vek::kCharacterKeyStep;
    data.clips[0].shapeTracks[0].keys[1].drawOrder = 3;
    // OR-ing adds the flag and keeps the value already stored in the same field.
    data.hitBoxes[0].bone |= vek::CharacterHitBox::kAlwaysActive;
    data.shapes[0].source = {1, 2, 3, 4};
    data.emitters[0].transform = {0.5f, 0.25f, 0, 0.125f, 2, 0, 0, 0, 1, 7, 8, 0};
    const std::vector<uint8_t> bytes = vek::WriteRigidCharacter(data);
    // Compared with the data built by hand, not with a second reading, so a field that the writer
    // itself dropped would also fail here.
    EXPECT_EQ(assetgen::CompileCharacter(Dump(bytes), "dump"), data);
}

TEST(KbzCompiler, CanonicalSourceDumpsToItself)
{
    // The text must match to the character, indents and attribute order included. The first key
    // has no Rotation and takes the bone's 90; -45.5 then stays as written, being 135.5 degrees
    // away where 314.5 would be 224.5 away.
    const std::string source = "<Character Version=\"1\">\n"
                               "  <Bone Name=\"Root\" />\n"
                               "  <Bone Name=\"Arm\" Parent=\"Root\" X=\"5\" Rotation=\"90\" />\n"
                               "  <Shape Name=\"Body\" Bone=\"Arm\" Texture=\"body\" Pivot=\"4,2\" Color=\"#FF000080\" Hidden=\"true\" />\n"
                               "  <Clip Name=\"Wave\" Duration=\"1\">\n"
                               "    <BoneTrack Bone=\"Arm\">\n"
                               "      <Key Time=\"0\" Interp=\"step\" />\n"
                               "      <Key Time=\"1\" Rotation=\"-45.5\" />\n"
                               "    </BoneTrack>\n"
                               "    <Marker Time=\"0.5\" Name=\"step\" />\n"
                               "  </Clip>\n"
                               "</Character>\n";
    EXPECT_EQ(Dump(Compile(source)), source);
}

TEST(KbzCompiler, KeyRotationsTakeTheNearestTurnAndLeftOutValuesTheRest)
{
    const vek::RigidCharacterData data = assetgen::CompileCharacter(
        "<Character><Bone Name=\"A\" Y=\"7\" Rotation=\"350\"/><Clip Name=\"c\" Duration=\"1\"><BoneTrack Bone=\"A\">"
        "<Key Time=\"0\"/><Key Time=\"1\" Rotation=\"10\"/></BoneTrack></Clip></Character>",
        "c");
    const auto& keys = data.clips[0].boneTracks[0].keys;
    EXPECT_FLOAT_EQ(keys[0].pose.y, 7.0f);
    EXPECT_FLOAT_EQ(keys[0].pose.rotation, 350.0f * std::numbers::pi_v<float> / 180.0f);
    // From 350 degrees, 10 is 340 away but 370 only 20, so the key is stored a full turn higher
    // and the bone turns the short way.
    EXPECT_FLOAT_EQ(keys[1].pose.rotation, 370.0f * std::numbers::pi_v<float> / 180.0f);
}

TEST(KbzCompiler, BadSourcesNameTheLineAndTheProblem)
{
    // Each error starts with the name passed to the compiler and the line of the element; the
    // second source has a line break so that a line other than 1 is tested. 1e99 is a well-formed
    // number but beyond the range of a float.
    const std::pair<std::string, std::string> cases[] = {
        {"<Char/>", "c:1: root element must be Character"},
        {"<Character>\n<Bone Name=\"A\" Parent=\"B\"/></Character>", "c:2: unknown bone 'B'"},
        {"<Character><Bone/></Character>", "c:1: Bone without Name"},
        {"<Character><Bone Name=\"A\" Angle=\"3\"/></Character>", "c:1: unknown attribute 'Angle' of Bone"},
        {"<Character><Bone Name=\"A\"/><Shape Name=\"S\" Bone=\"A\" HitBox=\"H\"/></Character>",
         "c:1: unknown hit box 'H'"},
        {"<Character><Bone Name=\"A\"/><Clip Name=\"c\" Duration=\"1\"><BoneTrack Bone=\"A\"><Key Interp=\"cubic\"/>"
         "</BoneTrack></Clip></Character>",
         "c:1: bad Interp 'cubic'"},
        {"<Character><Skin/></Character>", "c:1: unknown element 'Skin'"},
        {"<Character><Bone Name=\"A\" X=\"1e99\"/></Character>", "c:1: bad value '1e99' for X"},
    };
    for (const auto& [xml, error] : cases)
        EXPECT_EQ(vek::test::ErrorOf([&xml = xml] { assetgen::CompileCharacter(xml, "c"); }), error) << xml;
}

} // namespace
