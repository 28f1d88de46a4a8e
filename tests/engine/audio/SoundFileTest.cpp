/*
 * Checks how sound files are opened, read and matched to a reader, using WAV bytes built in memory
 * and written to a temporary bundle folder. A test puts its files in place through the fixture,
 * then opens them directly with WavFile or through SoundFile::Create, which goes by the extension
 * and hands what it does not read as WAV to a decoder from a replaceable factory. The fixture
 * installs a factory whose decoders note each path they are asked for, so a test can tell which
 * reader was picked. The bundle root and the factory are global state, so they are set before each
 * test and the factory is cleared after it.
 */
#include "engine/audio/SoundFile.h"
#include "engine/audio/WavFile.h"
#include "engine/foundation/files/FileHandler.h"

#include "../../support/LogCapture.h"
#include "../../support/TempFolder.h"
#include "../../support/WavBytes.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace vek {
namespace {

using test::CountingBytes;
using test::MakeWav;
using test::WavLayout;

// Stands in for the platform's decoder: opens whatever exists and remembers what it was asked for.
class RecordingDecoder : public SoundFile
{
public:
    // The list belongs to the fixture and is only referred to here, so a decoder must not be
    // opened once the fixture is gone.
    explicit RecordingDecoder(std::vector<std::string>& opened) : m_opened(opened) {}
    bool Open(const std::string& path) override
    {
        // Noted before the existence check, so a failed open leaves its path in the list too; the
        // test for a missing extension reads it from there.
        m_opened.push_back(path);
        if (!FileHandler::FileExists(path, FileHandler::kBundle))
            return Fail("missing");
        m_path = path;
        m_open = true;
        return true;
    }
    void Close() override { ResetLayout(); }

protected:
    uint32_t ReadData(uint8_t*, uint32_t) override { return 0; }
    void SeekToStart() override {}

private:
    std::vector<std::string>& m_opened;
};

class SoundFileTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        std::filesystem::create_directories(m_temp.Path() / "Bundle");
        FileHandler::Init(m_temp / "Bundle", m_temp / "user");
        // The factory captures this fixture, which is why TearDown has to clear it: a later Create
        // would otherwise call into a destroyed object.
        SoundFile::SetDecoderFactory([this] { return std::make_shared<RecordingDecoder>(m_decoded); });
    }
    void TearDown() override { SoundFile::SetDecoderFactory({}); }

    // Writes a file below the bundle root, replacing one of the same name, and rescans so that
    // FileHandler knows of it before the test opens it.
    void Put(const std::string& path, const std::string& bytes)
    {
        m_temp.Write("Bundle/" + path, bytes);
        FileHandler::ScanBundle();
    }

    test::TempFolder m_temp;
    // Create answers a failure with null alone, so the tests look for the reason in the captured
    // log.
    test::LogCapture m_log;
    std::vector<std::string> m_decoded;
};

struct HeaderCase
{
    const char* name;
    WavLayout layout;
    // The bytes really placed after the header; layout.claimedDataSize can make the header state
    // another number.
    size_t dataBytes;
    bool opens;
    uint32_t format;
};

TEST_F(SoundFileTest, WavHeadersOpenOnlyInTheirOneShape)
{
    // Applies one change to a default layout, so each row shows only how it differs from the
    // canonical file.
    auto layout = [](auto change) {
        WavLayout l;
        change(l);
        return l;
    };
    // The 90-byte rows hold whole frames, 30 of 3 bytes at 24 bits and 15 of 6 bytes with 3
    // channels, so they are refused for their shape and not for a partial frame. A fmt chunk may
    // be longer than the 16 bytes PCM needs, but not shorter.
    const std::vector<HeaderCase> cases = {
        {"canonical mono 16", WavLayout{}, 1000, true, SoundFile::kFormatMono16},
        {"stereo 8", layout([](WavLayout& l) { l.channels = 2, l.bitsPerSample = 8; }), 100, true,
         SoundFile::kFormatStereo8},
        {"mono 8", layout([](WavLayout& l) { l.bitsPerSample = 8; }), 10, true, SoundFile::kFormatMono8},
        {"stereo 16 at 48 kHz", layout([](WavLayout& l) { l.channels = 2, l.sampleRate = 48000; }), 400, true,
         SoundFile::kFormatStereo16},
        {"fmt of 18 bytes", layout([](WavLayout& l) { l.fmtSize = 18; }), 100, true,
         SoundFile::kFormatMono16},
        {"LIST before data", layout([](WavLayout& l) { l.chunkBeforeData = "LIST"; }), 100, false, 0},
        {"24 bits", layout([](WavLayout& l) { l.bitsPerSample = 24; }), 90, false, 0},
        {"3 channels", layout([](WavLayout& l) { l.channels = 3; }), 90, false, 0},
        {"not PCM", layout([](WavLayout& l) { l.audioFormat = 3; }), 100, false, 0},
        {"fmt of 14 bytes", layout([](WavLayout& l) { l.fmtSize = 14; }), 100, false, 0},
        {"data of a gigabyte", layout([](WavLayout& l) { l.claimedDataSize = 0x40000000; }), 100, false, 0},
    };
    for (const HeaderCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row overwrites the same path and opens it with a new WavFile, so nothing carries
        // over from the row before.
        Put("a.wav", MakeWav(c.layout, CountingBytes(c.dataBytes)));
        WavFile file;
        EXPECT_EQ(file.Open("a.wav"), c.opens) << file.GetError();
        EXPECT_EQ(file.IsOpen(), c.opens);
        // Checked for refused rows as well, where it must be 0: a failed open may not leave a
        // format behind.
        EXPECT_EQ(file.GetFormat(), c.format);
        if (c.opens) {
            EXPECT_EQ(file.GetDataSize(), c.dataBytes);
            EXPECT_EQ(file.GetSampleRate(), c.layout.sampleRate);
            EXPECT_EQ(file.GetChannels(), c.layout.channels);
            EXPECT_EQ(file.GetPath(), "a.wav");
        } else {
            EXPECT_FALSE(file.GetError().empty());
            EXPECT_EQ(file.GetPath(), "");
        }
    }
}

