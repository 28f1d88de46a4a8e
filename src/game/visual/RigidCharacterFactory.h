#pragma once

#include "engine/foundation/math/fpRect.h"
#include "engine/foundation/math/fpVector2.h"
#include "engine/graphics/textures/Texture.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vek {

class AssetHandler;
class HandledRigidCharacter;
class ParticleEffect;
class ParticleManager;
class RigidCharacter;
struct EffectParticle;

// An attached effect to draw, with the entry whose flags and ordering say how; valid while its character
// lives.
struct CollectedEmitter
{
    ParticleEffect* effect = nullptr;
    const EffectParticle* entry = nullptr;
};

// Makes one owner's rigid characters with the particle effects their emitter points name, advances the
// animation and the effects together and measures a character with them. Each owner has its own, with its
// own particle set "Effects/ingame.pe". Built on any thread; the characters are then used on one. Draws
// nothing: owners draw the character and the collected effects.
class RigidCharacterFactory
{
public:
    static constexpr const char* kParticleSet = "Effects/ingame.pe";

    // A particle set that does not load is logged; the characters then carry no effects.
    explicit RigidCharacterFactory(AssetHandler& assets);
    RigidCharacterFactory(const RigidCharacterFactory&) = delete;
    RigidCharacterFactory& operator=(const RigidCharacterFactory&) = delete;
    ~RigidCharacterFactory();

    // A HandledRigidCharacter of the ".kbz" asset (the extension is added to a name without it), loaded on
    // this thread on first use; empty when it does not load, which its loader logs once.
    std::shared_ptr<RigidCharacter> Create(const std::string& name);
    // A texture by its bundle path, for shapes drawn with another texture than their own; empty when it
    // does not load.
    Texture GetTexture(const std::string& path);

    // Callers place, scale, turn and tint the character first. The animation advances by characterDt when
    // given, else by dt; the attached effects, which follow their points from offset, always by dt.
    static void Update(RigidCharacter& character, const fpVector2& offset, float dt,
                       std::optional<float> characterDt = std::nullopt);
    // Appends the character's effects, then its children's, depth first; an effect whose entry hides on
    // disable is left out while stopped. The caller empties the list.
    static void CollectEmitters(const RigidCharacter& character, std::vector<CollectedEmitter>& list);
    // Bit 31 of the mask measures the visible own shapes, bits 0-30 the children whose masks share one;
    // attached effects always count. A box of nothing is the character's position with no size.
    static fpRect GetRigidCharacterBounds(const RigidCharacter& character, int32_t mask);
    // False for a character this factory did not make.
    static bool HasLightEmitter(const RigidCharacter& character);

private:
    // Every "Particle" property of every emitter point, in order.
    void AttachEffects(HandledRigidCharacter& character);
    static void UpdateEmitters(RigidCharacter& character, const fpVector2& offset, float dt,
                               bool inheritedHidden);

    AssetHandler& m_assets;
    std::unique_ptr<ParticleManager> m_particles;
};

} // namespace vek
