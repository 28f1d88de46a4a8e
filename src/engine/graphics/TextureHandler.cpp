/*
 * Single lookups and folder scans both go through one cache keyed by image path, so handles to the
 * same image share one physical texture. The lock covers the cache alone; file checks and folder
 * searches run outside it. Entries stay until a purge finds that the cache is their last holder.
 */
#include "engine/graphics/TextureHandler.h"

#include "engine/foundation/FileHandler.h"
#include "engine/foundation/PathUtils.h"

#include <vector>

namespace vek {

namespace {

constexpr const char* kImageExtension = ".png";

} // namespace

TextureHandler::~TextureHandler() = default;

std::shared_ptr<PhysicalTexture> TextureHandler::Acquire(const std::string& path)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // A new path gets a null entry here, which is filled before the lock is released.
    auto& physical = m_cache[path];
    if (!physical)
        physical = std::make_shared<PhysicalTexture>(path, 0, 0);
    return physical;
}

Texture TextureHandler::GetTexture(const std::string& name)
{
    const std::string path = name + kImageExtension;
    if (name.empty() || !FileHandler::FileExists(path, FileHandler::kBundle))
        return {};
    return {Acquire(path), fpRect(), const_string_ref(name)};
}

std::unique_ptr<TextureSet> TextureHandler::LoadTextureSet(const std::string& folder, int keyFlags)
{
    auto set = std::make_unique<TextureSet>();
    std::vector<std::string> paths;
    FileHandler::FindFiles(folder, "*.png", paths, true, FileHandler::kBundle);
    for (const std::string& path : paths) {
        const std::string name = StripExtension(path);
        // With the flag "ui/a.png" is keyed "ui/a". The handle's name is the path without
        // extension in both cases, so it leads GetTexture back to the same cache entry.
        const std::string key = (keyFlags & kFullPathKeys) != 0 ? name : GetBaseName(path);
        set->Add(key, {Acquire(path), fpRect(), const_string_ref(name)});
    }
    return set;
}

void TextureHandler::PurgeUnused()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // A count of 1 is the cache's own reference. Acquire needs this lock to hand out another, so
    // an entry cannot gain a user from the cache while it is erased.
    std::erase_if(m_cache, [](const auto& entry) { return entry.second.use_count() == 1; });
}

void TextureHandler::LogTextures() const
{
    // Nothing worth reporting until textures hold pixels.
}

size_t TextureHandler::GetCachedCount() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_cache.size();
}

} // namespace vek
