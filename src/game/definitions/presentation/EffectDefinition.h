#pragma once

#include "engine/foundation/definitions/DefinitionBase.h"
#include "engine/foundation/definitions/DefinitionTable.h"
#include "game/definitions/fields/SoundReference.h"

#include <cstdint>
#include <vector>

namespace vek {

// One particle effect of an effect definition.
struct EffectParticle
{
    enum FlagBits : uint8_t
    {
        kIsLit = 1 << 0,
        kIsLight = 1 << 1,
        kHideOnDisable = 1 << 2,
        kForceRestart = 1 << 3,
        kIgnoreRotation = 1 << 4,
        kDontMirror = 1 << 5,
        kScaleToParent = 1 << 6,
        kUseSmokeOverlay = 1 << 7,
    };
    enum OrderingType : int32_t
    {
        kInFront = 0,
        kBehind = 1,
        kBehindTiles = 2,
    };

    const_string_ref name; // a particle effect asset
    int32_t ordering = kInFront;
    uint8_t flags = 0; // FlagBits
};

// A short-lived or attached battle visual made of particle effects, with a sound when it spawns and one
// while it exists ("Definitions/effects.xml", stage 2).
class EffectDefinition : public DefinitionBase_AutoDecl<EffectDefinition>
{
public:
    static const DefinitionTable<EffectDefinition>& GetTable();

    void Parse(const pugi::xml_node& row) override;

    const_string_ref spawnSound;
    const_string_ref filterGroup;
    SoundReference constantSound;
    bool ignoreRotation = false;
    bool center = false;
    bool requireBone = false;
    std::vector<EffectParticle> particleEffects;
};

} // namespace vek
