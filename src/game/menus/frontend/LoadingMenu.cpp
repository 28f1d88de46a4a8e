/*
 * Paints black over each screen it is drawn on and, on screen 0, a sprite and a line of text that
 * share one fade. StartLoading requests the sprite set, OnLoaded makes the sprite and calls Show,
 * and Update then moves the timer that gives both their alpha. After Hide the owner keeps updating
 * until IsHidden reports true, then releases the overlay.
 */
#include "game/menus/frontend/LoadingMenu.h"

#include "engine/foundation/color/PackedColor.h"
#include "engine/foundation/math/fpMatrix4.h"
#include "engine/graphics/device/BlendMode.h"
#include "engine/graphics/batches/DrawContext.h"
#include "engine/graphics/batches/QuadBatch.h"
#include "engine/graphics/view/Screen.h"
#include "engine/graphics/sprites/SpriteManager.h"
#include "engine/graphics/text/TextLayout.h"
#include "engine/runtime/assets/AssetHandler.h"
#include "engine/runtime/system/SystemComponents.h"
#include "engine/runtime/work/WorkQueues.h"
#include "game/menus/frontend/ScreenFill.h"

#include <algorithm>

namespace vek {
namespace {

fpVector2 MainScreenCentre()
{
    const fpRect& rect = Screen::Get(0).visibleRect;
    return {rect.x + rect.width / 2.0f, rect.y + rect.height / 2.0f};
}

} // namespace

LoadingMenu::LoadingMenu(SystemComponents& components) : m_components(components) {}

void LoadingMenu::StartLoading()
{
    // Weak, so a load still under way does not keep a released overlay alive.
    const std::weak_ptr<LoadingMenu> self = shared_from_this();
    m_components.assetHandler->LoadSpriteManagerAsync(
        const_string_ref(kSpriteSet),
        [self](std::shared_ptr<const SpriteManager> sprites) {
            if (const std::shared_ptr<LoadingMenu> menu = self.lock())
                menu->OnLoaded(sprites);
        },
        *GetPumpedWorkQueue());
}

void LoadingMenu::OnLoaded(const std::shared_ptr<const SpriteManager>& sprites)
{
    // A failed load leaves the overlay without a sprite; the black and any text still draw.
    if (!sprites)
        return;
    // "high": at hand again after the flushes of later state switches.
    sprites->RaisePersistence(ParseAssetPersistence("high"));
    m_sprite = sprites->CreateSprite(kSpriteName);
    if (m_sprite) {
        m_sprite->SetPosition(MainScreenCentre());
        m_sprite->Update(0.0f);
    }
    Show("");
}

void LoadingMenu::Show(const std::string& text)
{
    m_hiding = false;
    m_fadeTimer = 0.0f;
    if (m_sprite)
        m_sprite->Reset();
    m_text.reset();
    if (text.empty())
        return;
    const std::shared_ptr<Font> font = m_components.assetHandler->FindFont(const_string_ref(kFontName));
    if (!font)
        return;
    const fpRect& screen = Screen::Get(0).visibleRect;
    const fpRect box(screen.x, screen.y + screen.height / 2.0f + kTextOffset, screen.width, kTextBoxHeight);
    m_text = LayoutTextLine(*m_components.assetHandler, *font, text, box, 1);
    // Transparent until the next Update works out the fade.
    m_textColor = 0;
}

void LoadingMenu::Hide()
{
    if (m_hiding)
        return;
    m_hiding = true;
    // Starts from full opacity even when the fade-in had not finished.
    m_fadeTimer = kFadeTime;
}

void LoadingMenu::Update(float dt)
{
    m_fadeTimer += m_hiding ? -dt : dt;
    const float alpha = std::clamp(m_fadeTimer / kFadeTime, 0.0f, 1.0f);
    if (m_sprite) {
        m_sprite->SetColor(Color4(1.0f, 1.0f, 1.0f, alpha));
        m_sprite->Update(dt);
    }
    // The same byte in all four channels: 0.075 s into the fade-in alpha is 0.5, c is 127 and the
    // colour 0x7F7F7F7F.
    const auto c = static_cast<uint32_t>(alpha * 255.0f);
    m_textColor = c | (c << 8) | (c << 16) | (c << 24);
}

void LoadingMenu::Draw(DrawContext& context)
{
    // The black takes no part in the fade: it covers the screen until the owner lets the overlay
    // go.
    FillScreen(context, ColorBlack());
    if (context.screenIndex != 0 || (!m_sprite && !m_text) || !context.quadBatch)
        return;
    context.quadBatch->Begin(kBlendAlpha, fpMatrix4::Identity());
    if (m_sprite)
        m_sprite->Draw(*context.quadBatch);
    if (m_text)
        FontLayout::DrawAt(*m_text, *context.quadBatch, m_textColor);
    context.quadBatch->End();
}

std::shared_ptr<LoadingMenu> MakeLoadingMenu(SystemComponents& components)
{
    return std::make_shared<LoadingMenu>(components);
}

} // namespace vek
