/*
 * Resolves texture names to shared images, either a rectangle of an atlas page or a stand-alone
 * PNG, and caches the handles by normalised name. A first request copies what it needs under
 * m_mutex, decodes the file without the lock, then locks again for Commit to store the result. The
 * decoded pixels wait in m_pending with a GL name of 0 until UploadPending creates the device
 * textures, so loading can run on other threads. Cached images stay until PurgeUnused finds no
 * outside holder or SetDefinitions empties the cache.
 */
#include "engine/graphics/textures/TextureHandler.h"

#include "engine/foundation/files/FileHandler.h"
#include "engine/foundation/files/PathUtils.h"
#include "engine/foundation/settings/CheckReleaseError.h"
#include "engine/foundation/settings/LogHandler.h"
#include "engine/graphics/device/IGraphicsDevice.h"
#include "engine/graphics/textures/TextureFile.h"
#include "engine/graphics/textures/TextureName.h"

#include <algorithm>
#include <map>

namespace vek {

namespace {

constexpr const char* kImageExtension = ".png";
constexpr const char* kAtlasFolder = "Atlases/";

void LogTextureError(const std::string& message)
{
    LogHandler::Log(LogChannel::kSystem, LogHandler::kError, message);
}

// Throws before reading a file over its cap.
std::string ReadDefinitionFile(const char* path, const char* fileName, size_t cap)
{
    // A file without a stored size counts as 0 and passes the cap.
    if (FileHandler::GetStoredSize(path, FileHandler::kBundle).value_or(0) > cap)
        throw CheckReleaseError(std::string(fileName) + ": file size exceeds limit " + std::to_string(cap));
    std::string text;
    FileHandler::ReadFileToString(path, text, FileHandler::kBundle);
    return text;
}

} // namespace

TextureHandler::~TextureHandler() = default;

void TextureHandler::LoadDefinitions()
{
    const std::string rules =
        ReadDefinitionFile(TextureRules::kPath, "textures.xml", TextureRules::kMaxFileSize);
    const std::string manifest =
        ReadDefinitionFile(AtlasManifest::kPath, "atlases.map", AtlasManifest::kMaxFileSize);
    // Empty text means default definitions instead of a parse. Both files are parsed before
    // SetDefinitions runs, so an exception from either leaves the current definitions and cache as
    // they were.
    SetDefinitions(rules.empty() ? TextureRules() : TextureRules::Parse(rules),
                   manifest.empty() ? AtlasManifest() : AtlasManifest::Parse(manifest));
}

void TextureHandler::SetDefinitions(TextureRules rules, AtlasManifest manifest)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_rules = std::move(rules);
    m_manifest = std::move(manifest);
    // m_pages runs parallel to the manifest's pages, with null for a page not loaded yet. The
    // cache and the missing list describe the old definitions, so both start again; handles held
    // by callers keep their physical textures alive.
    m_pages.assign(m_manifest.pages.size(), nullptr);
    m_cache.clear();
    m_reportedMissing.clear();
}

Texture TextureHandler::GetTexture(const std::string& name)
{
    const std::optional<std::string> key = NormaliseTextureName(name);
    if (!key)
        return {};
    std::optional<AtlasManifest::Entry> entry;
    std::optional<AtlasManifest::Page> page;
    TextureSettings settings;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (const auto it = m_cache.find(*key); it != m_cache.end())
            return it->second;
        // A name that failed before returns at once, without another file access or log line,
        // until SetDefinitions clears the list.
        if (m_reportedMissing.contains(*key))
            return {};
        if (const AtlasManifest::Entry* found = m_manifest.Find(*key)) {
            // Copies, not pointers: SetDefinitions may replace the manifest while this thread
            // decodes without the lock.
            entry = *found;
            page = m_manifest.pages[found->page];
        } else {
            settings = m_rules.Resolve(*key);
        }
    }
    // Decoding takes long: other threads keep using the cache meanwhile.
    std::optional<DecodedImage> decoded = entry ? DecodePage(*page) : DecodeStandAlone(name, *key, settings);
    // Commit expects the mutex to be held. It checks the cache again, since the lock was released
    // during decoding.
    std::lock_guard<std::mutex> lock(m_mutex);
    return Commit(*key, entry ? &*entry : nullptr, std::move(decoded));
}

