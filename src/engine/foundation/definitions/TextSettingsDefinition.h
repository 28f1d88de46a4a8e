#pragma once

#include "engine/foundation/definitions/DefinitionBase.h"
#include "engine/foundation/definitions/DefinitionTable.h"

#include <cstdint>

namespace vek {

// Named text settings that labels use ("Definitions/textsettings.xml", stage 0).
class TextSettingsDefinition : public DefinitionBase_AutoDecl<TextSettingsDefinition>
{
public:
    static const DefinitionTable<TextSettingsDefinition>& GetTable();

    void Parse(const pugi::xml_node& row) override;

    const_string_ref GetFont() const { return m_font; }
    float GetBaseScale() const { return m_baseScale; }
    // The smallest scale a label may shrink its text to, in that many steps.
    float GetDynamicScaleMin() const { return m_dynamicScaleMin; }
    int32_t GetDynamicScaleAttempts() const { return m_dynamicScaleAttempts; }

private:
    const_string_ref m_font;
    float m_baseScale = 1.0f;
    float m_dynamicScaleMin = 1.0f;
    int32_t m_dynamicScaleAttempts = 3;
};

} // namespace vek
