#pragma once

#include "engine/foundation/FileHandler.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

// A bundle in a fresh temporary folder holding one file, whose bytes each fuzz input replaces, so that the
// readers are fuzzed through the file handler as the game calls them. Removed at exit.
class OneFileBundle
{
public:
    explicit OneFileBundle(const std::string& path)
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "vek-fuzz-XXXXXX").string();
        if (!::mkdtemp(pattern.data()))
            throw std::runtime_error("cannot create a temporary folder");
        m_folder = pattern;
        m_file = m_folder / "Bundle" / path;
        std::filesystem::create_directories(m_file.parent_path());
        Write(reinterpret_cast<const uint8_t*>("x"), 1);
        vek::FileHandler::Init((m_folder / "Bundle").string(), (m_folder / "user").string());
        vek::FileHandler::ScanBundle();
    }
    ~OneFileBundle()
    {
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
    }

    void Write(const uint8_t* data, size_t size)
    {
        std::ofstream out(m_file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }

private:
    std::filesystem::path m_folder;
    std::filesystem::path m_file;
};
