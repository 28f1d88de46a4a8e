/*
 * Loads a particle set, resolves the textures its emitters name, and creates running effects from
 * it. The constructor does the loading, so later calls only look up names, and the effects share
 * the table and texture map with the manager and may outlive it.
 */
#include "engine/graphics/particles/ParticleManager.h"

#include "engine/foundation/settings/LogHandler.h"
#include "engine/graphics/particles/ParticleDefinitionTable.h"
#include "engine/runtime/assets/AssetHandler.h"
#include "engine/runtime/assets/AssetLoadError.h"

namespace vek {

ParticleManager::ParticleManager(AssetHandler& assets, const std::string& path)
{
    auto table = assets.Get<ParticleDefinitionTable>(const_string_ref(path));
    if (!table || table->GetLoadState() != Asset::kLoaded)
        throw AssetLoadError(path + ": particle set did not load");
    auto textures = std::make_shared<ParticleEffect::TextureMap>();
    for (const ParticleEffectDefinition* effect : table->GetAllEffects())
        for (const ParticleEmitterDefinition& emitter : effect->emitters) {
            // Looks each name up once, so an unknown texture is warned about once, however many
            // emitters use it. Its empty entry is still stored, and the effect draws with that.
            if (emitter.texture.empty() || textures->contains(emitter.texture))
                continue;
            const Texture texture = assets.GetTexture(emitter.texture);
            if (texture.IsEmpty())
                LogHandler::Log(LogChannel::kSystem, LogHandler::kWarning,
                                "Particle set '" + path + "': unknown texture '" + emitter.texture + "'");
            (*textures)[emitter.texture] = texture;
        }
    m_table = std::move(table);
    m_textures = std::move(textures);
}

std::shared_ptr<ParticleEffect> ParticleManager::CreateEffect(const std::string& name)
{
    // An unknown name passes a null definition, which the effect accepts. The counter gives
    // successive effects different seeds, so two of the same name do not move alike.
    return std::make_shared<ParticleEffect>(m_table->FindEffect(name), m_table, m_textures, m_nextSeed++);
}

bool ParticleManager::HasEffect(const std::string& name) const
{
    return m_table->FindEffect(name) != nullptr;
}

} // namespace vek
