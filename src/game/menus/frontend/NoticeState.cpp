/*
 * Lays a localized text into a shape of the state's sprite and draws it over that sprite. The
 * layout happens once, in the constructor and only if the sprite started; each draw reads the
 * shape's colour again, so the colour can change while the text keeps its place.
 */
#include "game/menus/frontend/NoticeState.h"

#include "engine/foundation/settings/LocalizationHandler.h"
#include "engine/foundation/color/PackedColor.h"
#include "engine/graphics/text/TextLayout.h"
#include "engine/runtime/assets/AssetHandler.h"
#include "engine/runtime/system/SystemComponents.h"

namespace vek {

NoticeState::NoticeState(System::MessageHandler sendMessage, SystemComponents& components,
                         const std::string& spriteFile, const std::string& spriteName,
                         const std::string& textId, int32_t nextState)
    : StartupState(std::move(sendMessage), components, spriteFile, ColorBlack()), m_nextState(nextState)
{
    if (StartSprite(spriteName))
        LayoutNotice(textId);
}

void NoticeState::LayoutNotice(const std::string& textId)
{
    // Reached only after StartSprite has succeeded, hence no check for a missing sprite.
    Sprite& sprite = *MutableSprite();
    // Shapes have their places only once the tree has been updated.
    sprite.Update(0.0f);
    fpRect area;
    std::string text;
    const std::shared_ptr<const Font> font = m_components.FindFont(kFontName);
    const LocalizationHandler* localization = LocalizationHandler::Instance();
    // Any missing piece leaves m_text null, which DrawOverSprite takes as nothing to draw.
    if (!sprite.GetShapeBounds(kTextShape, area) || !font || !m_components.assetHandler || !localization ||
        !localization->TryGetLine(textId, text))
        return;
    m_text = LayoutText(*m_components.assetHandler, *font, text, area, 0);
}

void NoticeState::DrawOverSprite(QuadBatch& batch)
{
    if (!m_text)
        return;
    // The sprite's own colour is the starting value and stands if the shape's lookup writes
    // nothing.
    Color4 color = GetSprite()->worldColor;
    GetSprite()->GetShapeColor(kTextShape, color, true, true);
    FontLayout::DrawAt(*m_text, batch, Color4::ToPackedPremultiplied(color));
}

} // namespace vek