// Looks in the cache alone and never loads, so a texture that exists on disk but was not requested
// yet comes back empty.
Texture TextureHandler::FindTexture(const std::string& name) const
{
    const std::optional<std::string> key = NormaliseTextureName(name);
    if (!key)
        return {};
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto it = m_cache.find(*key);
    return it != m_cache.end() ? it->second : Texture();
}

Texture TextureHandler::FindTextureOrWarn(const std::string& name, const char* user) const
{
    Texture texture = FindTexture(name);
    if (texture.IsEmpty())
        LogHandler::Log(LogChannel::kAssets, LogHandler::kWarning,
                        std::string(user) + ": the texture '" + name + "' is not loaded, so it is not drawn");
    return texture;
}

bool TextureHandler::HasAtlasPage(const std::string& page) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return std::any_of(m_manifest.pages.begin(), m_manifest.pages.end(),
                       [&](const AtlasManifest::Page& declared) { return declared.name == page; });
}

// Loads the page through the first entry that lies on it, since Commit caches a page's entries
// together. The result is that entry's texture, not one covering the page; a page without entries
// gives an empty Texture.
Texture TextureHandler::LoadAtlasPage(const std::string& page)
{
    std::string entryName;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        const auto it = std::find_if(
            m_manifest.entries.begin(), m_manifest.entries.end(),
            [&](const AtlasManifest::Entry& e) { return m_manifest.pages[e.page].name == page; });
        if (it == m_manifest.entries.end())
            return {};
        // The name is copied out so that the lock ends before GetTexture, which takes the same
        // non-recursive mutex.
        entryName = it->name;
    }
    return GetTexture(entryName);
}

// Drops this handle's reference alone; an image the cache still holds stays loaded until
// PurgeUnused.
void TextureHandler::ReleaseTexture(Texture& texture)
{
    texture = Texture();
}

std::optional<TextureHandler::DecodedImage> TextureHandler::DecodePage(const AtlasManifest::Page& declared)
{
    const std::string path = kAtlasFolder + declared.name + kImageExtension;
    std::optional<RgbaImage> image = ReadTextureFile(path, declared.name, declared.premultiplied);
    if (!image)
        return std::nullopt;
    // Entry rectangles are texels of the declared page size, so with an image of another size they
    // would cut out the wrong pixels. A mismatch counts as a failed load.
    if (image->size.x != declared.width || image->size.y != declared.height) {
        LogTextureError("Atlas page '" + declared.name + "': image is " + std::to_string(image->size.x) +
                        "x" + std::to_string(image->size.y) + ", manifest says " +
                        std::to_string(declared.width) + "x" + std::to_string(declared.height));
        return std::nullopt;
    }
    DecodedImage decoded{path, {}, std::move(*image)};
    decoded.description.size = decoded.image.size;
    decoded.description.format = declared.format;
    decoded.description.linear = declared.linear;
    return decoded;
}

// Stores a finished decode, or the fact that it failed. The caller must hold m_mutex, because this
// reads and changes the cache, the page list, the missing list and the upload queue.
Texture TextureHandler::Commit(const std::string& key, const AtlasManifest::Entry* entry,
                               std::optional<DecodedImage> decoded)
{
    // Another thread may have loaded the same texture or page meanwhile: its copy wins.
    if (const auto it = m_cache.find(key); it != m_cache.end())
        return it->second;
    // The page is already loaded, so this entry gets a handle to it and the fresh decode is
    // dropped.
    if (entry && m_pages[entry->page])
        return CacheEntry(*entry, m_pages[entry->page]);
    // Tested after the two lookups, so a failed decode here does not hide a texture that another
    // thread loaded successfully.
    if (!decoded) {
        m_reportedMissing.insert(key);
        return {};
    }
    // Taken before Queue moves the image away.
    const fpVector2 size(static_cast<float>(decoded->image.size.x),
                         static_cast<float>(decoded->image.size.y));
    std::shared_ptr<PhysicalTexture> physical =
        Queue(decoded->path, decoded->description, std::move(decoded->image));
    if (entry) {
        m_pages[entry->page] = physical;
        // The whole page enters the cache at once: its entries share the one physical texture.
        for (const AtlasManifest::Entry& other : m_manifest.entries)
            if (other.page == entry->page)
                CacheEntry(other, physical);
        return m_cache[key];
    }
    Texture texture;
    texture.region = fpRect(0.0f, 0.0f, size.x, size.y);
    texture.physical = std::move(physical);
    texture.name = const_string_ref(key);
    return m_cache[key] = texture;
}

