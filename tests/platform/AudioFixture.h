#pragma once

#include "engine/audio/SoundBank.h"
#include "engine/audio/SoundFile.h"
#include "engine/foundation/files/FileHandler.h"
#include "engine/foundation/math/Random.h"
#include "engine/foundation/settings/SettingsHandler.h"
#include "platform/audio/DecodedSoundFile.h"
#include "platform/audio/OpenALDevice.h"

#include "../support/LogCapture.h"
#include "../support/TempFolder.h"
#include "../support/WavBytes.h"

#include <gtest/gtest.h>
#include <sndfile.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

namespace vek::test {

// A bundle of its own in a temporary folder, an OpenAL context on the null output, the decoder, the
// global generator and a settings store with the two volume settings.
class AudioFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        std::filesystem::create_directories(m_temp.Path() / "Bundle");
        FileHandler::Init(m_temp / "Bundle", m_temp / "user");
        SoundFile::SetDecoderFactory([] { return std::make_shared<DecodedSoundFile>(); });
        Random::InitGlobal(99);
        SettingsHandler& settings = SettingsHandler::Create();
        settings.Register("SoundVolume", "", 1.0f, SettingsHandler::kTemporary, SettingsHandler::kPublic);
        settings.Register("MusicVolume", "", 0.64f, SettingsHandler::kTemporary, SettingsHandler::kPublic);
        ClearSoundBanks();
        ASSERT_TRUE(CreateOpenALContext(256));
    }
    void TearDown() override
    {
        DestroyOpenAL();
        ClearSoundBanks();
        SettingsHandler::Destroy();
        Random::ShutdownGlobal();
        SoundFile::SetDecoderFactory({});
    }

    void Put(const std::string& path, const std::string& bytes)
    {
        m_temp.Write("Bundle/" + path, bytes);
        FileHandler::ScanBundle();
    }
    // Seconds of 16-bit mono sound at the rate: a steady non-zero level, so it is heard.
    static std::string Pcm16(float seconds, uint32_t rate = 44100, uint16_t channels = 1)
    {
        WavLayout layout;
        layout.sampleRate = rate;
        layout.channels = channels;
        std::string data;
        const size_t samples = static_cast<size_t>(seconds * rate) * channels;
        for (size_t i = 0; i < samples; ++i)
            PutLE(data, (i % 2) ? 0x1000u : 0xF000u, 2);
        return MakeWav(layout, data);
    }
    // Writes a sine of the length with libsndfile in the given format into the bundle; false when this
    // libsndfile cannot write the format.
    bool WriteWithSndFile(const std::string& path, int format, int rate, int channels, double seconds)
    {
        SF_INFO info{};
        info.samplerate = rate;
        info.channels = channels;
        info.format = format;
        if (!sf_format_check(&info))
            return false;
        const std::string full = m_temp / ("Bundle/" + path);
        std::filesystem::create_directories(std::filesystem::path(full).parent_path());
        SNDFILE* file = sf_open(full.c_str(), SFM_WRITE, &info);
        if (!file)
            return false;
        std::vector<short> frames(static_cast<size_t>(rate * seconds) * channels);
        for (size_t i = 0; i < frames.size(); ++i)
            frames[i] = static_cast<short>(12000 * std::sin(0.05 * static_cast<double>(i / channels)));
        sf_writef_short(file, frames.data(), static_cast<sf_count_t>(frames.size() / channels));
        sf_close(file);
        FileHandler::ScanBundle();
        return true;
    }

    TempFolder m_temp;
    LogCapture m_log;
};

} // namespace vek::test
