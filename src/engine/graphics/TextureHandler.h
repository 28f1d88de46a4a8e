#pragma once

#include "engine/graphics/PhysicalTexture.h"
#include "engine/graphics/Texture.h"
#include "engine/graphics/TextureSet.h"

#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

namespace vek {

// The texture cache. Until the renderer exists a texture named N is the bundle image "N.png", kept
// without pixels. Any thread.
class TextureHandler
{
public:
    // LoadTextureSet key flag: keys are full paths without extension instead of file names.
    static constexpr int kFullPathKeys = 1;

    TextureHandler() = default;
    TextureHandler(const TextureHandler&) = delete;
    TextureHandler& operator=(const TextureHandler&) = delete;
    virtual ~TextureHandler();

    // An empty Texture for an empty name or a name with no image.
    Texture GetTexture(const std::string& name);
    // The textures of the folder's own images (not of its subfolders); the caller owns the set.
    std::unique_ptr<TextureSet> LoadTextureSet(const std::string& folder, int keyFlags);
    // Drops every cached physical texture that nothing else holds.
    void PurgeUnused();
    // Reports nothing yet.
    void LogTextures() const;

    size_t GetCachedCount() const;

private:
    std::shared_ptr<PhysicalTexture> Acquire(const std::string& path);

    mutable std::mutex m_mutex;
    // Bundle image path -> its physical texture.
    std::unordered_map<std::string, std::shared_ptr<PhysicalTexture>> m_cache;
};

} // namespace vek
