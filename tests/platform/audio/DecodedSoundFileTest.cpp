/*
 * Checks that sound files in several containers become 16-bit samples, both through
 * SoundFile::Create, which uses the decoder factory set by the fixture, and through Mpg123Decoder
 * directly. Most inputs are sines that libsndfile writes into the fixture's temporary bundle, so
 * rate, channels, size and sample values are known in advance. The others are a file of the sample
 * content, an MP3 with an altered header and bytes that are no sound at all.
 */
#include "platform/audio/DecodedSoundFile.h"
#include "platform/audio/Mpg123Decoder.h"

#include "../AudioFixture.h"

#include <cmath>
#include <vector>

namespace vek {
namespace {

using DecodedSoundFileTest = test::AudioFixture;

struct DecodeCase
{
    const char* path;
    int format;
    int rate;
    int channels;
};

TEST_F(DecodedSoundFileTest, ContainersDecodeTo16BitAtTheirOwnRate)
{
    const std::vector<DecodeCase> cases = {
        {"a.caf", SF_FORMAT_CAF | SF_FORMAT_PCM_16, 22050, 1},
        {"b.caf", SF_FORMAT_CAF | SF_FORMAT_PCM_16, 48000, 2},
        {"c.caf", SF_FORMAT_CAF | SF_FORMAT_PCM_24, 96000, 1},
        // What the WAV reader refuses, the decoder reads.
        {"D.WAV", SF_FORMAT_WAV | SF_FORMAT_PCM_24, 44100, 2},
    };
    for (const DecodeCase& c : cases) {
        SCOPED_TRACE(c.path);
        ASSERT_TRUE(WriteWithSndFile(c.path, c.format, c.rate, c.channels, 0.25));
        const std::shared_ptr<SoundFile> file = SoundFile::Create(c.path);
        ASSERT_NE(file, nullptr);
        EXPECT_NE(dynamic_cast<DecodedSoundFile*>(file.get()), nullptr);
        EXPECT_EQ(file->GetSampleRate(), static_cast<uint32_t>(c.rate));
        EXPECT_EQ(file->GetChannels(), static_cast<uint32_t>(c.channels));
        EXPECT_EQ(file->GetFormat(), c.channels == 1 ? SoundFile::kFormatMono16 : SoundFile::kFormatStereo16);
        // Whole frames in a quarter of a second, times channels, times two bytes. For a.caf, 22050
        // / 4 gives 5512 frames and 11024 bytes; the writer drops the same half frame.
        const uint32_t size = static_cast<uint32_t>(c.rate / 4) * c.channels * 2;
        EXPECT_EQ(file->GetDataSize(), size);
        std::vector<uint8_t> data;
        EXPECT_EQ(file->Read(size, false, data), size);
        // The sine's second sample, back from 16 or 24 bits.
        const int16_t second = static_cast<int16_t>(data[2 * c.channels] | (data[2 * c.channels + 1] << 8));
        EXPECT_NEAR(second, 12000 * std::sin(0.05), 2);
    }
}

TEST_F(DecodedSoundFileTest, TheSampleContentsCafIsFoundWithoutItsExtension)
{
    // Points the file handler at the sample bundle instead of the fixture's temporary one.
    FileHandler::Init(VEK_BUNDLE_DIR, m_temp / "user");
    const std::shared_ptr<SoundFile> file = SoundFile::Create("Audio/Sounds/ship/move");
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->GetPath(), "Audio/Sounds/ship/move.caf");
    EXPECT_EQ(file->GetSampleRate(), 22050u);
    // 8820 frames of two bytes each, which is 0.4 s at 22050 Hz.
    EXPECT_EQ(file->GetDataSize(), 8820u * 2);
}

TEST_F(DecodedSoundFileTest, Mp3DecodesThroughEitherLibrary)
{
    if (!WriteWithSndFile("m.mp3", SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III, 44100, 1, 1.0))
        GTEST_SKIP() << "this libsndfile writes no MP3";
    const std::shared_ptr<SoundFile> file = SoundFile::Create("m.mp3");
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->GetSampleRate(), 44100u);
    EXPECT_EQ(file->GetChannels(), 1u);
    std::vector<uint8_t> data;
    EXPECT_EQ(file->Read(file->GetDataSize(), false, data), file->GetDataSize());

