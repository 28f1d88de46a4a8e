/*
 * Surrounds the Menus state with what a test needs: running work queues, a music player that
 * writes down its calls, and a request callback that stores kind and id. A test calls Make, then
 * Enter to let the loading finish, then Run to pass time, and compares the recorded calls and
 * requests.
 */
#pragma once

#include "engine/audio/IMusicPlayer.h"
#include "engine/foundation/settings/SettingsHandler.h"
#include "engine/runtime/system/SystemMessage.h"
#include "engine/runtime/work/WorkQueues.h"
#include "game/menus/frontend/Menus.h"

#include "MainMenuFixture.h"

#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace vek::test {

// Records what the state asks of the music; plays while told to.
class MusicRecorder : public IMusicPlayer
{
public:
    void Stop(float) override
    {
        calls.push_back("stop");
        playing = false;
    }
    // Choosing a track leaves playing as it is; of the calls here only Start turns it on.
    void SetTrack(const std::string& track) override { calls.push_back("track " + track); }
    void Start(int32_t mode, float) override
    {
        calls.push_back("start " + std::to_string(mode));
        playing = true;
    }
    void Play(const std::string&, int32_t, float) override {}
    void SetPaused(bool) override {}
    bool IsPlaying() override { return playing; }
    void SetVolume(float, bool) override {}

    std::vector<std::string> calls;
    bool playing = false;
};

class MenusFixture : public MainMenuFixture
{
protected:
    void SetUp() override
    {
        MainMenuFixture::SetUp();
        CreateWorkQueues();
        m_components.musicPlayers[0] = &m_music;
    }
    void TearDown() override
    {
        System::StopWorkQueues();
        MainMenuFixture::TearDown();
    }

    std::unique_ptr<Menus> Make()
    {
        // The callback captures this fixture, so the Menus must not outlive it.
        return std::make_unique<Menus>(
            [this](const System::SystemMessage& message) {
                m_requests.push_back(message.kind);
                m_requestedStates.push_back(message.id);
                return 0;
            },
            m_components);
    }
    // Runs the worker's jobs and the deliveries they post until the state has entered.
    static void Enter(Menus& menus)
    {
        // Each round waits for the worker to fall idle, then pumps what it posted, since a
        // delivery may queue further jobs; after 100 rounds the load counts as failed.
        for (int i = 0; i < 100 && !menus.IsReady(); ++i) {
            while (GetThreadedWorkQueue()->IsBusy())
                std::this_thread::yield();
            GetPumpedWorkQueue()->Pump();
        }
        ASSERT_TRUE(menus.IsReady());
    }
    // The settings the front end shares with the intro state, as the engine's start-up registers them.
    static void RegisterStateSettings()
    {
        SettingsHandler& settings = *SettingsHandler::Instance();
        constexpr int kTemporary = SettingsHandler::kTemporary;
        constexpr int kInternal = SettingsHandler::kInternal;
        settings.Register("Cutscene.Name", "", "Intro", kTemporary, kInternal);
        settings.Register("Cutscene.SystemState", "", 4, kTemporary, kInternal);
        settings.Register("Menus.EndGame", "", 0, kTemporary, kInternal);
        settings.Register("Menus.TriggerMenu", "", "", kTemporary, kInternal);
    }
    static void Run(Menus& menus, float seconds)
    {
        UpdateInfo info;
        // A fixed step of 0.05 s: Run for 0.05 gives one update, for 0.1 two, and for zero none.
        info.dt = 0.05f;
        for (float t = 0.0f; t < seconds; t += info.dt)
            menus.Update(info);
    }

    MusicRecorder m_music;
    // Kinds and ids of the requests, in order.
    std::vector<int32_t> m_requests;
    // Filled in step with m_requests, so index i in both is the same request.
    std::vector<int64_t> m_requestedStates;
};

} // namespace vek::test
