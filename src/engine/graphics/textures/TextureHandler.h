#pragma once

#include "engine/graphics/textures/AtlasManifest.h"
#include "engine/graphics/textures/PhysicalTexture.h"
#include "engine/graphics/textures/RgbaImage.h"
#include "engine/graphics/textures/Texture.h"
#include "engine/graphics/textures/TextureDescription.h"
#include "engine/graphics/textures/TextureRules.h"
#include "engine/graphics/textures/TextureSet.h"

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace vek {

// The texture cache, keyed by normalised name. Any thread may load: pixels are decoded on the calling
// thread and handed to the graphics device by UploadPending on the main thread; until then a texture has
// its size but GL name 0.
class TextureHandler
{
public:
    // LoadTextureSet key flag: keys are full normalised names instead of file stems.
    static constexpr int kFullPathKeys = 1;

    TextureHandler() = default;
    TextureHandler(const TextureHandler&) = delete;
    TextureHandler& operator=(const TextureHandler&) = delete;
    virtual ~TextureHandler();

    // Reads the texture rules and the atlas manifest of the bundle; a missing file means defaults or no
    // atlases. Throws CheckReleaseError for a malformed one.
    void LoadDefinitions();
    void SetDefinitions(TextureRules rules, AtlasManifest manifest);

    // The cache, else the texture's atlas page, else its own image; empty for an unknown or bad name,
    // logged once per name.
    Texture GetTexture(const std::string& name);
    // The cached texture; never loads.
    Texture FindTexture(const std::string& name) const;
    // FindTexture for art a drawer needs: a miss is logged as a warning naming `user`.
    Texture FindTextureOrWarn(const std::string& name, const char* user) const;
    bool HasAtlasPage(const std::string& page) const;
    // Loads the whole page and returns one of its textures, whose holder keeps the page; empty when the
    // page is unknown, has no entries or does not load.
    Texture LoadAtlasPage(const std::string& page);
    // Lets go of the caller's handle; PurgeUnused may then drop the image.
    void ReleaseTexture(Texture& texture);
    // The atlas entries whose folder is `folder` and the images directly in it; the caller owns the set.
    std::unique_ptr<TextureSet> LoadTextureSet(const std::string& folder, int keyFlags);
    // Drops every physical texture (a whole page at once) that only the cache holds.
    void PurgeUnused();
    // Logs each physical texture with its size and holders.
    void LogTextures() const;
    // Main thread: uploads what was decoded since the last call.
    void UploadPending();

    size_t GetCachedCount() const;
    size_t GetPendingUploadCount() const;

private:
    struct PendingUpload
    {
        std::weak_ptr<PhysicalTexture> physical;
        TextureDescription description;
        RgbaImage image;
    };

    struct DecodedImage
    {
        std::string path;
        TextureDescription description;
        RgbaImage image;
    };

    // Without the lock; log their own failures.
    static std::optional<DecodedImage> DecodePage(const AtlasManifest::Page& declared);
    static std::optional<DecodedImage> DecodeStandAlone(const std::string& name, const std::string& key,
                                                        const TextureSettings& settings);
    // Under the lock: caches what was decoded (a page with all its entries), or marks the name missing.
    Texture Commit(const std::string& key, const AtlasManifest::Entry* entry,
                   std::optional<DecodedImage> decoded);
    Texture CacheEntry(const AtlasManifest::Entry& entry, const std::shared_ptr<PhysicalTexture>& page);
    std::shared_ptr<PhysicalTexture> Queue(const std::string& path, const TextureDescription& description,
                                           RgbaImage&& image);

    mutable std::mutex m_mutex;
    TextureRules m_rules;
    AtlasManifest m_manifest;
    std::unordered_map<std::string, Texture> m_cache;
    // By manifest page index; null while not loaded.
    std::vector<std::shared_ptr<PhysicalTexture>> m_pages;
    // Names that failed once: not looked up or logged again.
    std::unordered_set<std::string> m_reportedMissing;
    std::vector<PendingUpload> m_pending;
};

} // namespace vek
