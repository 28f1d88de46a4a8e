#pragma once

#include "game/world/levels/Patchset.h"

#include <memory>
#include <string>
#include <vector>

namespace vek {

class RoomTemplate;
template <class T> class DefinitionTable;

// The process-wide cache of read patch sets and the index of which patches of one patch-set folder fit
// which room template. Both sit behind one mutex: ship generation uses them on the worker thread while the
// main thread may clear them. Patches are handed out as shared pointers that keep their patch set alive,
// so a clear never pulls a patch from under its user.

using PatchRef = std::shared_ptr<const Patchset::Patch>;
using PatchList = std::vector<PatchRef>;

// From the cache, or read from "Patchsets/" + name + ".le" and cached. A failed read throws and leaves an
// empty entry, which the next call reads again.
std::shared_ptr<const Patchset> LoadPatchset(const std::string& name);

// The patches of the folder ("Patchsets/<folder>") that fit the room template named `room`, in file-listing
// order; null when none does. Building a folder's index first empties the whole cache and index, since only
// one folder is kept at a time.
std::shared_ptr<const PatchList> GetPatchAreasForRoom(const std::string& folder, const std::string& room);
// The same against a given table of room templates.
std::shared_ptr<const PatchList> GetPatchAreasForRoom(const std::string& folder, const std::string& room,
                                                      const DefinitionTable<RoomTemplate>& templates);

// Null when the patch set has no patch of that name; throws as LoadPatchset does.
PatchRef GetPatchsetPatch(const std::string& patchset, const std::string& patch);

void ClearPatchsetCache();

} // namespace vek