Texture TextureHandler::CacheEntry(const AtlasManifest::Entry& entry,
                                   const std::shared_ptr<PhysicalTexture>& page)
{
    Texture texture;
    texture.physical = page;
    texture.region = fpRect(static_cast<float>(entry.rect.x), static_cast<float>(entry.rect.y),
                            static_cast<float>(entry.rect.width), static_cast<float>(entry.rect.height));
    texture.name = const_string_ref(entry.name);
    // The region covers just the packed pixels. If 40x50 texels were kept from a 64x64 image at
    // offset (12, 8), the region is 40x50 while GetNaturalSize gives 64x64.
    if (entry.trim) {
        texture.trimmed = true;
        texture.trimOffset = fpVector2(static_cast<float>(entry.trim->x), static_cast<float>(entry.trim->y));
        texture.originalSize = fpVector2(static_cast<float>(entry.trim->originalWidth),
                                         static_cast<float>(entry.trim->originalHeight));
    }
    return m_cache[entry.name] = texture;
}

// Finds and decodes an image that has no atlas entry. It runs without the mutex, so the settings
// are passed in rather than looked up here.
std::optional<TextureHandler::DecodedImage> TextureHandler::DecodeStandAlone(const std::string& name,
                                                                             const std::string& key,
                                                                             const TextureSettings& settings)
{
    // The name as given first, so files outside the lower-case convention still load.
    std::string path = StripExtension(ToForwardSlashes(name)) + kImageExtension;
    if (!FileHandler::FileExists(path, FileHandler::kBundle))
        path = key + kImageExtension;
    if (!FileHandler::FileExists(path, FileHandler::kBundle)) {
        LogTextureError("Texture '" + name + "' not found");
        return std::nullopt;
    }
    std::optional<RgbaImage> image = ReadTextureFile(path, key, settings.premultiply);
    if (!image)
        return std::nullopt;
    DecodedImage decoded{path, {}, std::move(*image)};
    TextureDescription& description = decoded.description;
    description.size = decoded.image.size;
    description.format = settings.format;
    description.linear = settings.linear;
    description.repeat = settings.repeat;
    // Repeat needs both sides to be powers of two: 64x64 passes, while 64x48 is logged and
    // clamped. The texture still loads, so a wrong size costs the wrapping and not the image.
    if ((settings.repeat || settings.mipmaps) &&
        !(IsPowerOfTwo(description.size.x) && IsPowerOfTwo(description.size.y))) {
        LogTextureError("Texture '" + key + "': repeat/mipmaps need power-of-two size, got " +
                        std::to_string(description.size.x) + "x" + std::to_string(description.size.y) +
                        "; using clamp, no mipmaps");
        description.repeat = false;
    }
    return decoded;
}

std::shared_ptr<PhysicalTexture>
TextureHandler::Queue(const std::string& path, const TextureDescription& description, RgbaImage&& image)
{
    // The queue keeps a weak reference, so a waiting upload does not keep alive a texture that
    // nobody holds. The pixels move into the queue and stay there until UploadPending or
    // PurgeUnused removes them.
    auto physical = std::make_shared<PhysicalTexture>(path, description.size.x, description.size.y);
    m_pending.push_back({physical, description, std::move(image)});
    return physical;
}

