#pragma once

#include "engine/audio/SoundSystem.h"
#include "engine/foundation/settings/LogHandler.h"
#include "engine/runtime/system/PlatformComponents.h"
#include "game/session/game/GameStartupHooks.h"
#include "platform/shell/HeadlessHost.h"

#include "../support/TempFolder.h"
#include "../support/TestContent.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace vek::test {

// The engine on the sample bundle with the executable's start-up hooks, a fresh writable root and a fresh
// settings file, so that nothing touches the real home.
class GameHostTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_hadLog = LogHandler::Instance() != nullptr;
        const char* config = std::getenv("XDG_CONFIG_HOME");
        m_oldConfigHome = config ? std::optional<std::string>(config) : std::nullopt;
        ::setenv("XDG_CONFIG_HOME", (m_temp / "config").c_str(), 1);
        m_options.contentFolder = ContentFolder();
        m_options.userDataFolder = m_temp / "data";
        m_options.platformServices = true;
        AddGameStartupHooks(m_hooks);
    }

    void TearDown() override
    {
        m_host.reset();
        SetSoundSystemHooks({});
        if (m_oldConfigHome)
            ::setenv("XDG_CONFIG_HOME", m_oldConfigHome->c_str(), 1);
        else
            ::unsetenv("XDG_CONFIG_HOME");
        if (!m_hadLog)
            LogHandler::Destroy();
    }

    HeadlessHost& MakeHost()
    {
        m_platform = std::make_shared<PlatformComponents>();
        m_host = std::make_unique<HeadlessHost>(m_hooks, m_platform, m_options);
        return *m_host;
    }

    // A copy of the sample content to spoil.
    void UseContentCopy()
    {
        std::filesystem::copy(ContentFolder(), m_temp / "content", std::filesystem::copy_options::recursive);
        m_options.contentFolder = m_temp / "content";
    }

    TempFolder m_temp;
    GameHooks m_hooks;
    HeadlessHostOptions m_options;
    // What the host was given; the input handler it made is in it.
    std::shared_ptr<PlatformComponents> m_platform;
    std::unique_ptr<HeadlessHost> m_host;
    std::optional<std::string> m_oldConfigHome;
    bool m_hadLog = false;
};

} // namespace vek::test
