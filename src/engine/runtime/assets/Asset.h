#pragma once

#include "engine/foundation/text/const_string_ref.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <typeindex>

namespace vek {

class AssetHandler;

// Base of every cached content object: one shared object per (type, name), made and keyed by the
// AssetHandler, loaded by its own Load. Non-copyable.
class Asset : public std::enable_shared_from_this<Asset>
{
public:
    static constexpr int32_t kNotLoaded = 0;
    static constexpr int32_t kLoading = 1;
    static constexpr int32_t kLoaded = 2;
    static constexpr int32_t kFailed = 3;

    // Persistence levels: a flush of level L drops unheld assets of level L and below.
    static constexpr int32_t kPersistenceNormal = 0;
    static constexpr int32_t kPersistenceState = 1;
    static constexpr int32_t kPersistenceForever = 2;

    Asset() = default;
    Asset(const Asset&) = delete;
    Asset& operator=(const Asset&) = delete;
    virtual ~Asset();

    // Sets the load state to kLoading at its start and kLoaded at its end; reports a failure by throwing or
    // by setting kFailed. Runs on the thread that first asked for the asset, outside the cache's lock.
    virtual void Load(const char* name, AssetHandler& handler) = 0;

    std::type_index GetType() const { return m_type; }
    const_string_ref GetName() const { return m_name; }
    // Readable from any thread while another thread loads the asset.
    int32_t GetLoadState() const { return m_loadState.load(std::memory_order_acquire); }
    int32_t GetPersistence() const { return m_persistence.load(std::memory_order_acquire); }
    // Never lowers it; any thread. Const, since it is the cache's bookkeeping, not the content.
    void RaisePersistence(int32_t level) const;

protected:
    void SetLoadState(int32_t state) { m_loadState.store(state, std::memory_order_release); }
    // Only during the asset's own Load.
    void SetPersistence(int32_t level) { m_persistence.store(level, std::memory_order_release); }

private:
    friend class AssetHandler;

    std::type_index m_type = typeid(Asset);
    const_string_ref m_name;
    std::atomic<int32_t> m_loadState{kNotLoaded};
    // Atomic too: a flush may read it right after another thread's load let go of the asset.
    mutable std::atomic<int32_t> m_persistence{kPersistenceNormal};
};

// "state" and "high" are level 1, "forever" 2; "normal" and any other text 0.
int32_t ParseAssetPersistence(const std::string& text);

} // namespace vek
