#pragma once

#include "engine/foundation/definitions/DefinitionBase.h"
#include "engine/foundation/definitions/DefinitionTable.h"
#include "game/definitions/presentation/BackdropTransform.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace vek {

enum BackdropBlendType : int32_t
{
    kBackdropBlendOpaque = 0,
    kBackdropBlendAlpha = 1,
    kBackdropBlendAdditive = 2,
};

// One background picture of a backdrop.
struct BackdropLayer
{
    std::string asset;
    int32_t scaleMode = 0; // 1 tiled, 0 stretched
    int32_t blendMode = kBackdropBlendOpaque;
};

// A particle effect of a backdrop.
struct BackdropEffect
{
    const_string_ref effect; // an effect definition
    fpVector2 offset{0.0f, 0.0f};
};

// An animated picture behind menus and battles: background layers, one static background, the places of
// its bodies and its particle effects ("Definitions/backdrops.xml", stage 2).
class BackdropDefinition : public DefinitionBase_AutoDecl<BackdropDefinition>
{
public:
    BackdropDefinition();

    static const DefinitionTable<BackdropDefinition>& GetTable();

    void Parse(const pugi::xml_node& row) override;

    const std::vector<BackdropLayer>& GetBackgrounds() const { return m_backgrounds; }
    const BackdropLayer& GetStaticBackground() const { return m_staticBackground; }
    // Keyed by body name.
    const std::unordered_map<std::string, BackdropTransform>& GetBodyTransforms() const
    {
        return m_bodyTransforms;
    }
    const std::vector<BackdropEffect>& GetEffects() const { return m_effects; }

private:
    std::vector<BackdropLayer> m_backgrounds;
    BackdropLayer m_staticBackground;
    std::unordered_map<std::string, BackdropTransform> m_bodyTransforms;
    std::vector<BackdropEffect> m_effects;
};

// "opaque" 0, "alpha" 1, "additive" 2; any other word, and no word, 1.
int32_t ParseBackdropBlendMode(std::string_view word);

} // namespace vek
