/*
 * Writes small sound banks into a temporary bundle, loads them and checks the groups, cues and
 * samples that result, then picks samples through a CueBank. Loaded groups and cues are kept in
 * lists shared by the whole process, and each load adds to them. A test therefore starts from
 * cleared lists, and a loop over cases clears them again for each case. A new file must be written
 * and the bundle scanned before it is loaded.
 */
#include "engine/audio/SoundBank.h"
#include "engine/audio/CueBank.h"
#include "engine/foundation/files/FileHandler.h"
#include "engine/foundation/math/Random.h"

#include "../../support/LogCapture.h"
#include "../../support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace vek {
namespace {

// A cue refers to its group by position, so ui is 0 and loops is 1 in the checks below. One flag
// is written as a word and the other as a digit, so both spellings are read.
const char* const kGroups = R"(<Groups>
    <Group><Name>ui</Name><MaxSimultaneousSounds>2</MaxSimultaneousSounds>
      <SoundsAreInterruptible>true</SoundsAreInterruptible></Group>
    <Group><Name>loops</Name><MaxSimultaneousSounds>1</MaxSimultaneousSounds>
      <SoundsAreInterruptible>0</SoundsAreInterruptible></Group>
  </Groups>)";

class SoundBankTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The lists outlive a test, so they are emptied on both sides of it. The fixed seed makes
        // the random picks the same on each run.
        ClearSoundBanks();
        std::filesystem::create_directories(m_temp.Path() / "Bundle");
        FileHandler::Init(m_temp / "Bundle", m_temp / "user");
        Random::InitGlobal(1234);
    }
    void TearDown() override
    {
        ClearSoundBanks();
        Random::ShutdownGlobal();
    }

    // Writes the bank into "Audio" and reads it.
    bool Load(const std::string& cues, const std::string& name = "sounds.xml", const char* groups = kGroups)
    {
        // Nothing is cleared here: a second call adds its bank to the first, and since the default
        // groups are the same, it fails unless the lists were cleared in between.
        m_temp.Write("Bundle/Audio/" + name,
                     std::string("<Bank>") + groups + "<AudioCues>" + cues + "</AudioCues></Bank>");
        FileHandler::ScanBundle();
        return LoadSoundBankFile("Audio/" + name);
    }

    const AudioCue* FindCue(const std::string& name)
    {
        for (const AudioCue& cue : GetAudioCues()) {
            if (cue.name.view() == name)
                return &cue;
        }
        return nullptr;
    }

    test::TempFolder m_temp;
    test::LogCapture m_log;
};

TEST_F(SoundBankTest, GroupsKeepTheirOrderLimitAndInterruptibility)
{
    ASSERT_TRUE(Load(""));
    const std::vector<SoundGroup>& groups = GetSoundGroups();
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_EQ(groups[0].name.view(), "ui");
    EXPECT_EQ(groups[0].maxSimultaneousSounds, 2);
    // The stored flag is the reverse of the one in the file: SoundsAreInterruptible is true for ui
    // and 0 for loops.
    EXPECT_FALSE(groups[0].nonInterruptible);
    EXPECT_EQ(groups[1].name.view(), "loops");
    EXPECT_TRUE(groups[1].nonInterruptible);
}

struct CueCase
{
    const char* name;
    const char* element;
    // One path for each expected sample, in file order. The ranges below are compared with the
    // first sample only.
    std::vector<std::string> paths;
    float volumeMin, volumeMax, pitchMin, pitchMax;
};

