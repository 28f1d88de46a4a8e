/*
 * Loads a sprite set on construction, plays a sprite from it and asks for the next state when that
 * sprite ends, is missing or is cut short by a press. Derived classes call StartSprite to begin
 * playing and may chain further sprites through ShowNextOnFinish. HandleInput just records the
 * press; Update decides when the state is over and sends the message. Both Update and Draw work on
 * m_sprite, which is null until a start succeeds.
 */
#include "game/menus/frontend/StartupState.h"

#include "engine/foundation/settings/LogHandler.h"
#include "engine/foundation/color/PackedColor.h"
#include "engine/foundation/math/fpMatrix4.h"
#include "engine/graphics/device/BlendMode.h"
#include "engine/graphics/batches/DrawContext.h"
#include "engine/graphics/batches/QuadBatch.h"
#include "engine/graphics/view/Screen.h"
#include "engine/graphics/sprites/SpriteManager.h"
#include "engine/runtime/assets/AssetHandler.h"
#include "engine/runtime/system/SystemComponents.h"
#include "engine/runtime/system/UpdateInfo.h"
#include "engine/runtime/input/UserInput.h"
#include "engine/ui/menus/MenuInput.h"
#include "game/menus/frontend/ScreenFill.h"

namespace vek {
namespace {

void LogMissing(const std::string& what)
{
    LogHandler::Log(LogChannel::kAssets, LogHandler::kWarning, what);
}

std::shared_ptr<SpriteManager> LoadSprites(AssetHandler* assets, const std::string& file)
{
    if (!assets)
        return nullptr;
    // This runs in the constructor's initialiser list, so a load error that got out would abort
    // the construction; it is logged and becomes a null set instead.
    try {
        std::shared_ptr<SpriteManager> sprites = assets->GetSpriteManager(const_string_ref(file));
        if (sprites && sprites->GetLoadState() == Asset::kLoaded)
            return sprites;
        LogMissing("Sprite set '" + file + "' did not load");
    } catch (const AssetLoadError& error) {
        LogMissing(error.what());
    }
    return nullptr;
}

} // namespace

StartupState::StartupState(System::MessageHandler sendMessage, SystemComponents& components,
                           const std::string& spriteFile, uint32_t fillColor)
    : m_components(components), m_sendMessage(std::move(sendMessage)),
      m_sprites(LoadSprites(components.assetHandler, spriteFile)), m_spriteFile(spriteFile),
      m_fillColor(fillColor)
{
}

bool StartupState::StartSprite(const std::string& name)
{
    // The old sprite is dropped even when the new name is not found, and the null left behind
    // makes Update end the state.
    m_sprite = m_sprites ? m_sprites->CreateSprite(name) : nullptr;
    if (!m_sprite) {
        // A missing set was logged when it failed to load.
        if (m_sprites)
            LogMissing("Sprite set '" + m_spriteFile + "' has no sprite '" + name + "'");
        return false;
    }
    const fpRect& screen = Screen::Get(0).visibleRect;
    m_sprite->Reset();
    m_sprite->stopAtEnd = true;
    // The origin counts too: a visible area at x 100 that is 800 wide has its centre at x 500.
    m_sprite->SetPosition(fpVector2(screen.x + screen.width / 2.0f, screen.y + screen.height / 2.0f));
    return true;
}

bool StartupState::HandleInput(UserInput& input)
{
    if (!InputHasAnyPress(input))
        return false;
    m_done = true;
    return true;
}

void StartupState::Update(const UpdateInfo& info)
{
    if (m_sprite)
        m_sprite->Update(info.dt);
    bool ended = m_done || !m_sprite;
    // A press wins over chaining: with m_done set, ShowNextOnFinish is not asked and the remaining
    // sprites are skipped.
    if (!ended && m_sprite->finished)
        ended = !ShowNextOnFinish();
    if (ended)
        m_sendMessage(System::SystemMessage{1, GetNextState()});
}

void StartupState::Draw(DrawContext& context)
{
    const bool main = context.screenIndex == 0;
    FillScreen(context, main ? m_fillColor : ColorBlack());
    if (!main || !m_sprite || !context.quadBatch)
        return;
    context.quadBatch->Begin(kBlendAlpha, fpMatrix4::Identity());
    m_sprite->Draw(*context.quadBatch);
    DrawOverSprite(*context.quadBatch);
    context.quadBatch->End();
}

void StartupState::DrawOverSprite(QuadBatch&) {}

} // namespace vek
