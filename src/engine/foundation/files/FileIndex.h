#pragma once

#include "engine/foundation/files/ZipFile.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace vek {

// One tree of relative content paths over loose files, ".z" single compressed files and the entries of
// mounted ".vpak" packs. Paths use '/', have no leading '/' and compare byte by byte.
//
// Threads: filled on the main thread at launch, before any reader starts; read-only afterwards, so any
// thread may look up and list.
class FileIndex
{
public:
    struct Record
    {
        ZipFile::Entry entry;    // name empty and archive null when no pack holds the path
        std::string hostPath;    // device path of the loose file; empty when known only from a pack
        bool compressed = false; // the loose file is a ".z" block
        int pack = 0; // 0 the bundle, 1, 2, ... the extra content folders in the order they were added
    };

    // Relative path of a content folder's file -> its device path.
    using PathMapper = std::function<std::string(const std::string& path)>;
    // (relative path of a pack, pack number) -> a source over that pack's device file.
    using ZipFileSourceCreator =
        std::function<std::shared_ptr<ZipFileSource>(const std::string& path, int pack)>;

    FileIndex() = default;
    FileIndex(const FileIndex&) = delete;
    FileIndex& operator=(const FileIndex&) = delete;

    // Indexes one content folder's file list: loose files first (a ".z" file under its name without
    // ".z"), then the entries of its ".vpak" packs under each pack's folder. A loose file replaces an
    // earlier loose file of the same path; a pack entry replaces an earlier pack entry but never hides a
    // loose file.
    void AddArchives(const std::vector<std::string>& paths, const PathMapper& mapPath,
                     const ZipFileSourceCreator& createSource, int pack);
    // Mounts the pack's entries under `mountFolder` ("" or a folder ending in '/'). A pack that cannot be
    // read is logged and mounts nothing; entries whose names would leave the mount folder are logged and
    // left out. The pack stays open as long as the index.
    void MountArchive(const std::string& mountFolder, std::shared_ptr<ZipFileSource> source);

    // The record of the path, or nullptr; valid as long as the index.
    const Record* FindIndexedFile(const std::string& path) const;
    // Appends the full paths of the folder's files whose file names match the wildcard pattern, in the
    // order they were indexed; subfolders are searched, depth first in that order, only when `recursive`.
    void FindIndexedFiles(std::string_view folder, const char* pattern, bool recursive,
                          std::vector<std::string>& out) const;

private:
    struct FolderNode
    {
        std::vector<std::string_view> children; // keys of m_files or m_folders
        std::vector<bool> childIsFolder;
    };

    Record& Insert(const std::string& path);
    void AddLooseFile(const std::string& path, std::string hostPath, bool compressed, int pack);

    std::unordered_map<std::string, Record> m_files;
    std::unordered_map<std::string, FolderNode> m_folders; // "" is the top level
    std::vector<std::shared_ptr<ZipFile>> m_mountedArchives;
};

} // namespace vek
