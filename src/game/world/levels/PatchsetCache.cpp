/*
 * Reads patch sets on demand and answers which patches of a folder fit a room. A room query that
 * finds no filled index for its folder loads each file there through the same map LoadPatchset
 * uses, tests its patches with PatchFitsRoom and groups those that fit by room name. Reads happen
 * with the mutex held, so other callers wait until a build is done.
 */
#include "game/world/levels/PatchsetCache.h"

#include "engine/foundation/definitions/DefinitionTable.h"
#include "engine/foundation/files/FileHandler.h"
#include "engine/foundation/files/PathUtils.h"
#include "game/definitions/encounters/RoomTemplate.h"
#include "game/world/levels/PatchFit.h"

#include <mutex>
#include <unordered_map>

namespace vek {
namespace {

using RoomIndex = std::unordered_map<std::string, std::shared_ptr<PatchList>>;

// Patch sets are keyed by their name under "Patchsets", such as "folder/file"; the index goes from
// folder to room name to patch list.
struct Caches
{
    std::mutex mutex;
    std::unordered_map<std::string, std::shared_ptr<const Patchset>> patchsets;
    std::unordered_map<std::string, RoomIndex> index;
};

Caches& GetCaches()
{
    static Caches caches;
    return caches;
}

// With the caches' mutex held.
std::shared_ptr<const Patchset> LoadLocked(Caches& caches, const std::string& name)
{
    std::shared_ptr<const Patchset>& entry = caches.patchsets[name];
    if (!entry)
        entry = std::make_shared<const Patchset>("Patchsets/" + name + ".le");
    return entry;
}

// Needs the mutex held, as it loads through LoadLocked; taking the lock again here would deadlock.
RoomIndex BuildIndex(Caches& caches, const std::string& folder, const DefinitionTable<RoomTemplate>& templates)
{
    std::vector<std::string> files;
    // Only the folder itself: a file below it would need its subfolder in its patch-set name.
    FileHandler::FindFiles(JoinPath("Patchsets", folder), "*.le", files, true, FileHandler::kBundle);
    RoomIndex index;
    for (const std::string& file : files) {
        // Builds the name LoadPatchset takes, so both ways share one entry; LoadLocked puts the
        // extension back on.
        const std::shared_ptr<const Patchset> patchset = LoadLocked(caches, folder + '/' + GetBaseName(file));
        for (const auto& [name, patch] : patchset->GetPatches()) {
            const std::shared_ptr<RoomTemplate> room = templates.Find(patch.room);
            if (!room || !PatchFitsRoom(patch, *room))
                continue;
            std::shared_ptr<PatchList>& list = index[patch.room.str()];
            if (!list)
                list = std::make_shared<PatchList>();
            // The aliasing constructor points at the patch but shares ownership of the whole set,
            // so nothing is copied.
            list->push_back(PatchRef(patchset, &patch));
        }
    }
    return index;
}

} // namespace

std::shared_ptr<const Patchset> LoadPatchset(const std::string& name)
{
    Caches& caches = GetCaches();
    std::lock_guard<std::mutex> lock(caches.mutex);
    return LoadLocked(caches, name);
}

std::shared_ptr<const PatchList> GetPatchAreasForRoom(const std::string& folder, const std::string& room)
{
    return GetPatchAreasForRoom(folder, room, RoomTemplate::GetTable());
}

std::shared_ptr<const PatchList> GetPatchAreasForRoom(const std::string& folder, const std::string& room,
                                                      const DefinitionTable<RoomTemplate>& templates)
{
    Caches& caches = GetCaches();
    std::lock_guard<std::mutex> lock(caches.mutex);
    RoomIndex* index = nullptr;
    // An empty index counts as missing, so a folder where no patch fits is read again on each
    // query. The table is not part of the key: a filled index answers with the templates it was
    // built from until it is cleared.
    if (const auto found = caches.index.find(folder); found != caches.index.end() && !found->second.empty()) {
        index = &found->second;
    } else {
        // Must come before BuildIndex, which fills the patch-set map again with the new folder's
        // files.
        caches.index.clear();
        caches.patchsets.clear();
        // Built aside, so a failed read leaves no half-built index.
        index = &(caches.index[folder] = BuildIndex(caches, folder, templates));
    }
    const auto found = index->find(room);
    return found == index->end() ? nullptr : found->second;
}

PatchRef GetPatchsetPatch(const std::string& patchset, const std::string& patch)
{
    // The lock is already released here. This pointer keeps the set alive through the lookup if
    // another thread clears the cache meanwhile.
    const std::shared_ptr<const Patchset> set = LoadPatchset(patchset);
    const Patchset::Patch* found = set->FindPatch(patch);
    return found ? PatchRef(set, found) : nullptr;
}

void ClearPatchsetCache()
{
    Caches& caches = GetCaches();
    std::lock_guard<std::mutex> lock(caches.mutex);
    caches.index.clear();
    caches.patchsets.clear();
}

} // namespace vek
