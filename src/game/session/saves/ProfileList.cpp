/*
 * Manages the save profiles: their file names, the header of each, and which one is current.
 * Refresh fills the slots from disk, reading through SaveFile so that the checksum is tested
 * first. A file that fails is marked broken, and that mark later decides whether EraseProfile
 * deletes the file or renames it.
 */
#include "game/session/saves/ProfileList.h"

#include "engine/foundation/settings/CheckReleaseError.h"
#include "engine/foundation/files/FileHandler.h"
#include "engine/foundation/archive/InputArchive.h"
#include "engine/foundation/settings/LogHandler.h"
#include "engine/foundation/settings/SettingsHandler.h"
#include "game/session/saves/SaveFile.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <stdexcept>

namespace vek {

namespace {

constexpr int kUserRoot = 1;

// Two digits at least; the hours may take more.
std::string TwoDigits(int value)
{
    return (value < 10 ? "0" : "") + std::to_string(value);
}

// The first copy's name that no file holds yet.
std::string FreeBrokenFileName(int index)
{
    int copy = 1;
    // With savegame_001.dat.broken and savegame_001.dat.2.broken present, the loop stops at copy
    // 3.
    while (FileHandler::FileExists(ProfileList::BrokenFileName(index, copy), kUserRoot))
        ++copy;
    return ProfileList::BrokenFileName(index, copy);
}

} // namespace

std::string ProfileSlot::FormatPlayTime() const
{
    return vek::FormatPlayTime(header.CampaignPlayTime);
}

std::string FormatPlayTime(double seconds)
{
    // Converting NaN, infinity or an oversized value to int is undefined, so bad times are
    // replaced before any cast and the hours are capped below.
    if (!std::isfinite(seconds) || seconds < 0.0)
        seconds = 0.0;
    // Hours beyond a 32-bit count would not fit the display anyway.
    const int hours = int(std::min(seconds / 3600.0, 2147483647.0));
    // 3725 seconds is 62.08 minutes, which leaves 2 here; with 1 hour and 5 seconds the text is
    // "01:02:05".
    const int minutes = int(std::fmod(float(seconds / 60.0), 60.0f));
    const int secs = int(std::fmod(float(seconds), 60.0f));
    return TwoDigits(hours) + ":" + TwoDigits(minutes) + ":" + TwoDigits(secs);
}

std::string ProfileList::FileName(int index)
{
    return "savegame_00" + std::to_string(index) + ".dat";
}

std::string ProfileList::BrokenFileName(int index, int copy)
{
    return FileName(index) + (copy > 1 ? "." + std::to_string(copy) : std::string()) + ".broken";
}

int ProfileList::IndexOfFileName(const std::string& fileName)
{
    for (int i = 0; i < kSlotCount; ++i)
        if (fileName == FileName(i))
            return i;
    return -1;
}

void ProfileList::Refresh()
{
    // The setting may hold any integer, while GetCurrentSlot indexes the array without a check, so
    // the clamp must stay.
    m_current = std::clamp(SettingsHandler::Instance()->GetInt("Session.CurrentProfile"), 0, kSlotCount - 1);
    for (int i = 0; i < kSlotCount; ++i) {
        const std::string name = FileName(i);
        if (!FileHandler::FileExists(name, kUserRoot))
            continue;
        ProfileSlot& slot = m_slots[size_t(i)];
        // Each file has its own try, so one broken profile does not keep the others from being
        // read.
        try {
            uint32_t formatVersion = 0;
            const std::shared_ptr<InputArchive> in = SaveFile::Read(name, formatVersion);
            // The header comes first after the envelope, so the later records need no parsing.
            slot.header.LoadHeader(*in);
        } catch (const std::runtime_error& error) {
            LogHandler::Log(LogChannel::kFiles, LogHandler::kWarning,
                            "Profile file '" + name + "' cannot be read: " + error.what());
            MarkBroken(slot);
        }
    }
}

void ProfileList::MarkBroken(ProfileSlot& slot)
{
    slot.header = PersistentHeader();
    // A default header has this set, which would let the next start apply an outset to a broken
    // profile.
    slot.header.NewCampaignPending = false;
    slot.readable = false;
}

void ProfileList::SelectProfile(int index)
{
    VEK_CHECK(index >= 0 && index < kSlotCount, "Profile index " + std::to_string(index) + " outside 0..2");
    m_current = index;
    SettingsHandler::Instance()->Set("Session.CurrentProfile", Variant(int32_t(index)));
}

bool ProfileList::EraseProfile(int index)
{
    VEK_CHECK(index >= 0 && index < kSlotCount, "Profile index " + std::to_string(index) + " outside 0..2");
    ProfileSlot& slot = m_slots[size_t(index)];
    const std::string name = FileName(index);
    // A slot without a file has nothing to remove, so it is simply reset and the call succeeds.
    bool erased = true;
    if (FileHandler::FileExists(name, kUserRoot)) {
        // A broken file is kept aside: it may still be worth recovering.
        erased = slot.readable ? FileHandler::DeleteFile(name, kUserRoot)
                               : FileHandler::RenameFile(name, FreeBrokenFileName(index), kUserRoot);
    }
    FileHandler::GetSaveResult();
    if (!erased) {
        LogHandler::Log(LogChannel::kFiles, LogHandler::kError,
                        "Could not erase profile file '" + name + "'");
        return false;
    }
    // Done after the file is out of the way, so a failed erase keeps the slot as it was. The fresh
    // slot is readable again, which lets SaveWriter write to it.
    slot = ProfileSlot();
    return true;
}

} // namespace vek
