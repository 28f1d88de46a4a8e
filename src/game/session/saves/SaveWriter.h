#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace vek {

class OutputArchive;
class ProfileList;
class TextureHandler;
struct PersistentHeader;

// The built save waiting to be written, and what a write tells the player.
class SaveWriter
{
public:
    struct Notices
    {
        // After a write that completed.
        std::function<void()> saved;
        // Once for a run of failed writes.
        std::function<void()> saveFailed;
    };

    explicit SaveWriter(Notices notices);
    SaveWriter(const SaveWriter&) = delete;
    SaveWriter& operator=(const SaveWriter&) = delete;
    ~SaveWriter();

    // The value of "Game.SaveGame" when it names a profile file; else "" (logged).
    static std::string SaveFileName();

    // The spinning "saved" icon in the engine's notifications: the usual `saved` notice.
    static void ShowSavedNotification(TextureHandler& textures);
    // The saves every writer of the process completed.
    static int32_t GetWrittenCount();

    // Replaces a pending save that was never written.
    void SetPending(std::unique_ptr<OutputArchive> save);
    bool HasPending() const { return m_pending != nullptr; }
    // The last write that was tried did not complete.
    bool LastWriteFailed() const { return m_failing; }
    // Writes the pending save as the whole file, atomically. Only a completed write updates the current
    // slot's header, tells the player and drops the pending save; a slot that could not be read is never
    // written over. Nothing happens without a pending save or a file name.
    bool WritePending(const std::string& fileName, ProfileList& profiles, const PersistentHeader& header);

private:
    Notices m_notices;
    std::unique_ptr<OutputArchive> m_pending;
    bool m_failing = false;
};

} // namespace vek
