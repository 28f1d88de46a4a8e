#pragma once

#include "engine/graphics/text/FontLayout.h"
#include "game/menus/frontend/StartupState.h"

#include <string>

namespace vek {

// A start-up notice on black: the state's sprite with a localized text laid out in its "text_area" shape
// and drawn in that shape's colour. A missing shape, font "body_large" or line shows no text.
class NoticeState : public StartupState
{
public:
    static constexpr const char* kTextShape = "text_area";
    static constexpr const char* kFontName = "body_large";

    const FontLayout* GetText() const { return m_text.get(); }

protected:
    NoticeState(System::MessageHandler sendMessage, SystemComponents& components,
                const std::string& spriteFile, const std::string& spriteName, const std::string& textId,
                int32_t nextState);

private:
    int32_t GetNextState() const override { return m_nextState; }
    void DrawOverSprite(QuadBatch& batch) override;
    void LayoutNotice(const std::string& textId);

    int32_t m_nextState;
    FontLayoutPtr m_text;
};

} // namespace vek
