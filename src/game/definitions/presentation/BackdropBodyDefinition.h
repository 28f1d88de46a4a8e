#pragma once

#include "engine/foundation/definitions/DefinitionBase.h"
#include "engine/foundation/definitions/DefinitionTable.h"
#include "game/definitions/presentation/BackdropTransform.h"

#include <string>

namespace vek {

// One moving body of an animated backdrop: its bone-animated character and where it goes when it leaves
// ("Definitions/backdrop_bodies.xml", stage 2).
class BackdropBodyDefinition : public DefinitionBase_AutoDecl<BackdropBodyDefinition>
{
public:
    static const DefinitionTable<BackdropBodyDefinition>& GetTable();

    void Parse(const pugi::xml_node& row) override;

    const std::string& GetCharacterAsset() const { return m_characterAsset; }
    float GetTimeScale() const { return m_timeScale; }
    // Drawn without depth.
    bool IsDepthless() const { return m_depthless; }
    const BackdropTransform& GetOutTransform() const { return m_outTransform; }

private:
    std::string m_characterAsset;
    float m_timeScale = 1.0f;
    bool m_depthless = false;
    BackdropTransform m_outTransform;
};

} // namespace vek
