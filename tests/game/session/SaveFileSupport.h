/*
 * Gives save tests a small campaign, access to raw save bytes and a fixture that captures the log.
 * Campaign bundles the records a save is made from, with FakeRecord in two places so that its
 * content can be verified on reading. The byte helpers copy a finished archive into a vector and
 * move vectors to and from the user folder, which lets a test change a file between writing and
 * loading.
 */
#pragma once

#include "../definitions/SampleBundle.h"
#include "engine/foundation/definitions/DefinitionTableBase.h"
#include "engine/foundation/files/FileHandler.h"
#include "engine/foundation/archive/InputArchive.h"
#include "engine/foundation/settings/LogHandler.h"
#include "engine/foundation/archive/OutputArchive.h"
#include "engine/foundation/settings/SettingsHandler.h"
#include "game/session/game/GameSession.h"
#include "game/session/campaign/Persistent.h"
#include "game/session/saves/SaveFile.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace vek::test {

// A stand-in for the space game or the world state: a marker and a run of bytes made from it, checked
// when read back.
struct FakeRecord : SaveRecord
{
    uint32_t marker = 0;
    size_t padding = 16;

    // Keeps the low byte of the sum: marker 2 at index 3 gives 262 + 21 = 283, stored as 27.
    // Markers that differ only by a multiple of 256 share one pattern.
    static uint8_t PatternByte(uint32_t marker, size_t i) { return uint8_t(marker * 131 + i * 7); }

    void Save(OutputArchive& out) const override
    {
        // The leading 0 is the version that Load reads back first; the order of writes here has to
        // match the reads there.
        out.WriteVarint(0);
        out.WriteRaw(marker);
        out.WriteVarint(padding);
        std::vector<uint8_t> bytes(padding);
        for (size_t i = 0; i < padding; ++i)
            bytes[i] = PatternByte(marker, i);
        out.Buffer().Append(bytes.data(), bytes.size());
    }
    void Load(InputArchive& in) override
    {
        in.ReadVersion(0);
        const uint32_t read = in.ReadUInt32();
        std::vector<uint8_t> bytes(in.ReadCount(1));
        // An empty vector may have a null data pointer, so a record without padding skips the
        // read.
        if (!bytes.empty())
            in.ReadBytes(bytes.data(), bytes.size());
        for (size_t i = 0; i < bytes.size(); ++i)
            InputArchive::Check(bytes[i] == PatternByte(read, i), "Bad fake record");
        // Assigned only after the whole pattern has been compared, so a check that throws leaves
        // the record's old values in place.
        marker = read;
        padding = bytes.size();
    }
};

// One running campaign: the record, the session and the two fake owners.
struct Campaign
{
    Campaign() { persistent->Difficulty = "Regular"; }

    SaveFileOwners Owners(AchievementProgress* achievements = nullptr)
    {
        return {*persistent, session, space, world, achievements};
    }

    // Declared before the session, which is built from it; members are initialised in this order.
    std::shared_ptr<Persistent> persistent = std::make_shared<Persistent>();
    GameSession session{persistent};
    FakeRecord space;
    FakeRecord world;
};

inline std::vector<uint8_t> BytesOfSave(std::unique_ptr<OutputArchive> save)
{
    // The buffer belongs to the archive, so its bytes are copied out before the archive is
    // destroyed with the parameter.
    const ByteBuffer& buffer = save->Buffer();
    return std::vector<uint8_t>(buffer.Data(), buffer.Data() + buffer.Size());
}

// Writes the bytes straight into the user root, as a damaged disk or an editor would leave them.
inline void PutUserFile(const std::string& name, const std::vector<uint8_t>& bytes)
{
    // An output stream does not create missing folders, so they are made first.
    std::filesystem::create_directories(std::filesystem::path(FileHandler::GetFullPath(name, 1)).parent_path());
    std::ofstream(FileHandler::GetFullPath(name, 1), std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// A file that cannot be opened gives an empty vector, the same as an empty file.
inline std::vector<uint8_t> UserFile(const std::string& name)
{
    std::ifstream in(FileHandler::GetFullPath(name, 1), std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// The sample definitions, the game's settings and a log whose lines the test reads.
class SaveFileTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        LoadSampleDefinitions();
    }

    void SetUp() override
    {
        m_bundle = std::make_unique<SampleBundle>();
        SettingsHandler& settings = SettingsHandler::Create();
        settings.LoadDefinitions("Definitions/settings_game.xml");
        settings.Register("Menus.TriggerMenu", "", "", SettingsHandler::kTemporary,
                          SettingsHandler::kInternal);
        // The log handler stays alive from one test to the next; only the listener is added and
        // removed each time.
        if (!LogHandler::Instance())
            LogHandler::Create();
        m_listener = LogHandler::Instance()->AddListener(
            LogChannel::kAll, LogHandler::kWarning, boost::format("%1%"),
            [this](const std::string& line, int) { logged.push_back(line); });
    }
    void TearDown() override
    {
        // The listener captures this fixture, so it has to go before the fixture does.
        LogHandler::Instance()->RemoveListener(m_listener);
        SettingsHandler::Destroy();
    }

    bool Logged(const std::string& part) const
    {
        for (const std::string& line : logged)
            if (line.find(part) != std::string::npos)
                return true;
        return false;
    }

    std::vector<std::string> logged;

private:
    std::unique_ptr<SampleBundle> m_bundle;
    int m_listener = 0;
};

} // namespace vek::test
