#pragma once

#include "../tests/support/TempFolder.h"
#include "engine/foundation/files/FileHandler.h"

#include <cstdint>
#include <string>
#include <string_view>

// A bundle in a fresh temporary folder holding one file, whose bytes each fuzz input replaces, so that the
// readers are fuzzed through the file handler as the game calls them.
class OneFileBundle
{
public:
    explicit OneFileBundle(const std::string& path) : m_path("Bundle/" + path)
    {
        m_folder.Write(m_path, "x");
        vek::FileHandler::Init(m_folder / "Bundle", m_folder / "user");
        vek::FileHandler::ScanBundle();
    }

    void Write(const uint8_t* data, size_t size)
    {
        m_folder.Write(m_path, std::string_view(reinterpret_cast<const char*>(data), size));
    }

private:
    vek::test::TempFolder m_folder;
    std::string m_path;
};
