#pragma once

#include <pugixml.hpp>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace vek::Xml {

// The document holder of every XML reader: it keeps the parsed bytes and the tree alive together (the tree
// is built in place in the bytes). Node handles taken from it are invalid once it is destroyed. One thread
// at a time.
class FileInputDocument
{
public:
    // Empty: no root, not from a file.
    FileInputDocument();
    // Loads with LoadFile; throws as it does.
    FileInputDocument(const std::string& path, int root);
    FileInputDocument(const FileInputDocument&) = delete;
    FileInputDocument& operator=(const FileInputDocument&) = delete;

    // Reads the whole file of the file root (0 is the bundle) and parses it. Throws CheckReleaseError
    // "Could not read file <path>" when nothing could be read, "Could not parse '<path>': ..." when the XML
    // is malformed. The options are the XML library's parse flags.
    void LoadFile(const std::string& path, int root, unsigned options = pugi::parse_default);
    // Parses bytes already in memory and takes the buffer over: parsing rewrites its bytes. Throws
    // "Could not parse xml data: ...".
    void Parse(std::shared_ptr<uint8_t[]> buffer, size_t length, unsigned options = pugi::parse_default);

    // The document element; empty until a parse succeeds.
    pugi::xml_node GetRoot() const { return m_root; }
    // The document node above the document element.
    pugi::xml_node GetDocumentNode() const { return m_document; }
    // True once a file read returned at least one byte; false after Parse.
    bool IsFromFile() const { return m_fromFile; }
    // The kept bytes, which the tree's names and texts point into unless the parse had to convert them.
    std::string_view GetBytes() const
    {
        return std::string_view(reinterpret_cast<const char*>(m_buffer.get()), m_length);
    }

private:
    // Returns the parser's description and byte offset when the parse fails, "" otherwise.
    std::string ParseKept(size_t length, unsigned options);

    std::shared_ptr<uint8_t[]> m_buffer;
    size_t m_length = 0;
    pugi::xml_document m_document;
    pugi::xml_node m_root;
    bool m_fromFile = false;
};

} // namespace vek::Xml
