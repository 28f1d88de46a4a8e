#pragma once

// Drives the whole engine through the headless host, with probe states that record every call.

#include "engine/foundation/settings/LogHandler.h"
#include "engine/graphics/batches/DrawContext.h"
#include "engine/graphics/batches/PrimitiveBatch.h"
#include "engine/graphics/batches/QuadBatch.h"
#include "engine/graphics/device/RecordingDevice.h"
#include "engine/graphics/text/Font.h"
#include "engine/graphics/text/TextLayout.h"
#include "engine/runtime/assets/AssetHandler.h"
#include "engine/runtime/input/IInputHandler.h"
#include "engine/runtime/system/StateSurface.h"
#include "engine/runtime/system/System.h"
#include "engine/runtime/system/SystemStates.h"
#include "engine/runtime/system/UpdateInfo.h"
#include "platform/shell/HeadlessHost.h"

#include "../../support/RecordedShapes.h"
#include "../../support/RecordedText.h"
#include "../../support/TestContent.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace vek::testing {

// Input handler whose frame event the test emits itself; it has no contexts.
class FakeInputHandler final : public IInputHandler
{
public:
    void AddContext(const std::shared_ptr<InputContext>&) override {}
    void ActivateContext(const std::string&) override {}
    void DeactivateContext(const std::string&) override {}
    std::shared_ptr<InputContext> GetContext(const std::string&) const override { return nullptr; }
    bool GetInputDisplayName(const std::string&, std::string&) const override { return false; }
    Event<UserInput&>& GetInputEvent() override { return m_inputEvent; }
    Event<ButtonEnum>& GetButtonEvent() override { return m_buttonEvent; }

private:
    Event<UserInput&> m_inputEvent;
    Event<ButtonEnum> m_buttonEvent;
};

// What one frame did, as the probes and the recorded batch saw it.
struct FrameRecord
{
    // Id of the state whose update ran, -1 when none did.
    int updated = -1;
    UpdateInfo info;
    // Frame time handed to the state's draw, -1 when no draw ran.
    float drawFrameTime = -1.0f;
    // Alpha of the black fade quad, -1 when none was drawn.
    int fadeAlpha = -1;
};

// Shared by all probe states; every hook may be empty.
struct ProbeLog
{
    std::vector<std::string> events;
    std::set<int> alive;
    int updated = -1;
    UpdateInfo lastInfo;
    float drawFrameTime = -1.0f;
    std::function<void(int id)> onUpdate;
    std::function<void(int id)> onDraw;
    std::function<void(int id)> onPreDraw;
    std::function<void(int id)> onInput;
};

class ProbeState final : public StateSurface
{
public:
    ProbeState(int id, ProbeLog& log) : m_id(id), m_log(log)
    {
        m_log.events.push_back("create " + std::to_string(id));
        m_log.alive.insert(id);
    }
    ~ProbeState() override
    {
        m_log.events.push_back("destroy " + std::to_string(m_id));
        m_log.alive.erase(m_id);
    }

    bool HandleInput(UserInput&) override
    {
        m_log.events.push_back("input " + std::to_string(m_id));
        if (m_log.onInput)
            m_log.onInput(m_id);
        return true;
    }
    void Update(const UpdateInfo& info) override
    {
        m_log.events.push_back("update " + std::to_string(m_id));
        m_log.updated = m_id;
        m_log.lastInfo = info;
        if (m_log.onUpdate)
            m_log.onUpdate(m_id);
    }
    void PreDraw(DrawContext&) override
    {
        if (m_log.onPreDraw)
            m_log.onPreDraw(m_id);
    }
    void Draw(DrawContext& context) override
    {
        m_log.drawFrameTime = context.frameTime;
        if (m_log.onDraw)
            m_log.onDraw(m_id);
    }

private:
    int m_id;
    ProbeLog& m_log;
};

class EngineHarness : public ::testing::Test
{
public:
    void TearDown() override { Stop(); }

    // Shuts the engine down and forgets every probe, so a table case can start afresh.
    void Stop()
    {
        if (!m_host)
            return;
        m_host->Stop();
        m_host.reset();
        m_log = ProbeLog();
        // Leave the process as it was found: other suites create their own log.
        if (!m_hadLog)
            LogHandler::Destroy();
    }

    // The global generator's seed of the next Start; none: from the clock.
    std::optional<uint32_t> randomSeed;

    // Starts the engine on the build's bundle with a probe state under each id (extra registrations may
    // follow). A failed start-up throws, which ends the test as failed before it touches what was never made.
    void Start(const std::vector<int>& probeIds, bool startInMenus = false, GameHooks hooks = {})
    {
        m_hadLog = LogHandler::Instance() != nullptr;
        auto extraRegistration = hooks.registerGameTypes;
        hooks.registerGameTypes = [this, probeIds, extraRegistration] {
            for (int id : probeIds) {
                System::RegisterState(id, [this, id](System::MessageHandler, SystemComponents&) {
                    return std::make_unique<ProbeState>(id, m_log);
                });
            }
            if (extraRegistration)
                extraRegistration();
        };
        auto components = std::make_shared<PlatformComponents>();
        components->inputHandler = m_input;
        components->quit = m_quit;
        components->randomSeed = randomSeed;
        HeadlessHostOptions options;
        options.contentFolder = test::ContentFolder().string();
        m_host = std::make_unique<HeadlessHost>(hooks, components, options);
        if (!m_host->Start(startInMenus))
            throw std::runtime_error("engine start-up failed: " + m_host->GetError());
    }

    FrameRecord Frame(float dt)
    {
        m_log.updated = -1;
        m_log.drawFrameTime = -1.0f;
        // Keep only this frame's draws.
        m_device.ClearRecords();
        EXPECT_TRUE(m_host->RunFrame(dt)) << m_host->GetError();
        FrameRecord record;
        record.updated = m_log.updated;
        record.info = m_log.lastInfo;
        record.drawFrameTime = m_log.drawFrameTime;
        for (const test::RecordedQuad& fill : test::RecordedFills(m_device))
            record.fadeAlpha = static_cast<int>(fill.color >> 24);
        return record;
    }

    // Enough 0.1 s frames to finish any switch, from any point of it.
    void RunUntilIdle()
    {
        for (int frame = 0; frame < 8; ++frame)
            Frame(0.1f);
    }

    // The colours of the places where the last frame drew `text` on one line in the debug font.
    std::vector<uint32_t> DrawnTextColours(const std::string& text) const
    {
        AssetHandler assets;
        const auto font = assets.Get<Font>(const_string_ref("debug_small"));
        const FontLayoutPtr layout = LayoutTextLine(assets, *font, text, fpRect(), 8);
        std::vector<uint32_t> colours;
        for (const test::DrawnText& drawn : test::FindDrawnText(test::RecordedQuads(m_device), *layout))
            colours.push_back(drawn.color);
        return colours;
    }

    std::vector<std::string> TakeEvents()
    {
        std::vector<std::string> events;
        events.swap(m_log.events);
        return events;
    }

    RecordingDevice m_device;
    ScopedGraphicsDevice m_installed{m_device};
    ProbeLog m_log;
    std::shared_ptr<FakeInputHandler> m_input = std::make_shared<FakeInputHandler>();
    // The platform's quit hook of the next Start; may be empty.
    std::function<void()> m_quit;
    std::unique_ptr<HeadlessHost> m_host;
    bool m_hadLog = false;
};

} // namespace vek::testing