TEST_F(SoundFileTest, CutOrMissingFilesFailToOpen)
{
    // A canonical header is 44 bytes, so this file has 144. Cutting at 36 ends it right after the
    // fmt chunk, and cutting at 40 leaves the data chunk its name but no size.
    const std::string whole = MakeWav(WavLayout{}, CountingBytes(100));
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"36 bytes", whole.substr(0, 36)},
        {"no data header", whole.substr(0, 40)},
        {"fmt extension past the end",
         [&] {
             std::string patched = whole;
             // Offset 16 is the low byte of the fmt size. With 200 there, the chunk would run from
             // offset 20 to 220, beyond the 144 bytes present.
             patched[16] = static_cast<char>(200);
             return patched;
         }()},
        {"not RIFF", "RIFX" + whole.substr(4)},
    };
    for (const auto& [name, bytes] : cases) {
        SCOPED_TRACE(name);
        Put("cut.wav", bytes);
        WavFile file;
        EXPECT_FALSE(file.Open("cut.wav"));
    }
    WavFile missing;
    EXPECT_FALSE(missing.Open("none.wav"));
    EXPECT_EQ(missing.GetError(), "missing or empty");
}

TEST_F(SoundFileTest, ReadsStopAtTheDataOrWrapAroundWhenLooping)
{
    const std::string data = CountingBytes(1000);
    Put("a.wav", MakeWav(WavLayout{}, data));
    const std::shared_ptr<SoundFile> file = SoundFile::Create("a.wav");
    ASSERT_NE(file, nullptr);

    std::vector<uint8_t> out;
    // 1500 bytes are one full pass of 1000 plus the first 500 of the next, which leaves 500 until
    // the end.
    EXPECT_EQ(file->Read(1500, true, out), 1500u);
    EXPECT_EQ(std::string(out.begin(), out.end()), data + data.substr(0, 500));
    EXPECT_EQ(file->GetRemaining(), 500u);

    // The looping read stopped in the middle of the data; without the rewind the next read would
    // find only 500 bytes.
    file->Rewind();
    out.clear();
    EXPECT_EQ(file->Read(1500, false, out), 1000u);
    EXPECT_EQ(std::string(out.begin(), out.begin() + 1000), data);
    // At the end a read without looping gives 0 and does not start over.
    EXPECT_EQ(file->Read(10, false, out), 0u);
}

TEST_F(SoundFileTest, ReadAllGivesTheWholeDataFromTheStartInWholeFrames)
{
    WavLayout stereo;
    stereo.channels = 2;
    // Stereo 16-bit frames take 4 bytes, so 1002 bytes are 250 frames and 2 bytes over, which
    // ReadAll must leave out.
    const std::string data = CountingBytes(1002);
    Put("odd.wav", MakeWav(stereo, data));
    const std::shared_ptr<SoundFile> file = SoundFile::Create("odd.wav");
    ASSERT_NE(file, nullptr);
    std::vector<uint8_t> out;
    // Moves the position and puts 300 bytes into out, so ReadAll passes only if it starts from the
    // beginning and replaces what out held.
    file->Read(300, false, out);
    EXPECT_EQ(file->ReadAll(out), 1000u);
    EXPECT_EQ(std::string(out.begin(), out.end()), data.substr(0, 1000));
}