TEST_F(SoundBankTest, CueSamplesTakeTheirPathsAndCombinedRanges)
{
    // A cue without File or children becomes one sample whose path is the cue's name. The ranges
    // of cue and sample are multiplied end by end and then ordered: a volume of 0.5-1.0 times 0.8
    // gives 0.4 to 0.8, and a pitch of 2 times 0.5-0.25 gives 1.0 and 0.5, stored as 0.5 to 1.0.
    const std::vector<CueCase> cases = {
        {"name only", R"(<Cue Name="door_open" Group="ui"/>)", {"door_open"}, 1, 1, 1, 1},
        {"file and folder",
         R"(<Cue Name="c" Group="ui" Dir="ui/menu" File="click.wav"/>)",
         {"ui/menu/click.wav"},
         1,
         1,
         1,
         1},
        {"range ordered",
         R"(<Cue Name="c" Group="ui" Volume="1.0-0.5" Pitch="0.9-1.1"/>)",
         {"c"},
         0.5f,
         1.0f,
         0.9f,
         1.1f},
        {"sample scaled by the cue",
         R"(<Cue Name="c" Group="ui" Volume="0.5-1.0"><S File="a" Volume="0.8"/></Cue>)",
         {"a"},
         0.4f,
         0.8f,
         1,
         1},
        {"both ranges",
         R"(<Cue Name="c" Group="ui" Pitch="2"><S File="a" Pitch="0.5-0.25"/></Cue>)",
         {"a"},
         1,
         1,
         0.5f,
         1.0f},
        {"children ignore File",
         R"(<Cue Name="c" Group="ui" Dir="d" File="x"><S File="a"/><S File="b"/></Cue>)",
         {"d/a", "d/b"},
         1,
         1,
         1,
         1},
    };
    for (const CueCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case brings the same groups, and a group defined twice would make the load fail.
        ClearSoundBanks();
        ASSERT_TRUE(Load(c.element));
        ASSERT_EQ(GetAudioCues().size(), 1u);
        const AudioCue& cue = GetAudioCues()[0];
        EXPECT_EQ(cue.group, 0);
        ASSERT_EQ(cue.samples.size(), c.paths.size());
        for (size_t i = 0; i < c.paths.size(); ++i)
            EXPECT_EQ(cue.samples[i].path, c.paths[i]);
        const AudioSample& sample = cue.samples[0];
        EXPECT_FLOAT_EQ(sample.volumeMin, c.volumeMin);
        EXPECT_FLOAT_EQ(sample.volumeMax, c.volumeMax);
        EXPECT_FLOAT_EQ(sample.pitchMin, c.pitchMin);
        EXPECT_FLOAT_EQ(sample.pitchMax, c.pitchMax);
    }
}

struct BrokenCase
{
    const char* name;
    const char* cues;
    const char* groups;
    // Text expected in the log once the load has failed.
    const char* logged;
};

TEST_F(SoundBankTest, AFaultStopsTheFileAndKeepsWhatCameBefore)
{
    // In the cue cases the good cue "a" stands before the faulty "b", so the load fails after
    // something worth keeping has been read.
    const std::vector<BrokenCase> cases = {
        {"unknown method",
         R"(<Cue Name="a" Group="ui"/><Cue Name="b" Group="ui" SampleSelectionMethod="sequence"/>)", kGroups,
         "unknown selection method sequence"},
        {"unknown group", R"(<Cue Name="a" Group="ui"/><Cue Name="b" Group="nope"/>)", kGroups,
         "unknown group nope"},
        {"missing group attribute", R"(<Cue Name="a" Group="ui"/><Cue Name="b"/>)", kGroups,
         "Missing attribute: "},
        {"unreadable number", R"(<Cue Name="a" Group="ui"/><Cue Name="b" Group="ui" Volume="loud"/>)",
         kGroups, "Could not read sound bank"},
        {"missing sample file", R"(<Cue Name="a" Group="ui"/><Cue Name="b" Group="ui"><S/></Cue>)", kGroups,
         "Missing attribute: "},
        {"group missing a value", "", "<Groups><G><Name>x</Name></G></Groups>", "Missing node: "},
    };
    for (const BrokenCase& c : cases) {
        SCOPED_TRACE(c.name);
        ClearSoundBanks();
        EXPECT_FALSE(Load(c.cues, "sounds.xml", c.groups));
        EXPECT_TRUE(m_log.Contains(c.logged));
        // The case with the broken group has no cues, so there is nothing to look for there.
        if (std::string(c.cues).find("Name=\"a\"") != std::string::npos) {
            ASSERT_EQ(GetAudioCues().size(), 1u);
            EXPECT_EQ(GetAudioCues()[0].name.view(), "a");
        }
    }
}

TEST_F(SoundBankTest, AGroupDefinedAgainStopsTheSecondFile)
{
    ASSERT_TRUE(Load(R"(<Cue Name="a" Group="ui"/>)"));
    // The second file repeats the default groups, and its fault comes before its cues: "b" is
    // never added, while both groups and "a" from the first file stay.
    EXPECT_FALSE(Load(R"(<Cue Name="b" Group="ui"/>)", "sounds_more.xml"));
    EXPECT_TRUE(m_log.Contains("group ui is defined twice"));
    EXPECT_EQ(GetSoundGroups().size(), 2u);
    ASSERT_EQ(GetAudioCues().size(), 1u);
}

