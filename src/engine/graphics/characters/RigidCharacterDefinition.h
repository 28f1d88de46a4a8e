#pragma once

#include "engine/graphics/characters/RigidCharacterData.h"
#include "engine/graphics/characters/StringHashTable.h"
#include "engine/graphics/textures/Texture.h"
#include "engine/runtime/assets/Asset.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vek {

// The bones, shapes, hit boxes, emitter points and clips of one ".kbz" character ("Character"), named by
// its bundle path with ".kbz", with name indexes and the shapes' textures (relative to the file's folder).
// Loading throws RigidCharacterLoadError.
class RigidCharacterDefinition : public Asset
{
public:
    void Load(const char* name, AssetHandler& handler) override;
    // For tools and tests: checks and indexes data; textures stay empty. Throws RigidCharacterLoadError.
    void SetData(RigidCharacterData data, const std::string& label);

    const RigidCharacterData& GetData() const { return m_data; }
    // The folder of the file, with its slash: "Characters/Crew/".
    const std::string& GetFolder() const { return m_folder; }
    const Texture& GetShapeTexture(size_t shape) const { return m_textures[shape]; }

    std::optional<int32_t> FindBone(std::string_view name) const { return m_boneIndex.Find(name); }
    std::optional<int32_t> FindClip(std::string_view name) const { return m_clipIndex.Find(name); }
    std::optional<int32_t> FindShape(std::string_view name) const { return m_shapeIndex.Find(name); }
    std::optional<int32_t> FindHitBox(std::string_view name) const { return m_hitBoxIndex.Find(name); }
    const StringHashTable& GetBoneIndex() const { return m_boneIndex; }

private:
    RigidCharacterData m_data;
    std::string m_folder;
    std::vector<Texture> m_textures;
    StringHashTable m_boneIndex;
    StringHashTable m_clipIndex;
    StringHashTable m_shapeIndex;
    StringHashTable m_hitBoxIndex;
};

} // namespace vek