TEST_F(SoundFileTest, AHeaderThatClaimsMoreDataThanTheFileHoldsFailsToOpen)
{
    WavLayout lying;
    // One less than the gigabyte in the header table, and refused with a message that sets the
    // claim against the bytes present.
    lying.claimedDataSize = 0x3FFFFFFF;
    Put("lying.wav", MakeWav(lying, CountingBytes(1000)));
    EXPECT_EQ(SoundFile::Create("lying.wav"), nullptr);
    EXPECT_TRUE(m_log.Has({"Sound file lying.wav", "claims 1073741823 bytes, the file holds 1000"}));
    // Trailing bytes after the data are fine.
    WavLayout shorter;
    shorter.claimedDataSize = 600;
    Put("short.wav", MakeWav(shorter, CountingBytes(1000)));
    const std::shared_ptr<SoundFile> file = SoundFile::Create("short.wav");
    ASSERT_NE(file, nullptr);
    std::vector<uint8_t> out;
    // 2000 bytes are three passes of 600 and 200 more. Bytes 600 and 601 must be the first two of
    // the data again, not the trailing ones that follow it in the file.
    EXPECT_EQ(file->Read(2000, true, out), 2000u);
    EXPECT_EQ(out[600], 0);
    EXPECT_EQ(out[601], 1);
}

TEST_F(SoundFileTest, CreatePicksTheReaderByExtensionAndProbesForAMissingOne)
{
    Put("Sounds/ui/click.caf", "caf bytes");
    // The content is no WAV, so the open below can succeed only through the decoder, which shows
    // that an upper-case WAV extension is not given to WavFile.
    Put("Sounds/ui/CLICK.WAV", "upper");
    Put("Sounds/ui/both.wav", MakeWav(WavLayout{}, CountingBytes(10)));
    Put("Sounds/ui/both.mp3", "mp3");

    EXPECT_EQ(SoundFile::FindExtension("Sounds/ui/click"), "caf");
    // Both both.wav and both.mp3 exist, and the WAV is preferred.
    EXPECT_EQ(SoundFile::FindExtension("Sounds/ui/both"), "wav");
    EXPECT_EQ(SoundFile::FindExtension("Sounds/ui/none"), "");

    EXPECT_NE(SoundFile::Create("Sounds/ui/click"), nullptr);
    EXPECT_NE(SoundFile::Create("Sounds/ui/CLICK.WAV"), nullptr);
    // Exactly the two Create calls are listed, so FindExtension looks for files without opening a
    // decoder.
    EXPECT_EQ(m_decoded, (std::vector<std::string>{"Sounds/ui/click.caf", "Sounds/ui/CLICK.WAV"}));

    const std::shared_ptr<SoundFile> wav = SoundFile::Create("Sounds/ui/both");
    ASSERT_NE(wav, nullptr);
    EXPECT_NE(dynamic_cast<WavFile*>(wav.get()), nullptr);

    EXPECT_EQ(SoundFile::Create("Sounds/ui/none"), nullptr);
    // With no extension found, the path still goes to the decoder with a bare dot at its end, and
    // the decoder's failure is what gets logged.
    EXPECT_EQ(m_decoded.back(), "Sounds/ui/none.");
    EXPECT_EQ(SoundFile::Create(""), nullptr);
    EXPECT_TRUE(m_log.Has({"Sound file Sounds/ui/none.", "missing"}));
}

TEST_F(SoundFileTest, WithoutADecoderOnlyWavFilesOpen)
{
    SoundFile::SetDecoderFactory({});
    Put("a.caf", "caf");
    Put("b.wav", MakeWav(WavLayout{}, CountingBytes(10)));
    // The file exists, so the null comes from having no reader for it.
    EXPECT_EQ(SoundFile::Create("a.caf"), nullptr);
    EXPECT_TRUE(m_log.Has({"a.caf", "no reader"}));
    EXPECT_NE(SoundFile::Create("b.wav"), nullptr);
}

TEST_F(SoundFileTest, PathsOutsideTheBundleAreRefused)
{
    // Written beside the bundle folder, not through Put. The file is a complete WAV, so both opens
    // below can fail only because of the path.
    m_temp.Write("outside.wav", MakeWav(WavLayout{}, CountingBytes(10)));
    WavFile file;
    EXPECT_FALSE(file.Open("../outside.wav"));
    EXPECT_FALSE(file.Open((m_temp.Path() / "outside.wav").string()));
}

} // namespace
} // namespace vek
