/*
 * Turns a file or a caller's buffer into an XML tree that lives in the very bytes it was parsed
 * from. Both entry points first store the buffer in the object, then run the same parse step. That
 * step reports failure as text, so each caller can word its own error.
 */
#include "engine/foundation/files/FileInputDocument.h"

#include "engine/foundation/settings/CheckReleaseError.h"
#include "engine/foundation/files/FileHandler.h"

namespace vek::Xml {

FileInputDocument::FileInputDocument() = default;

FileInputDocument::FileInputDocument(const std::string& path, int root)
{
    LoadFile(path, root);
}

void FileInputDocument::LoadFile(const std::string& path, int root, unsigned options)
{
    std::shared_ptr<uint8_t[]> bytes;
    const size_t length = FileHandler::ReadFile(path, bytes, root, false);
    m_fromFile = length > 0;
    VEK_CHECK(m_fromFile, "Could not read file " + path);
    m_buffer = std::move(bytes);
    const std::string error = ParseKept(length, options);
    VEK_CHECK(error.empty(), "Could not parse '" + path + "': " + error);
}

void FileInputDocument::Parse(std::shared_ptr<uint8_t[]> buffer, size_t length, unsigned options)
{
    m_fromFile = false;
    m_buffer = std::move(buffer);
    const std::string error = ParseKept(length, options);
    VEK_CHECK(error.empty(), "Could not parse xml data: " + error);
}

std::string FileInputDocument::ParseKept(size_t length, unsigned options)
{
    // Dropped before the parse, which discards the old tree: after a failure the root is then
    // empty instead of a handle to a node that is gone.
    m_root = pugi::xml_node();
    m_length = length;
    // The tree points into the kept bytes instead of a copy of them.
    const pugi::xml_parse_result result =
        m_document.load_buffer_inplace(m_buffer.get(), length, options, pugi::encoding_auto);
    if (!result)
        return std::string(result.description()) + " (around char " + std::to_string(result.offset) + ")";
    m_root = m_document.document_element();
    return std::string();
}

} // namespace vek::Xml
