/*
 * Connects the view's tick and draw calls to the engine. The constructor builds the input chain
 * from the handler outwards (handler, injector, router) and then starts the engine with that
 * handler; the destructor takes things down in the opposite order. Each Tick stores its frame
 * time, which the following PreDraw and Draw pass on in their contexts.
 */
#include "platform/shell/SystemHandler.h"

#include "engine/foundation/settings/SettingsHandler.h"
#include "engine/graphics/batches/DrawContext.h"
#include "engine/graphics/device/Framebuffer.h"
#include "engine/graphics/device/VertexBufferPool.h"
#include "engine/runtime/input/InputHandler.h"
#include "engine/runtime/system/PlatformComponents.h"
#include "engine/runtime/system/System.h"
#include "engine/runtime/system/SystemEvents.h"
#include "platform/audio/OpenALSoundSystem.h"
#include "platform/shell/EngineLaunch.h"
#include "platform/shell/PlatformScreen.h"

#include <utility>

namespace vek {
namespace {

// Only a setting makes the desktop count as a phone.
bool IsPhone()
{
    // Without a settings handler the answer is no, so the settings must be loaded before a
    // SystemHandler is made.
    const SettingsHandler* settings = SettingsHandler::Instance();
    return settings != nullptr && settings->GetBool(EngineLaunch::kForcePhoneSetting);
}

} // namespace

SystemHandler::SystemHandler(GLView& view, const GameHooks& gameHooks, std::function<void()> quit,
                             std::optional<uint32_t> randomSeed)
    : m_view(view), m_isPhone(IsPhone())
{
    m_view.SetDrawDelegate(this);
    m_view.SetTickDelegate(this);
    PlatformScreen::Init(m_view.GetSizeInPixels(), m_isPhone);
    // The desktop never dims or locks while the game runs.
    SDL_DisableScreenSaver();
    // The injector refers to the handler and the router to the injector. The members are declared
    // in that order, so they are destroyed in the reverse one and no reference dangles.
    m_inputHandler = EngineLaunch::CreateControlsInput();
    m_injector = std::make_unique<InputHandlerInjector>(*m_inputHandler);
    m_router = std::make_unique<SdlInputRouter>(*m_injector);
    m_router->SetWindowSizes(m_view.GetSizeInPixels(), m_view.GetSizeInPoints());
    if (m_isPhone)
        m_router->GetRecogniser().SetTwoFingerTouchDistance(kPhoneTwoFingerDistance);
    auto components = std::make_shared<PlatformComponents>();
    components->inputHandler = m_inputHandler;
    components->quit = std::move(quit);
    components->randomSeed = randomSeed;
    // The sound system is installed before the engine starts and removed only after
    // System::Shutdown, so it is there for the engine's whole life.
    InstallOpenALSoundSystem();
    System::Init(components, false, gameHooks);
    if (SystemEvents* events = SystemEvents::Instance())
        events->GetChannel(SystemEvents::kPlatformStartupFinished).Emit();
    VertexBufferPool::Init(1);
}

SystemHandler::~SystemHandler()
{
    VertexBufferPool::Clear();
    System::Shutdown();
    UninstallOpenALSoundSystem();
    m_view.SetTickDelegate(nullptr);
    m_view.SetDrawDelegate(nullptr);
}

void SystemHandler::Tick(float dt)
{
    m_frameTime = dt;
    // Desktop and scripted input are both injected before the handler's update, so they count in
    // this frame's engine tick and not the next.
    m_router->InjectFrame(dt);
    if (m_frameInput)
        m_frameInput(*m_injector, dt);
    // A failed engine calls no state, and may lack the definitions the pointer recognition reads.
    if (!System::IsFailed())
        m_inputHandler->Update(dt);
    System::Tick(dt);
}

void SystemHandler::PreDraw()
{
    VertexBufferPool::NextFrame();
    DrawContext context;
    // The pre-draw belongs to no particular screen, hence the index -1; Draw keeps the context's
    // default index.
    context.screenIndex = -1;
    context.frameTime = m_frameTime;
    System::PreDraw(context);
}

void SystemHandler::Draw()
{
    DrawContext context;
    context.frameTime = m_frameTime;
    System::Draw(context);
}

void SystemHandler::RegisterDefaultFramebuffer(uint32_t framebuffer)
{
    SetDefaultFramebuffer(framebuffer);
}

void SystemHandler::OnResize()
{
    m_view.LayoutSubviews();
    // The phone answer is the one stored at construction, so a resize cannot change it midway
    // through a run.
    PlatformScreen::Init(m_view.GetSizeInPixels(), m_isPhone);
    m_router->SetWindowSizes(m_view.GetSizeInPixels(), m_view.GetSizeInPoints());
}

} // namespace vek
