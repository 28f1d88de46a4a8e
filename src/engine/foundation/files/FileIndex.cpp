/*
 * Builds one lookup table and one folder tree from loose files and pack directories. Both kinds of
 * content pass through Insert, which finds or creates the record for a path and links new paths
 * into the tree. A record can carry a device path and a pack entry at once, and adding one leaves
 * the other in place. Lookups use the file map directly, while listings walk the folder nodes.
 */
#include "engine/foundation/files/FileIndex.h"

#include "engine/foundation/settings/LogHandler.h"
#include "engine/foundation/files/PathUtils.h"
#include "engine/foundation/text/StringUtils.h"

#include <boost/format.hpp>

namespace vek {
namespace {

bool EndsWith(std::string_view text, std::string_view suffix)
{
    return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

} // namespace

void FileIndex::AddArchives(const std::vector<std::string>& paths, const PathMapper& mapPath,
                            const ZipFileSourceCreator& createSource, int pack)
{
    std::vector<const std::string*> packs;
    for (const std::string& path : paths) {
        // "ui/a.png.z" is indexed as "ui/a.png", while its device path keeps the ending.
        if (EndsWith(path, ".z"))
            AddLooseFile(path.substr(0, path.size() - 2), mapPath(path), true, pack);
        else if (EndsWith(path, ".vpak"))
            packs.push_back(&path);
        else
            AddLooseFile(path, mapPath(path), false, pack);
    }
    // The pointers refer into the caller's list, which stays unchanged during the call.
    for (const std::string* path : packs)
        MountArchive(GetDirectoryWithSlash(*path), createSource(*path, pack));
}

void FileIndex::MountArchive(const std::string& mountFolder, std::shared_ptr<ZipFileSource> source)
{
    auto archive = std::make_shared<ZipFile>();
    std::vector<ZipFile::Entry> entries;
    // Taken now because the source is moved into the archive on the next line.
    const std::string packName = source->GetName();
    if (!archive->ReadDirectory(std::move(source), entries))
        return;
    const std::string folder = NormalizePath(mountFolder);
    for (ZipFile::Entry& entry : entries) {
        // Names ending in a slash stand for folders, which Insert creates from the file paths
        // anyway.
        if (entry.name.empty() || entry.name.back() == '/')
            continue;
        std::string path = JoinPath(mountFolder, entry.name);
        // With the mount folder "maps/", an entry "../x" normalizes to a path outside it and is
        // dropped.
        if (NormalizePath(path).compare(0, folder.size(), folder) != 0) {
            LogHandler::Log(LogChannel::kFiles, LogHandler::kWarning,
                            (boost::format("Zip pack '%1%': skipped entry '%2%': outside its folder") %
                             packName % entry.name)
                                .str());
            continue;
        }
        // Sets just the entry, so a device path already in the record survives.
        Insert(path).entry = std::move(entry);
    }
    m_mountedArchives.push_back(std::move(archive));
}

const FileIndex::Record* FileIndex::FindIndexedFile(const std::string& path) const
{
    const auto found = m_files.find(path);
    return found == m_files.end() ? nullptr : &found->second;
}

void FileIndex::FindIndexedFiles(std::string_view folder, const char* pattern, bool recursive,
                                 std::vector<std::string>& out) const
{
    // Folder keys carry no trailing slash, so "maps/" and "maps" find the same node.
    if (!folder.empty() && folder.back() == '/')
        folder.remove_suffix(1);
    const auto found = m_folders.find(std::string(folder));
    if (found == m_folders.end())
        return;
    const FolderNode& node = found->second;
    for (size_t i = 0; i < node.children.size(); ++i) {
        const std::string_view child = node.children[i];
        if (node.childIsFolder[i]) {
            // Children hold full paths, so a subfolder's view serves directly as the next lookup
            // key.
            if (recursive)
                FindIndexedFiles(child, pattern, recursive, out);
            continue;
        }
        const size_t separator = child.find_last_of("/\\");
        const std::string_view name =
            separator == std::string_view::npos ? child : child.substr(separator + 1);
        if (WildcardMatch(const_string_range(name), pattern))
            out.emplace_back(child);
    }
}

FileIndex::Record& FileIndex::Insert(const std::string& path)
{
    // A known path is already linked into the tree; returning early keeps it from being listed
    // twice.
    const auto [record, inserted] = m_files.try_emplace(path);
    if (!inserted)
        return record->second;
    // Each folder joins its parent once, when it receives its first child.
    std::string_view child = record->first;
    bool childIsFolder = false;
    // For a first file "a/b/c.txt", "a/b" receives the file, "a" receives "a/b", and "" receives
    // "a". A later "a/b/d.txt" stops after the first step, because "a/b" already exists and is
    // linked upwards.
    while (true) {
        const auto [folder, created] = m_folders.try_emplace(GetDirectory(child));
        folder->second.children.push_back(child);
        folder->second.childIsFolder.push_back(childIsFolder);
        if (!created || folder->first.empty())
            break;
        child = folder->first;
        childIsFolder = true;
    }
    return record->second;
}

void FileIndex::AddLooseFile(const std::string& path, std::string hostPath, bool compressed, int pack)
{
    Record& record = Insert(path);
    // All three loose-file fields are overwritten together, so a plain file replacing a ".z" file
    // also clears the compressed flag.
    record.hostPath = std::move(hostPath);
    record.compressed = compressed;
    record.pack = pack;
}

} // namespace vek
