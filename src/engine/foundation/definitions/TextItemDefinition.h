#pragma once

#include "engine/foundation/definitions/DefinitionBase.h"
#include "engine/foundation/definitions/DefinitionTable.h"

#include <cstdint>

namespace vek {

// An image that text markup can place inline ("Definitions/textitems.xml", stage 0).
class TextItemDefinition : public DefinitionBase_AutoDecl<TextItemDefinition>
{
public:
    static const DefinitionTable<TextItemDefinition>& GetTable();

    void Parse(const pugi::xml_node& row) override;

    const_string_ref GetImage() const { return m_image; }
    // Pixels.
    int32_t GetCenterOffsetY() const { return m_centerOffsetY; }
    float GetScale() const { return m_scale; }
    // Whether the text colour tints the image.
    bool IsTintable() const { return m_tintable; }

private:
    const_string_ref m_image;
    int32_t m_centerOffsetY = 0;
    float m_scale = 1.0f;
    bool m_tintable = false;
};

} // namespace vek
