/*
 * Resolves a set's name to its definition row and turns each entry into held references. A plain
 * entry goes straight to LoadMember, while a folder entry is first expanded into textures or
 * files. Textures end up in m_textures by their physical texture, and other assets are created
 * through the handler under a type looked up in AssetTypeRegistry. Problems with single members
 * are only logged, so just a missing row gives kFailed.
 */
#include "engine/runtime/assets/AssetSet.h"

#include "engine/foundation/files/FileHandler.h"
#include "engine/foundation/settings/LogHandler.h"
#include "engine/foundation/files/PathUtils.h"
#include "engine/runtime/assets/AssetHandler.h"
#include "engine/runtime/assets/AssetTypeRegistry.h"

#include <boost/format.hpp>

namespace vek {

AssetSet::AssetSet()
{
    // One element per bucket and at least 16 buckets let the first 16 physical textures go in
    // without a rehash.
    m_textures.max_load_factor(1.0f);
    m_textures.rehash(16);
}

void AssetSet::Load(const char* name, AssetHandler& handler)
{
    SetLoadState(kLoading);
    const auto definition = AssetSetDefinition::GetTable().Find(name);
    if (!definition) {
        SetLoadState(kFailed);
        return;
    }
    SetPersistence(definition->GetPersistence());
    for (const AssetSetDefinition::Entry& entry : definition->GetEntries())
        LoadEntry(entry, handler);
    SetLoadState(kLoaded);
}

void AssetSet::LoadEntry(const AssetSetDefinition::Entry& entry, AssetHandler& handler)
{
    if (!entry.folder) {
        LoadMember(entry.type, entry.path, handler);
        return;
    }
    if (entry.type == "Texture") {
        // The TextureSet is temporary and dies on return; the physical textures copied into
        // m_textures are what stays held.
        const std::unique_ptr<TextureSet> textures =
            handler.LoadTextureSet(entry.path, TextureHandler::kFullPathKeys);
        for (const auto& [key, texture] : textures->GetTextures())
            AddTexture(texture);
        return;
    }
    const char* pattern = entry.type == "SpriteSet"   ? "spriteset.dat"
                          : entry.type == "Character" ? "*.kbz"
                                                      : nullptr;
    // Other types have no file pattern for folders, so the entry is skipped with a warning and the
    // rest of the set goes on loading.
    if (pattern == nullptr) {
        Warn((boost::format("folder entry '%1%' of type %2% loads nothing") % entry.path % entry.type).str());
        return;
    }
    std::vector<std::string> files;
    FileHandler::FindFiles(entry.path, pattern, files, false, FileHandler::kBundle);
    // A sprite set is named by the folder that holds its "spriteset.dat".
    for (const std::string& file : files)
        LoadMember(entry.type, entry.type == "SpriteSet" ? GetDirectory(file) : file, handler);
}

void AssetSet::LoadMember(const std::string& type, const std::string& name, AssetHandler& handler)
{
    // Textures are handled before the registry lookup because they are kept by physical texture,
    // not as an Asset member.
    if (type == "Texture") {
        const Texture texture = handler.GetTexture(name);
        if (texture.IsEmpty())
            Warn((boost::format("texture '%1%' not found") % name).str());
        AddTexture(texture);
        return;
    }
    const auto registered = AssetTypeRegistry::Instance().FindType(type);
    if (!registered) {
        Warn((boost::format("member '%1%' has the unregistered type %2%") % name % type).str());
        return;
    }
    const std::shared_ptr<Asset> member = handler.GetOrCreate({*registered, const_string_ref(name)});
    // Both checks are needed: a non-null asset can still be in a state other than kLoaded, and
    // such a member must not reach m_members.
    if (member && member->GetLoadState() == kLoaded)
        m_members.push_back(member);
    else
        Warn((boost::format("member %1% '%2%' did not load") % type % name).str());
}

void AssetSet::AddTexture(const Texture& texture)
{
    // An empty texture is dropped here, so callers need not filter; two textures on one physical
    // texture leave a single element.
    if (!texture.IsEmpty())
        m_textures.insert(texture.physical);
}

void AssetSet::Warn(const std::string& message) const
{
    LogHandler::Log(LogChannel::kAssets, LogHandler::kWarning,
                    (boost::format("Asset set '%1%': %2%") % GetName() % message).str());
}

} // namespace vek
