#include "engine/audio/ISoundPlayer.h"
#include "engine/foundation/definitions/DefinitionTableBase.h"
#include "engine/runtime/system/SystemVariables.h"
#include "engine/runtime/system/UpdateInfo.h"
#include "engine/runtime/work/WorkQueues.h"
#include "game/session/campaign/Persistent.h"
#include "game/session/game/GameSession.h"
#include "game/session/game/GameStartupHooks.h"
#include "game/visual/AmbientLoopPlayer.h"
#include "game/world/World.h"
#include "platform/audio/OpenALDevice.h"
#include "platform/shell/HeadlessHost.h"

#include "../../support/LogCapture.h"
#include "../../support/TempFolder.h"
#include "../../support/TestContent.h"
#include "MixFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>
#include <utility>

namespace vek {
namespace {

namespace fs = std::filesystem;

class MixTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ::setenv("XDG_CONFIG_HOME", (m_temp / "config").c_str(), 1);
        m_options.contentFolder = test::ContentFolder();
        m_options.userDataFolder = m_temp / "data";
        m_options.platformServices = true;
        AddGameStartupHooks(m_hooks);
        fs::remove_all(test::MixFile().parent_path());
    }

    bool Start()
    {
        m_host = std::make_unique<HeadlessHost>(m_hooks, std::make_shared<PlatformComponents>(), m_options);
        const bool started = m_host->Start();
        while (started && GetThreadedWorkQueue()->IsBusy())
            std::this_thread::yield();
        return started;
    }

    // Frames of the given real time, as the frame loop would run them.
    void RunFor(double seconds)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < end) {
            ASSERT_TRUE(m_host->RunFrame(0.01f));
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }

    test::TempFolder m_temp;
    test::LogCapture m_log;
    HeadlessHostOptions m_options;
    GameHooks m_hooks;
    std::unique_ptr<HeadlessHost> m_host;
};

TEST_F(MixTest, WithNoDeviceAtAllTheGameStartsAndRunsSilent)
{
    // The wave output cannot write its file: no device opens.
    ASSERT_TRUE(Start()) << m_host->GetError();
    EXPECT_EQ(GetOpenALDevice(), nullptr);
    EXPECT_TRUE(m_log.Contains("No audio device could be opened"));
    ISoundPlayer* sounds = detail::GetSystemVariables().systemComponents->soundPlayer;
    ASSERT_NE(sounds, nullptr);
    EXPECT_EQ(sounds->Play("test_tone", 0, {}, 1.0f, 1.0f), 0u);
    RunFor(0.05);
    EXPECT_TRUE(m_host->Stop()) << m_host->GetError();
}

TEST_F(MixTest, APlayedToneReachesTheMixAtItsGain)
{
    fs::create_directories(test::MixFile().parent_path());
    ASSERT_TRUE(Start()) << m_host->GetError();
    ASSERT_NE(GetOpenALContext(), nullptr);
    ISoundPlayer* sounds = detail::GetSystemVariables().systemComponents->soundPlayer;
    // The tone's samples peak at half of full scale.
    ASSERT_NE(sounds->Play("test_tone", 0, {}, 0.5f, 1.0f), 0u);
    RunFor(0.4);
    ASSERT_TRUE(m_host->Stop()) << m_host->GetError();

    const std::vector<int16_t> samples = test::ReadMixSamples();
    ASSERT_GT(samples.size(), 44100u / 10);
    const auto [low, high] = std::minmax_element(samples.begin(), samples.end());
    EXPECT_NEAR(*high, 0.25 * 32767, 0.02 * 32767);
    EXPECT_NEAR(*low, -0.25 * 32767, 0.02 * 32767);
}

// The loudest sample of the mix in [first, last).
int16_t PeakBetween(const std::vector<int16_t>& samples, size_t first, size_t last)
{
    int16_t peak = 0;
    for (size_t i = first; i < std::min(last, samples.size()); ++i)
        peak = std::max<int16_t>(peak, static_cast<int16_t>(std::abs(samples[i])));
    return peak;
}

// Where the first sound of the mix starts, and where the silence after it starts: the mix's time does
// not start with the test's clock (a loaded machine starts the device late), so the sounds are found by
// the silence between them. The output's dither leaves a sample or two of noise in a silence.
std::pair<size_t, size_t> FirstSound(const std::vector<int16_t>& samples)
{
    constexpr size_t kGap = 44100 / 20;
    const auto silent = [&samples](size_t i) { return std::abs(samples[i]) <= 4; };
    size_t start = 0;
    while (start < samples.size() && silent(start))
        ++start;
    size_t end = start;
    for (size_t quiet = 0; end < samples.size() && quiet < kGap; ++end)
        quiet = silent(end) ? quiet + 1 : 0;
    return {start, end};
}

TEST_F(MixTest, AWorldSoundAtTheCameraIsLouderThanTheSame3000PixelsAway)
{
    fs::create_directories(test::MixFile().parent_path());
    ASSERT_TRUE(Start()) << m_host->GetError();
    ASSERT_NE(GetOpenALContext(), nullptr);
    {
        DefinitionTableBase::LoadTablesOnce(1);
        LoadFrontEndDefinitions();
        LoadInGameDefinitions();
        GameSession session(std::make_shared<Persistent>());
        World world(&session);
        world.Camera.position = fpVector2(500.0f, 300.0f);
        AmbientLoopPlayer ambient(detail::GetSystemVariables().systemComponents->soundPlayer, nullptr,
                                  nullptr, world);
        // The one-second tone at the camera, then again far off once it has ended.
        for (const float x : {500.0f, 3500.0f}) {
            session.soundRequests.push_back({const_string_ref("test_tone"), x, 300.0f, 1.0f, 1.0f, false});
            ambient.Update(UpdateInfo{0.01f, 0.0, false});
            RunFor(1.5);
        }
    }
    ASSERT_TRUE(m_host->Stop()) << m_host->GetError();

    const std::vector<int16_t> samples = test::ReadMixSamples();
    const auto [start, end] = FirstSound(samples);
    ASSERT_LT(end, samples.size()) << "the near sound has a silence after it";
    const int16_t near = PeakBetween(samples, start, end);
    const int16_t far = PeakBetween(samples, end, samples.size());
    EXPECT_GT(near, 0.2 * 32767);
    EXPECT_GT(far, 4) << "the far sound is heard";
    EXPECT_LT(far, near / 3);
}

} // namespace
} // namespace vek
