/*
 * Loads level files from the bundle and runs a caller's reader over their parsed XML, putting the
 * path in front of error messages.
 */
#include "game/world/levels/LevelXml.h"

#include "engine/foundation/settings/CheckReleaseError.h"
#include "engine/foundation/files/FileHandler.h"
#include "engine/foundation/files/FileInputDocument.h"

#include <cstring>
#include <memory>

namespace vek {

std::string ReadBundleFile(const std::string& path)
{
    std::shared_ptr<uint8_t[]> bytes;
    const size_t size = FileHandler::ReadFile(path, bytes, FileHandler::kBundle, true);
    // Built from pointer and size, so a zero byte in the file does not cut the text short.
    return std::string(reinterpret_cast<const char*>(bytes.get()), size);
}

void ReadLevelXml(const std::string& path, std::string_view bytes,
                  const std::function<void(const pugi::xml_node& root)>& read)
{
    try {
        // The parse rewrites its buffer in place.
        std::shared_ptr<uint8_t[]> buffer(new uint8_t[bytes.size() + 1]);
        std::memcpy(buffer.get(), bytes.data(), bytes.size());
        Xml::FileInputDocument document;
        document.Parse(std::move(buffer), bytes.size());
        // The document is gone once this block ends, so `read` must copy what it needs instead of
        // keeping nodes.
        read(document.GetRoot());
    } catch (const std::runtime_error& error) {
        throw CheckReleaseError(path + ": " + error.what());
    }
}

} // namespace vek
