/*
 * Creates, caches and drops shared assets. A request looks up its key under the mutex, inserts a
 * new object if there is none, then loads it after unlocking. Flushes remove entries that only the
 * cache still references. Debug requests merely set static flags, which Update serves later.
 */
#include "engine/runtime/assets/AssetHandler.h"

#include "engine/foundation/settings/LogHandler.h"
#include "engine/runtime/assets/AssetTypeRegistry.h"
#include "engine/runtime/debug/DebugOption.h"

#include <boost/format.hpp>

#include <map>

namespace vek {

bool AssetHandler::s_flushRequested = false;
bool AssetHandler::s_logRequested = false;

AssetHandler::AssetHandler()
{
    m_cache.max_load_factor(1.0f);
    m_cache.rehash(16);
    DebugOption(DebugOption::kButton, "flushAssets", "system");
    DebugOption(DebugOption::kButton, "logAssets", "system");
}

AssetHandler::~AssetHandler()
{
    Flush(Asset::kPersistenceForever);
}

std::shared_ptr<Asset> AssetHandler::GetOrCreate(const AssetKey& key)
{
    std::shared_ptr<Asset> asset;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        const auto it = m_cache.find(key);
        if (it != m_cache.end())
            return it->second;
        asset = AssetTypeRegistry::Instance().Create(key.type);
        if (!asset)
            return nullptr;
        // Type and name are set before the object enters the cache, so another thread finding it
        // sees both.
        asset->m_type = key.type;
        asset->m_name = key.name;
        m_cache.emplace(key, asset);
    }
    try {
        // The lock is released by now: Load receives this handler and may request further assets,
        // which would deadlock on the non-recursive mutex.
        asset->Load(key.name.c_str(), *this);
    } catch (...) {
        // The entry remains, so later requests return this failed object without another load or
        // exception.
        asset->SetLoadState(Asset::kFailed);
        throw;
    }
    return asset;
}

void AssetHandler::LogLoadFailure(const AssetLoadError& error)
{
    LogHandler::Log(LogChannel::kAssets, LogHandler::kWarning, error.what());
}

std::shared_ptr<Asset> AssetHandler::FindCached(const AssetKey& key, bool onlyLoaded) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto it = m_cache.find(key);
    if (it == m_cache.end() || (onlyLoaded && it->second->GetLoadState() != Asset::kLoaded))
        return nullptr;
    return it->second;
}

void AssetHandler::Flush(int32_t level)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // If a set holds a sprite asset that is visited first, the sprite's count is 2 and it
        // stays; erasing the set lowers it to 1, and the next walk drops it.
        bool erased = true;
        while (erased) {
            erased = false;
            for (auto it = m_cache.begin(); it != m_cache.end();) {
                if (it->second.use_count() == 1 && it->second->GetPersistence() <= level) {
                    it = m_cache.erase(it);
                    erased = true;
                } else {
                    ++it;
                }
            }
        }
    }
    // Runs after the walks, when dropped assets have already released what they held.
    PurgeUnused();
}

void AssetHandler::LogAssets()
{
    std::map<std::string, int> counts;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        for (const auto& [key, asset] : m_cache) {
            const char* typeName = AssetTypeRegistry::Instance().FindTypeName(key.type);
            ++counts[typeName != nullptr ? typeName : key.type.name()];
        }
    }
    for (const auto& [typeName, count] : counts)
        LogHandler::Log(LogChannel::kAssets, LogHandler::kInfo,
                        (boost::format("%1%: %2%") % typeName % count).str());
    LogTextures();
}

void AssetHandler::Update()
{
    if (s_flushRequested) {
        // Cleared first, so one request leads to one flush.
        s_flushRequested = false;
        Flush(Asset::kPersistenceNormal);
    }
    if (s_logRequested) {
        s_logRequested = false;
        LogAssets();
    }
}

} // namespace vek
