#pragma once

#include "engine/foundation/settings/CheckReleaseError.h"
#include "engine/graphics/text/Font.h"
#include "engine/graphics/sprites/SpriteManager.h"
#include "engine/graphics/textures/TextureHandler.h"
#include "engine/runtime/assets/Asset.h"
#include "engine/runtime/assets/AssetKey.h"
#include "engine/runtime/assets/AssetLoadError.h"
#include "engine/runtime/assets/AssetSet.h"
#include "engine/runtime/work/IWorkQueue.h"
#include "engine/runtime/work/WorkQueues.h"

#include <functional>
#include <memory>
#include <mutex>
#include <unordered_map>

namespace vek {

// The cache of shared content: one object per (type, name), loaded on first request and kept while anybody
// holds it, dropped by flushes according to its persistence. Also the texture cache. Any thread may ask
// for assets; two threads asking for the same new key get the same object, loaded by the first only.
class AssetHandler : public TextureHandler
{
public:
    AssetHandler();
    AssetHandler(const AssetHandler&) = delete;
    AssetHandler& operator=(const AssetHandler&) = delete;
    // Flushes at level 2 first.
    ~AssetHandler();

    // The cached asset of the key, created and loaded on this thread on first use; it may still be loading
    // on another thread. Null, storing nothing, when the type is not registered. A Load that throws marks
    // the asset failed and the exception passes on; the failed asset stays cached until a flush drops it.
    std::shared_ptr<Asset> GetOrCreate(const AssetKey& key);

    template <class T> std::shared_ptr<T> Get(const_string_ref name)
    {
        return std::static_pointer_cast<T>(GetOrCreate({typeid(T), name}));
    }

    // Never creates or loads: null when not cached, or when onlyLoaded and it is not loaded.
    template <class T> std::shared_ptr<T> Find(const_string_ref name, bool onlyLoaded) const
    {
        return std::static_pointer_cast<T>(FindCached({typeid(T), name}, onlyLoaded));
    }

    // Loads on the worker thread, then posts onDone with the asset, or with null when it did not load, to
    // deliveryQueue. A content file that fails to load is logged, not left to stop the worker. The handler
    // and the queue must outlive the job (the engine stops the worker first). An empty onDone posts nothing.
    template <class T>
    void LoadAsync(const_string_ref name, std::function<void(std::shared_ptr<const T>)> onDone,
                   IWorkQueue& deliveryQueue)
    {
        ThreadedWorkQueue* worker = GetThreadedWorkQueue();
        VEK_CHECK(worker != nullptr, "Assets cannot load before the worker thread exists.");
        worker->Post([this, name, onDone, &deliveryQueue] {
            std::shared_ptr<const T> asset;
            try {
                asset = Get<T>(name);
            } catch (const AssetLoadError& error) {
                LogLoadFailure(error);
            }
            if (asset && asset->GetLoadState() != Asset::kLoaded)
                asset.reset();
            if (onDone)
                deliveryQueue.Post([onDone, asset] { onDone(asset); });
        });
    }

    // Decodes the texture on the worker thread, then posts onDone with it (empty when it did not load) to
    // deliveryQueue; its pixels reach the device at the start of the next tick.
    void LoadTextureAsync(const std::string& name, std::function<void(const Texture&)> onDone,
                          IWorkQueue& deliveryQueue)
    {
        ThreadedWorkQueue* worker = GetThreadedWorkQueue();
        VEK_CHECK(worker != nullptr, "Textures cannot load before the worker thread exists.");
        worker->Post([this, name, onDone, &deliveryQueue] {
            const Texture texture = GetTexture(name);
            if (onDone)
                deliveryQueue.Post([onDone, texture] { onDone(texture); });
        });
    }

    std::shared_ptr<SpriteManager> GetSpriteManager(const_string_ref folder)
    {
        return Get<SpriteManager>(folder);
    }
    // LoadAsync of the sprite set of that folder.
    void LoadSpriteManagerAsync(const_string_ref folder,
                                std::function<void(std::shared_ptr<const SpriteManager>)> onDone,
                                IWorkQueue& deliveryQueue)
    {
        LoadAsync<SpriteManager>(folder, std::move(onDone), deliveryQueue);
    }
    // The font once loaded, else null.
    std::shared_ptr<Font> FindFont(const_string_ref name) const { return Find<Font>(name, true); }
    void LoadAssetSetAsync(const_string_ref name, std::function<void(std::shared_ptr<const AssetSet>)> onDone,
                           IWorkQueue& deliveryQueue)
    {
        LoadAsync<AssetSet>(name, std::move(onDone), deliveryQueue);
    }

    // Drops every asset that only the cache holds and whose persistence is at most level, walking again
    // while a walk dropped something (a dropped set releases its members), then purges unused textures.
    // Assets are destroyed under the cache's lock: their destructors must not call the handler.
    void Flush(int32_t level);

    // Logs the number of cached assets per type, then the texture cache's report.
    void LogAssets();

    // Main thread, once per frame: serves a pending flush (level 0) or log request.
    void Update();

    // The switches of the "flushAssets" and "logAssets" debug buttons. Main thread only.
    static void RequestFlush() { s_flushRequested = true; }
    static void RequestLog() { s_logRequested = true; }

private:
    static void LogLoadFailure(const AssetLoadError& error);
    std::shared_ptr<Asset> FindCached(const AssetKey& key, bool onlyLoaded) const;

    static bool s_flushRequested;
    static bool s_logRequested;

    std::unordered_map<AssetKey, std::shared_ptr<Asset>> m_cache;
    mutable std::mutex m_mutex;
};

} // namespace vek
