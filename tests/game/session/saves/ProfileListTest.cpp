/*
 * Covers the three profile slots and the writer that saves into them. Refresh reads the slot files
 * into headers and marks each slot readable or not; that mark then decides whether erasing deletes
 * a file or sets it aside, and whether SaveWriter may write over it. The tests build real save
 * bytes from a Campaign, damage them or block the file's path, and check the files, slots, notices
 * and log. Settings, user files and the log are shared state, reached through the SaveFileTest
 * fixture.
 */
#include "../SaveFileSupport.h"

#include "engine/foundation/files/AtomicFileWrite.h"
#include "engine/foundation/settings/CheckReleaseError.h"
#include "engine/graphics/textures/TextureHandler.h"
#include "engine/runtime/popups/NotificationQueue.h"
#include "engine/runtime/popups/TextureNotification.h"
#include "game/session/saves/ProfileList.h"
#include "game/session/saves/SaveWriter.h"

#include <cmath>
#include <filesystem>
#include <limits>

namespace vek::test {
namespace {

TEST(ProfileList, PlayTimesShowHoursMinutesAndSeconds)
{
    // Fractions are cut, not rounded, and hours run on past 24 and 99. Negative, NaN and infinite
    // times show as zero. As an example, 40000 s is 11 h (39600 s) with 400 s left, which is 6 min
    // 40 s.
    const std::pair<double, const char*> cases[] = {
        {0.0, "00:00:00"},
        {59.9, "00:00:59"},
        {3725.0, "01:02:05"},
        {40000.0, "11:06:40"},
        // Minutes and seconds come from the 32-bit float the slot shows, which rounds this to a whole day.
        {86399.999, "23:00:00"},
        {360000.0, "100:00:00"},
        {-5.0, "00:00:00"},
        {std::nan(""), "00:00:00"},
        {std::numeric_limits<double>::infinity(), "00:00:00"},
    };
    for (const auto& [seconds, text] : cases)
        EXPECT_EQ(FormatPlayTime(seconds), text) << seconds;
    ProfileSlot slot;
    slot.header.CampaignPlayTime = 3725.0;
    EXPECT_EQ(slot.FormatPlayTime(), "01:02:05");
}

TEST_F(SaveFileTest, RefreshClampsTheCurrentProfileAndReadsTheHeaders)
{
    for (const auto& [setting, index] : {std::pair{-1, 0}, {7, 2}, {1, 1}}) {
        SettingsHandler::Instance()->Set("Session.CurrentProfile", Variant(int32_t(setting)));
        ProfileList profiles;
        profiles.Refresh();
        EXPECT_EQ(profiles.GetCurrentIndex(), index) << setting;
        // Only the list's index is clamped; the setting keeps its out-of-range value until a
        // profile is selected.
        EXPECT_EQ(SettingsHandler::Instance()->GetInt("Session.CurrentProfile"), setting);
        // A slot without a file counts as readable and as a new campaign, which sets it apart from
        // a broken one.
        for (int i = 0; i < ProfileList::kSlotCount; ++i) {
            EXPECT_TRUE(profiles.GetSlot(i).IsReadable());
            EXPECT_TRUE(profiles.GetSlot(i).header.NewCampaignPending);
        }
    }

    Campaign campaign;
    campaign.persistent->TotalPlayTime = 99.0;
    campaign.persistent->NewCampaignPending = false;
    const std::vector<uint8_t> good = BytesOfSave(SaveFile::Build(campaign.Owners()));
    std::vector<uint8_t> bad = good;
    // One flipped bit is enough to make the whole file count as broken.
    bad[2] ^= 1;
    PutUserFile(ProfileList::FileName(0), good);
    PutUserFile(ProfileList::FileName(2), bad);
    ProfileList profiles;
    profiles.Refresh();
    EXPECT_EQ(profiles.GetSlot(0).header.TotalPlayTime, 99.0);
    EXPECT_TRUE(profiles.GetSlot(0).IsReadable());
    EXPECT_TRUE(profiles.GetSlot(1).header.NewCampaignPending);
    const ProfileSlot& broken = profiles.GetSlot(2);
    EXPECT_FALSE(broken.IsReadable());
    // A broken slot must not pass for an empty one, so its header does not announce a new
    // campaign.
    EXPECT_FALSE(broken.header.NewCampaignPending);
    EXPECT_EQ(broken.header.LowestDifficultyIndex, 0x7fffffffu);
    EXPECT_TRUE(Logged("savegame_002.dat"));
}

TEST_F(SaveFileTest, ProfilesAreSelectedOnlyWithinTheThree)
{
    ProfileList profiles;
    profiles.SelectProfile(2);
    EXPECT_EQ(profiles.GetCurrentIndex(), 2);
    EXPECT_EQ(SettingsHandler::Instance()->GetInt("Session.CurrentProfile"), 2);
    EXPECT_THROW(profiles.SelectProfile(3), CheckReleaseError);
    EXPECT_THROW(profiles.SelectProfile(-1), CheckReleaseError);
    // The refused indices threw without moving the selection.
    EXPECT_EQ(profiles.GetCurrentIndex(), 2);

    PersistentHeader header;
    header.RoundsPlayed = 12;
    profiles.GetCurrentSlot().readable = false;
    // Assigning a header replaces the slot's figures but not its readable mark, so a broken slot
    // does not become writable this way.
    ProfileList::AssignHeader(profiles.GetCurrentSlot(), header);
    EXPECT_EQ(profiles.GetSlot(2).header.RoundsPlayed, 12);
    EXPECT_FALSE(profiles.GetSlot(2).IsReadable());
}

TEST_F(SaveFileTest, ErasingDeletesAGoodFileAndKeepsABrokenOneAside)
{
    Campaign campaign;
    const std::vector<uint8_t> good = BytesOfSave(SaveFile::Build(campaign.Owners()));
    std::vector<uint8_t> bad = good;
    bad.pop_back();
    PutUserFile(ProfileList::FileName(1), good);
    PutUserFile(ProfileList::FileName(2), bad);
    ProfileList profiles;
    profiles.Refresh();
    ASSERT_FALSE(profiles.GetSlot(2).IsReadable());

    EXPECT_TRUE(profiles.EraseProfile(1));
    EXPECT_FALSE(FileHandler::FileExists("savegame_001.dat", 1));
    EXPECT_TRUE(profiles.GetSlot(1).IsReadable());
    EXPECT_TRUE(profiles.GetSlot(1).header.NewCampaignPending);

    EXPECT_TRUE(profiles.EraseProfile(2));
    EXPECT_FALSE(FileHandler::FileExists("savegame_002.dat", 1));
    // The broken file is moved with its bytes unchanged, while the good file of slot 1 was simply
    // deleted.
    EXPECT_EQ(UserFile("savegame_002.dat.broken"), bad);
    EXPECT_TRUE(profiles.GetSlot(2).IsReadable());
    // Reading the disk again shows that the file set aside is not taken for the slot's save.
    profiles.Refresh();
    EXPECT_TRUE(profiles.GetSlot(2).IsReadable());

    EXPECT_TRUE(profiles.EraseProfile(0)); // no file: the slot is reset all the same
    // A file that cannot be moved aside is reported: a folder in the slot's place (unreadable) cannot take
    // the place of a link to nothing, whose name counts as free.
    std::filesystem::create_directories(FileHandler::GetFullPath("savegame_000.dat/inside", 1));
    std::filesystem::create_symlink("nowhere", FileHandler::GetFullPath("savegame_000.dat.broken", 1));
    profiles.Refresh();
    ASSERT_FALSE(profiles.GetSlot(0).IsReadable());
    EXPECT_FALSE(profiles.EraseProfile(0));
    // A failed erase leaves the slot marked unreadable, since the damaged entry is still in its
    // place.
    EXPECT_FALSE(profiles.GetSlot(0).IsReadable());
    EXPECT_TRUE(Logged("Could not erase profile file 'savegame_000.dat'"));
}

TEST_F(SaveFileTest, EachErasedBrokenFileOfASlotIsKeptUnderAFreeName)
{
    Campaign campaign;
    const std::vector<uint8_t> good = BytesOfSave(SaveFile::Build(campaign.Owners()));
    ProfileList profiles;
    // Three broken campaigns in turn, each cut shorter than the one before.
    for (size_t cut = 1; cut <= 3; ++cut) {
        PutUserFile(ProfileList::FileName(1),
                    std::vector<uint8_t>(good.begin(), good.end() - ptrdiff_t(cut)));
        profiles.Refresh();
        ASSERT_FALSE(profiles.GetSlot(1).IsReadable()) << cut;
        ASSERT_TRUE(profiles.EraseProfile(1)) << cut;
    }
    // The first copy has no number; later ones carry theirs before the ending, so the third is
    // "savegame_001.dat.3.broken".
    EXPECT_EQ(ProfileList::BrokenFileName(1, 1), "savegame_001.dat.broken");
    EXPECT_EQ(ProfileList::BrokenFileName(1, 3), "savegame_001.dat.3.broken");
    // Copy n must hold the file that was cut by n bytes, which proves that no later erase replaced
    // an earlier copy.
    for (size_t copy = 1; copy <= 3; ++copy)
        EXPECT_EQ(UserFile(ProfileList::BrokenFileName(1, int(copy))),
                  std::vector<uint8_t>(good.begin(), good.end() - ptrdiff_t(copy)))
            << "copy " << copy;
    EXPECT_FALSE(FileHandler::FileExists(ProfileList::FileName(1), 1));
}

TEST_F(SaveFileTest, TheSaveSettingMustNameAProfileFile)
{
    // Only the exact file name of a slot passes. A path out of the folder gives an empty name, and
    // so does savegame_003.dat, as the slots end at 002.
    const std::pair<const char*, const char*> cases[] = {{"savegame_001.dat", "savegame_001.dat"},
                                                         {"", ""},
                                                         {"../elsewhere.dat", ""},
                                                         {"savegame_003.dat", ""}};
    for (const auto& [value, name] : cases) {
        SettingsHandler::Instance()->Set("Game.SaveGame", Variant(value));
        EXPECT_EQ(SaveWriter::SaveFileName(), name) << value;
    }
    EXPECT_TRUE(Logged("../elsewhere.dat"));
}

// Counts the writer's two callbacks, success first and failure second. The lambdas capture this
// object's address, so it has to stay where it was built: a copy would go on counting in the
// original.
struct Notices
{
    int saved = 0;
    int failed = 0;
    SaveWriter writer{{[this] { ++saved; }, [this] { ++failed; }}};
};

TEST_F(SaveFileTest, AFailedWriteKeepsThePendingSaveAndShowsOnePopup)
{
    Campaign campaign;
    campaign.persistent->RoundsPlayed = 5;
    ProfileList profiles;
    Notices notices;
    // A folder where the file should be makes every write fail, even for a user who may write anywhere.
    std::filesystem::create_directories(FileHandler::GetFullPath("savegame_000.dat/inside", 1));
    notices.writer.SetPending(SaveFile::Build(campaign.Owners()));
    for (int attempt = 0; attempt < 2; ++attempt)
        EXPECT_FALSE(notices.writer.WritePending("savegame_000.dat", profiles, *campaign.persistent));
    // The save stays pending after a failure, so a later attempt can write it without building it
    // again.
    EXPECT_TRUE(notices.writer.HasPending());
    EXPECT_EQ(notices.failed, 1);
    EXPECT_EQ(notices.saved, 0);
    // The slot's header changes only after a successful write; until then it shows what it held
    // before.
    EXPECT_EQ(profiles.GetCurrentSlot().header.RoundsPlayed, 0);
    EXPECT_TRUE(Logged("Could not write save file 'savegame_000.dat'"));
    for (const auto& entry : std::filesystem::directory_iterator(FileHandler::GetFullPath("", 1)))
        EXPECT_FALSE(IsAtomicWriteTemporary(entry.path().filename().string()))
            << entry.path() << ": the failed writes leave no temporary";

    std::filesystem::remove_all(FileHandler::GetFullPath("savegame_000.dat", 1));
    EXPECT_TRUE(notices.writer.WritePending("savegame_000.dat", profiles, *campaign.persistent));
    EXPECT_FALSE(notices.writer.HasPending());
    EXPECT_EQ(notices.saved, 1);
    EXPECT_EQ(profiles.GetCurrentSlot().header.RoundsPlayed, 5);
    // With nothing pending the result is false too, so false alone does not mean that a write
    // failed.
    EXPECT_FALSE(notices.writer.WritePending("savegame_000.dat", profiles, *campaign.persistent));

    // A new run of failures gets its own popup.
    std::filesystem::remove_all(FileHandler::GetFullPath("savegame_000.dat", 1));
    std::filesystem::create_directories(FileHandler::GetFullPath("savegame_000.dat/inside", 1));
    notices.writer.SetPending(SaveFile::Build(campaign.Owners()));
    EXPECT_FALSE(notices.writer.WritePending("savegame_000.dat", profiles, *campaign.persistent));
    // The successful write in between ended the first run of failures, so this one is reported
    // again and the count goes from 1 to 2.
    EXPECT_EQ(notices.failed, 2);
}

TEST_F(SaveFileTest, TheSavedNoticeIsASpinningIcon)
{
    TextureHandler textures;
    SaveWriter::ShowSavedNotification(textures);
    NotificationQueue& queue = GetNotificationQueue();
    // A step of zero brings the notice into the active list without turning it, so the angle
    // checked below comes from the one-second update alone.
    queue.Update(0.0f);
    ASSERT_EQ(queue.GetActive().size(), 1u);
    const auto icon = std::dynamic_pointer_cast<TextureNotification>(queue.GetActive().front());
    ASSERT_NE(icon, nullptr);
    icon->Update(1.0f);
    EXPECT_NEAR(icon->GetAngle(), 3.0f, 1e-4f);
    // The queue outlives this test's TextureHandler, so the icon must not stay in it.
    queue.Clear();
}

// Every damage to a fresh campaign's save is refused with a message, and a broken slot is never written
// over: cut at every length, each byte flipped in turn, and byte 0 set to every other value.
TEST_F(SaveFileTest, EveryCorruptionIsRefusedAndNeverWrittenOver)
{
    Campaign fresh;
    const std::vector<uint8_t> good = BytesOfSave(SaveFile::Build(fresh.Owners()));
    std::vector<std::vector<uint8_t>> damaged;
    // Lengths run from 0, an empty file, to one byte short of the whole. For a save of n bytes the
    // three loops make 2n + 255 damaged files.
    for (size_t length = 0; length < good.size(); ++length)
        damaged.emplace_back(good.begin(), good.begin() + std::ptrdiff_t(length));
    for (size_t i = 0; i < good.size(); ++i) {
        damaged.push_back(good);
        damaged.back()[i] ^= 0xff;
    }
    for (int value = 0; value < 256; ++value) {
        // The byte's own value would give an undamaged file, which loads.
        if (value == good[0])
            continue;
        damaged.push_back(good);
        damaged.back()[0] = uint8_t(value);
    }
    const std::string name = ProfileList::FileName(0);
    for (size_t i = 0; i < damaged.size(); ++i) {
        PutUserFile(name, damaged[i]);
        // Clearing the log ties the message found below to this damage and not to an earlier one.
        logged.clear();
        // Each round loads into a new campaign, so nothing a refused load left behind can affect
        // the next.
        Campaign campaign;
        const std::string message = SaveFile::LoadGame(campaign.Owners(), name);
        ASSERT_NE(message, "") << "damage " << i;
        ASSERT_TRUE(Logged("'" + name + "' cannot be loaded: " + message)) << "damage " << i;

        ProfileList profiles;
        // Refresh has to run on the damaged file before the write, because it sets the mark that
        // makes WritePending refuse.
        profiles.Refresh();
        ASSERT_FALSE(profiles.GetCurrentSlot().IsReadable()) << "damage " << i;
        Notices notices;
        notices.writer.SetPending(SaveFile::Build(campaign.Owners()));
        EXPECT_FALSE(notices.writer.WritePending(name, profiles, *campaign.persistent));
        // The pending save is valid and the path is writable, so unchanged bytes show that the
        // write was held back by the slot's state.
        ASSERT_EQ(UserFile(name), damaged[i]) << "damage " << i;
    }
}

} // namespace
} // namespace vek::test
