#pragma once

#include "game/session/saves/PersistentHeader.h"

#include <array>
#include <string>

namespace vek {

// One save profile: the header of its campaign, read without the rest of the file.
struct ProfileSlot
{
    PersistentHeader header;
    // Cleared when the file could not be read; nothing writes to such a slot.
    bool readable = true;

    bool IsReadable() const { return readable; }
    // The campaign's play time, as FormatPlayTime gives it.
    std::string FormatPlayTime() const;
};

// "hh:mm:ss"; a non-finite or negative time is 00:00:00.
std::string FormatPlayTime(double seconds);

// The three save profiles, their files in the user root, and which one is current.
class ProfileList
{
public:
    static constexpr int kSlotCount = 3;

    // "savegame_000.dat" to "savegame_002.dat".
    static std::string FileName(int index);
    // The names an erased broken file is kept under, the first free one taken: copy 1 is
    // "savegame_00N.dat.broken", copy n "savegame_00N.dat.<n>.broken", so an earlier one stays.
    static std::string BrokenFileName(int index, int copy);
    // The index of a profile's file name; -1 for any other name.
    static int IndexOfFileName(const std::string& fileName);

    // Takes the current index from "Session.CurrentProfile", clamped to 0..2, and reads the header of
    // every existing file; a file that cannot be read leaves its slot broken.
    void Refresh();
    // Throws CheckReleaseError outside 0..2.
    void SelectProfile(int index);
    int GetCurrentIndex() const { return m_current; }
    ProfileSlot& GetCurrentSlot() { return m_slots[size_t(m_current)]; }
    const ProfileSlot& GetSlot(int index) const { return m_slots.at(size_t(index)); }
    // Deletes the file, or moves a broken one aside, and makes the slot fresh; false (logged) when the file
    // stays where it was.
    bool EraseProfile(int index);
    static void AssignHeader(ProfileSlot& slot, const PersistentHeader& header) { slot.header = header; }
    // An empty header that asks for no new campaign, and nothing may be written to the slot.
    static void MarkBroken(ProfileSlot& slot);

private:
    std::array<ProfileSlot, kSlotCount> m_slots;
    int m_current = 0;
};

} // namespace vek