TEST_F(SoundBankTest, MissingOrMalformedFilesFailWithALogLine)
{
    EXPECT_FALSE(LoadSoundBankFile("Audio/none.xml"));
    // The elements are never closed, so this file exists but does not parse, unlike the one above,
    // which was never written.
    m_temp.Write("Bundle/Audio/bad.xml", "<Bank><Groups>");
    FileHandler::ScanBundle();
    EXPECT_FALSE(LoadSoundBankFile("Audio/bad.xml"));
    EXPECT_TRUE(m_log.Has({"Could not read sound bank Audio/bad.xml"}));
    EXPECT_TRUE(GetAudioCues().empty());
}

TEST_F(SoundBankTest, BanksAreTheMainFileThenTheExtraFilesOfTheFolderItself)
{
    m_temp.Write("Bundle/Audio/sounds.xml",
                 std::string("<B>") + kGroups + R"(<AudioCues><C Name="main" Group="ui"/></AudioCues></B>)");
    // This file defines no groups and uses ui from the main one, so it can only load after it. The
    // C and B elements here show that the names of the root and cue elements do not matter.
    m_temp.Write("Bundle/Audio/sounds_dlc.xml",
                 R"(<B><AudioCues><C Name="dlc" Group="ui"/></AudioCues></B>)");
    // Its name fits the pattern of an extra file, but it lies in a subfolder and must not be
    // loaded.
    m_temp.Write("Bundle/Audio/more/sounds_deep.xml",
                 R"(<B><AudioCues><C Name="deep" Group="ui"/></AudioCues></B>)");
    FileHandler::ScanBundle();
    LoadSoundBanks("Audio");
    ASSERT_EQ(GetAudioCues().size(), 2u);
    EXPECT_EQ(GetAudioCues()[0].name.view(), "main");
    EXPECT_EQ(GetAudioCues()[1].name.view(), "dlc");
}

TEST_F(SoundBankTest, TheFirstCueOfANameWins)
{
    // A repeated cue name is no fault for the loader, unlike a repeated group. The choice falls
    // when a sample is picked, and the group tells the two apart as well: 0 for ui, 1 for loops.
    ASSERT_TRUE(
        Load(R"(<Cue Name="dup" Group="ui" File="first"/><Cue Name="dup" Group="loops" File="second"/>)"));
    CueBank bank;
    for (int i = 0; i < 5; ++i) {
        const AudioSample* sample = bank.PickSample("dup");
        ASSERT_NE(sample, nullptr);
        EXPECT_EQ(sample->path, "first");
        EXPECT_EQ(sample->group, 0);
    }
    EXPECT_EQ(bank.PickSample("unknown"), nullptr);
}

TEST_F(SoundBankTest, AShuffleCuePlaysEverySampleOncePerRound)
{
    ASSERT_TRUE(Load(R"(<Cue Name="s" Group="ui" SampleSelectionMethod="shuffle"><S File="a"/><S File="b"/>
                        <S File="c"/></Cue>)"));
    CueBank bank;
    for (int round = 0; round < 20; ++round) {
        // Three picks fill the set only if none repeats. Independent random picks would manage
        // that in 6 of 27 rounds, so twenty rounds in a row rule them out.
        std::set<std::string> seen;
        for (int i = 0; i < 3; ++i)
            seen.insert(bank.PickSample("s")->path);
        EXPECT_EQ(seen, (std::set<std::string>{"a", "b", "c"})) << "round " << round;
    }
}

TEST_F(SoundBankTest, ARandomCueReachesEverySampleAndDrawsWithinItsRanges)
{
    // Neither sample has ranges of its own, so both carry those of the cue.
    ASSERT_TRUE(Load(R"(<Cue Name="r" Group="ui" Volume="0.5-1.0" Pitch="0.9-1.1"><S File="a"/><S File="b"/>
                        </Cue>)"));
    CueBank bank;
    std::set<std::string> seen;
    // With two samples, a hundred picks make it practically impossible to miss one by chance.
    // Volume and pitch are drawn anew for each pick, so the bounds are tried as often.
    for (int i = 0; i < 100; ++i) {
        const AudioSample* sample = bank.PickSample("r");
        seen.insert(sample->path);
        const float volume = sample->RandomVolume();
        const float pitch = sample->RandomPitch();
        EXPECT_GE(volume, 0.5f);
        EXPECT_LE(volume, 1.0f);
        EXPECT_GE(pitch, 0.9f);
        EXPECT_LE(pitch, 1.1f);
    }
    EXPECT_EQ(seen.size(), 2u);
}

} // namespace
} // namespace vek
