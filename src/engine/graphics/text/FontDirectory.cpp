/*
 * Keeps one process-wide table of font names and paths; each operation holds the table's mutex
 * throughout, and GetFontFile returns a copy, so its result outlives a later clear.
 */
#include "engine/graphics/text/FontDirectory.h"

#include <mutex>
#include <unordered_map>

namespace vek {

namespace {

struct Directory
{
    std::mutex mutex;
    std::unordered_map<std::string, std::string> files;
};

Directory& GetDirectory()
{
    static Directory directory;
    return directory;
}

} // namespace

void RegisterFontFile(const std::string& name, const std::string& path)
{
    Directory& directory = GetDirectory();
    std::lock_guard<std::mutex> lock(directory.mutex);
    // Registering a name again replaces its earlier path.
    directory.files[name] = path;
}

std::string GetFontFile(const std::string& name)
{
    Directory& directory = GetDirectory();
    std::lock_guard<std::mutex> lock(directory.mutex);
    const auto found = directory.files.find(name);
    // An unregistered name is no error here: "Menu" gives "Fonts/Menu.fnt", whether or not that
    // file exists.
    return found != directory.files.end() ? found->second : "Fonts/" + name + ".fnt";
}

void ClearFontDirectory()
{
    Directory& directory = GetDirectory();
    std::lock_guard<std::mutex> lock(directory.mutex);
    directory.files.clear();
}

} // namespace vek
