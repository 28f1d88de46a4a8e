/*
 * Holds one built save until it is written to the current profile's file, and reports the outcome
 * through the notices. A failed or refused write keeps the pending save, so a later WritePending
 * can try it again. The failure flag belongs to the writer, while the count of completed writes is
 * shared by all writers.
 */
#include "game/session/saves/SaveWriter.h"

#include "engine/foundation/archive/OutputArchive.h"
#include "engine/foundation/files/FileHandler.h"
#include "engine/foundation/settings/LogHandler.h"
#include "engine/foundation/settings/SettingsHandler.h"
#include "engine/graphics/textures/TextureHandler.h"
#include "engine/runtime/popups/NotificationQueue.h"
#include "engine/runtime/popups/TextureNotification.h"
#include "game/session/saves/PersistentHeader.h"
#include "game/session/saves/ProfileList.h"

#include <atomic>

namespace vek {

namespace {

constexpr int kUserRoot = 1;
constexpr float kSavedIconSpin = 3.0f; // radians per second
constexpr float kSavedIconScale = 0.7f;
// Read by the main thread whatever thread writes.
std::atomic<int32_t> g_writtenCount = 0;

void LogSaveProblem(const std::string& message)
{
    LogHandler::Log(LogChannel::kFiles, LogHandler::kError, message);
}

} // namespace

SaveWriter::SaveWriter(Notices notices) : m_notices(std::move(notices)) {}

// Defined here because destroying the pending save needs the full OutputArchive type, which the
// header only declares.
SaveWriter::~SaveWriter() = default;

std::string SaveWriter::SaveFileName()
{
    const std::string name = SettingsHandler::Instance()->GetString("Game.SaveGame");
    // An empty setting is passed through without a log entry; a name that matches no profile is
    // logged and also becomes empty.
    if (name.empty() || ProfileList::IndexOfFileName(name) >= 0)
        return name;
    LogSaveProblem("Game.SaveGame '" + name + "' names no profile file; saving is off");
    return {};
}

int32_t SaveWriter::GetWrittenCount()
{
    return g_writtenCount;
}

void SaveWriter::ShowSavedNotification(TextureHandler& textures)
{
    AddNotification(std::make_shared<TextureNotification>(textures.GetTexture("Icons/Symbols/game_saved"),
                                                          kSavedIconSpin, kSavedIconScale, 0));
}

void SaveWriter::SetPending(std::unique_ptr<OutputArchive> save)
{
    m_pending = std::move(save);
}

bool SaveWriter::WritePending(const std::string& fileName, ProfileList& profiles,
                              const PersistentHeader& header)
{
    if (!m_pending || fileName.empty())
        return false;
    // Writing here would destroy a file that may still be recovered; erasing the profile first
    // makes the slot writable.
    if (!profiles.GetCurrentSlot().IsReadable()) {
        LogSaveProblem("Save file '" + fileName + "' could not be read and is not written over");
        return false;
    }
    if (!FileHandler::WriteBuffer(fileName, m_pending->Buffer(), kUserRoot)) {
        LogSaveProblem("Could not write save file '" + fileName + "'");
        // Tests the flag before setting it, so repeated failures notify once, and a completed
        // write arms the notice again.
        if (!m_failing && m_notices.saveFailed)
            m_notices.saveFailed();
        m_failing = true;
        return false;
    }
    m_failing = false;
    ++g_writtenCount;
    ProfileList::AssignHeader(profiles.GetCurrentSlot(), header);
    // A zero result holds back the notice alone; the count, the header and the release of the save
    // do not depend on it.
    if (FileHandler::GetSaveResult() != 0 && m_notices.saved)
        m_notices.saved();
    m_pending.reset();
    return true;
}

} // namespace vek