    // Declared before the decoder, so the buffer outlives it.
    std::shared_ptr<uint8_t[]> bytes;
    const size_t size = FileHandler::ReadFile("m.mp3", bytes, FileHandler::kBundle, true);
    Mpg123Decoder decoder;
    std::string error;
    ASSERT_TRUE(decoder.Open(bytes.get(), size, error)) << error;
    EXPECT_EQ(decoder.GetSampleRate(), 44100u);
    EXPECT_EQ(decoder.GetChannels(), 1u);
    // Both count the same sound, give or take the encoder's padding.
    EXPECT_NEAR(static_cast<double>(decoder.GetFrameCount()), file->GetDataSize() / 2.0, 2000.0);
    std::vector<int16_t> frames(decoder.GetFrameCount());
    EXPECT_EQ(decoder.ReadFrames(frames.data(), frames.size()), frames.size());
    // Rewinding must also work after the whole stream has been read.
    EXPECT_TRUE(decoder.SeekToStart());
}

TEST_F(DecodedSoundFileTest, AnMp3HeaderClaimingGigabytesCostsOnlyWhatReallyDecodes)
{
    if (!WriteWithSndFile("m.mp3", SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III, 44100, 1, 1.0))
        GTEST_SKIP() << "this libsndfile writes no MP3";
    std::string bytes = test::ReadFileText(m_temp / "Bundle/m.mp3");
    // The encoder's tag frame is named either "Info" or "Xing". After the four-letter name come
    // four bytes of flags and then the frame count, most significant byte first, which is why the
    // count is replaced at tag + 8.
    size_t tag = bytes.find("Info");
    if (tag == std::string::npos)
        tag = bytes.find("Xing");
    ASSERT_NE(tag, std::string::npos);
    // The tag's frame count: 786,432 MPEG frames of 1152 samples, about 1.8 GB of 16-bit mono.
    bytes.replace(tag + 8, 4, std::string("\x00\x0C\x00\x00", 4));
    Put("m.mp3", bytes);
    const std::shared_ptr<SoundFile> file = SoundFile::Create("m.mp3");
    ASSERT_NE(file, nullptr);
    // The claimed size is believed here: 786,432 * 1152 * 2 is about 1.81 billion bytes, which
    // still fits in 32 bits.
    EXPECT_GT(file->GetDataSize(), 1000000000u);
    std::vector<uint8_t> data;
    const uint32_t read = file->ReadAll(data);
    // The sound really lasts one second: 44100 mono frames of two bytes are 88200, and the 4000
    // bytes of tolerance allow for encoder padding.
    EXPECT_NEAR(read, 88200.0, 4000.0);
    // A capacity under 8 MiB shows that the buffer grew with the decoded data and was not reserved
    // from the header's claim.
    EXPECT_LT(data.capacity(), 8u << 20);
}

TEST_F(DecodedSoundFileTest, BytesThatAreNoSoundFailWithALogLine)
{
    Put("junk.caf", std::string(500, 'x'));
    Put("junk.mp3", std::string(500, '\xFF'));
    Put("empty.caf", "");
    for (const char* path : {"junk.caf", "junk.mp3", "empty.caf", "nowhere.caf"}) {
        SCOPED_TRACE(path);
        EXPECT_EQ(SoundFile::Create(path), nullptr);
        EXPECT_TRUE(m_log.Has({"Sound file ", path}));
    }
    std::string error;
    Mpg123Decoder decoder;
    const std::string junk(500, 'x');
    // Used directly, the decoder reports failure through its return value and the error text.
    EXPECT_FALSE(decoder.Open(reinterpret_cast<const uint8_t*>(junk.data()), junk.size(), error));
    EXPECT_FALSE(error.empty());
}

} // namespace
} // namespace vek
