#pragma once

#include "engine/foundation/containers/Event.h"
#include "engine/foundation/math/fpMatrix4.h"
#include "engine/graphics/text/FontLayout.h"
#include "engine/ui/menus/MenuItem.h"
#include "engine/ui/widgets/TextSource.h"

#include <string>

namespace vek {

class Font;

// One text in the widget rectangle: a localised line by id with positional arguments, or a literal.
// Lays out again only when something changed; a pure move only shifts the transform. Main thread only.
class Label : public MenuItem
{
public:
    static constexpr const char* kMissingArgs = TextSource::kMissingArgs;

    Label(MenuComponents* context, MenuItem* parent, const MenuItemDesc& desc, Sprite* node, int32_t creationFlags);

    void SetTextId(const std::string& id);
    void SetText(const std::string& text);
    void SetArgument(size_t index, const std::string& value);
    const std::string& GetTextId() const { return m_text.GetTextId(); }
    std::string GetDisplayText() const { return m_text.GetDisplayText(); }

    void SetFont(Font* font);
    void SetAlignment(int alignment);
    Font* GetFont() const { return m_font; }
    int GetAlignment() const { return m_textAlignment; }

    void Layout();
    fpRect GetTextBounds();
    bool FitsText();
    // The current layout, null when there is none.
    const FontLayout* GetFontLayout() const { return m_layout.get(); }

    void Update(const UpdateInfo& info) override;
    void Draw(DrawContext& context) override;

private:
    void ReadAttributes(const MenuItemDesc& desc);
    void OnLanguageChanged();

    bool m_dirty = true;
    fpRect m_lastLayoutRect;
    Font* m_font = nullptr;
    int m_textAlignment = 0;
    int m_lineMode = 0;
    int m_visibleCharacters = -1;
    TextSource m_text;
    float m_baseScale = 1.0f;
    float m_minimumScale = 1.0f;
    int m_attempts = 0;
    FontLayoutPtr m_layout;
    fpMatrix4 m_transform = fpMatrix4::Identity();
    Event<>::ConnectionHandle m_languageConnection;
    bool m_overflow = false;
};

} // namespace vek
