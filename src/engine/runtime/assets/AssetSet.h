#pragma once

#include "engine/graphics/textures/PhysicalTexture.h"
#include "engine/graphics/textures/Texture.h"
#include "engine/runtime/assets/Asset.h"
#include "engine/runtime/assets/AssetSetDefinition.h"

#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

namespace vek {

// A named group of assets and textures loaded together from its row of "Definitions/assetsets.xml".
// Holding the set keeps its members and textures alive. A name without a row fails the set (no exception);
// a member that does not load is left out, with a warning, and the set still loads.
class AssetSet : public Asset
{
public:
    AssetSet();

    void Load(const char* name, AssetHandler& handler) override;

    // The members that loaded, in load order.
    const std::vector<std::shared_ptr<Asset>>& GetMembers() const { return m_members; }
    // Each physical texture once, however many of the set's textures live on it.
    const std::unordered_set<std::shared_ptr<PhysicalTexture>>& GetTextures() const { return m_textures; }

private:
    void LoadEntry(const AssetSetDefinition::Entry& entry, AssetHandler& handler);
    void LoadMember(const std::string& type, const std::string& name, AssetHandler& handler);
    void AddTexture(const Texture& texture);
    void Warn(const std::string& message) const;

    std::vector<std::shared_ptr<Asset>> m_members;
    std::unordered_set<std::shared_ptr<PhysicalTexture>> m_textures;
};

} // namespace vek