// Loads the textures of a folder from the manifest and from loose PNG files into one set. The
// result is never null: a folder name that cannot be normalised gives an empty set.
std::unique_ptr<TextureSet> TextureHandler::LoadTextureSet(const std::string& folder, int keyFlags)
{
    auto set = std::make_unique<TextureSet>();
    const std::optional<std::string> normalisedFolder = NormaliseTextureName(folder);
    if (!normalisedFolder)
        return set;
    const bool fullKeys = (keyFlags & kFullPathKeys) != 0;
    std::vector<std::string> names;
    {
        // Names are gathered first and loaded later, because GetTexture locks the mutex itself.
        std::lock_guard<std::mutex> lock(m_mutex);
        for (const AtlasManifest::Entry& entry : m_manifest.entries)
            if (GetDirectory(entry.name) == *normalisedFolder)
                names.push_back(entry.name);
    }
    std::vector<std::string> files;
    FileHandler::FindFiles(folder, "*.png", files, true, FileHandler::kBundle);
    for (const std::string& file : files)
        names.push_back(StripExtension(file));
    // Manifest entries come first, so a stem found in both places keeps its atlas entry.
    for (const std::string& name : names) {
        const std::optional<std::string> key = NormaliseTextureName(name);
        // Checked before GetTexture, so a duplicate key costs no decoding. The set's key is the
        // full normalised name or just its last part, depending on kFullPathKeys.
        if (!key || set->Contains(fullKeys ? *key : GetFileName(*key)))
            continue;
        // Passes the name as found, not the key, so that DecodeStandAlone can try the file's own
        // spelling first. A texture that fails to load is left out of the set.
        const Texture texture = GetTexture(name);
        if (!texture.IsEmpty())
            set->Add(fullKeys ? *key : GetFileName(*key), texture);
    }
    return set;
}

// Frees images that no one outside the handler holds. Physical textures can be destroyed here,
// which deletes their GL names, so call it on the main thread once uploads have happened.
void TextureHandler::PurgeUnused()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // A physical texture is unused when every reference to it is the cache's own; decide for all before
    // erasing, since erasing lowers the counts of a page's other entries.
    std::map<const PhysicalTexture*, long> cacheReferences;
    for (const auto& [key, texture] : m_cache)
        ++cacheReferences[texture.physical.get()];
    // The page slot holds a reference too. A page with three cached entries counts 4: a use count
    // of 4 means unused, while 5 means that someone outside still holds it.
    for (const auto& page : m_pages)
        if (page)
            ++cacheReferences[page.get()];
    std::unordered_set<const PhysicalTexture*> unused;
    for (const auto& [key, texture] : m_cache)
        if (texture.physical.use_count() == cacheReferences[texture.physical.get()])
            unused.insert(texture.physical.get());
    // The set's pointers are only compared, never followed, so they may outlive the textures they
    // name.
    std::erase_if(m_cache, [&](const auto& entry) { return unused.contains(entry.second.physical.get()); });
    for (auto& page : m_pages)
        if (unused.contains(page.get()))
            page.reset();
    // Comes last, since a texture still waiting for upload expires only once the cache and page
    // slots have let go; its pixels are freed here.
    std::erase_if(m_pending, [](const PendingUpload& upload) { return upload.physical.expired(); });
}

// Writes one line per physical texture, with the number of cache entries that share it.
void TextureHandler::LogTextures() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    std::map<const PhysicalTexture*, size_t> entries;
    for (const auto& [key, texture] : m_cache)
        ++entries[texture.physical.get()];
    for (const auto& [physical, count] : entries)
        LogHandler::Log(LogChannel::kSystem, LogHandler::kInfo,
                        "Texture " + physical->path + " " + std::to_string(physical->width) + "x" +
                            std::to_string(physical->height) + ", " + std::to_string(count) + " entries");
}

// Creates the device textures for the queued images and fills in their GL names. Handles given out
// earlier see the name through the shared physical texture and need no update.
void TextureHandler::UploadPending()
{
    std::vector<PendingUpload> pending;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Swapping the queue out keeps the lock short: other threads can go on loading during the
        // device calls, and what they queue waits for the next call.
        pending.swap(m_pending);
    }
    // Locking the weak reference skips textures already released and keeps the others alive until
    // their name is stored.
    for (PendingUpload& upload : pending)
        if (const std::shared_ptr<PhysicalTexture> physical = upload.physical.lock())
            physical->glName =
                GetGraphicsDevice().CreateTexture(upload.description, upload.image.pixels.data());
}

// Counts names, not images: a loaded atlas page with 50 entries adds 50.
size_t TextureHandler::GetCachedCount() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_cache.size();
}

// Includes uploads whose texture has been released but which neither UploadPending nor PurgeUnused
// has removed yet.
size_t TextureHandler::GetPendingUploadCount() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_pending.size();
}

} // namespace vek
