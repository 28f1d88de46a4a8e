/*
 * Loads a character from the bundle and makes its parts findable by name. Load checks the stored
 * size, parses the bytes and hands the result to SetData, which rejects repeated names, fills the
 * four indexes and then takes the data over. Textures are requested after that, since SetData
 * sizes their list. An exception leaves Load before the state becomes kLoaded.
 */
#include "engine/graphics/characters/RigidCharacterDefinition.h"

#include "engine/foundation/files/FileHandler.h"
#include "engine/foundation/files/PathUtils.h"
#include "engine/graphics/characters/RigidCharacterLoadError.h"
#include "engine/graphics/characters/RigidCharacterReader.h"
#include "engine/runtime/assets/AssetHandler.h"

#include <memory>

namespace vek {
namespace {

template <typename Item>
void BuildIndex(StringHashTable& index, const std::vector<Item>& items, const char* what, const std::string& label)
{
    std::vector<std::string> names;
    for (const Item& item : items)
        names.push_back(item.name);
    if (index.Build(names))
        return;
    // Runs only when Build refuses the names, to find the repeat for the message: a, b, a stops at
    // i = 2, j = 0.
    for (size_t i = 0; i < names.size(); ++i)
        for (size_t j = 0; j < i; ++j)
            if (names[i] == names[j])
                throw RigidCharacterLoadError(label + "@0: duplicate " + what + " name '" + names[i] + "'");
}

} // namespace

void RigidCharacterDefinition::Load(const char* name, AssetHandler& handler)
{
    SetLoadState(kLoading);
    const std::string path = name;
    const std::optional<uint64_t> stored = FileHandler::GetStoredSize(path, FileHandler::kBundle);
    if (!stored)
        throw RigidCharacterLoadError(path + "@0: file missing");
    if (*stored > RigidCharacterLimits::kMaxFileSize)
        throw RigidCharacterLoadError(path + "@0: file size exceeds limit " +
                                      std::to_string(RigidCharacterLimits::kMaxFileSize));
    std::shared_ptr<uint8_t[]> bytes;
    const size_t size = FileHandler::ReadFile(path, bytes, FileHandler::kBundle, false);
    SetData(ReadRigidCharacter(bytes.get(), size, path), path);
    m_folder = GetDirectoryWithSlash(path);
    for (size_t i = 0; i < m_data.shapes.size(); ++i)
        if (!m_data.shapes[i].texture.empty())
            m_textures[i] = handler.GetTexture(m_folder + m_data.shapes[i].texture);
    SetLoadState(kLoaded);
}

void RigidCharacterDefinition::SetData(RigidCharacterData data, const std::string& label)
{
    // The reader's own limits, 96 shapes and 32 emitter points, add up to exactly 128, so this can
    // stop only data that came another way.
    if (data.shapes.size() + data.emitters.size() > RigidCharacterLimits::kMaskBits)
        throw RigidCharacterLoadError(label + "@0: shapes and emitter points exceed limit " +
                                      std::to_string(RigidCharacterLimits::kMaskBits));
    BuildIndex(m_boneIndex, data.bones, "bone", label);
    BuildIndex(m_clipIndex, data.clips, "clip", label);
    BuildIndex(m_shapeIndex, data.shapes, "shape", label);
    BuildIndex(m_hitBoxIndex, data.hitBoxes, "hit box", label);
    // Moved after the indexes are built, because they take their names from data.
    m_data = std::move(data);
    m_textures.assign(m_data.shapes.size(), Texture());
}

} // namespace vek
