#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace vek {

class AchievementProgress;
class AssetHandler;
class ByteBuffer;
class GameSession;
class InputArchive;
class OutputArchive;
struct Persistent;

// A record of the save that belongs to an owner outside the session: the space game, or the world state
// with its entity list. Each reads exactly what it wrote.
class SaveRecord
{
public:
    virtual void Save(OutputArchive& out) const = 0;
    virtual void Load(InputArchive& in) = 0;

protected:
    ~SaveRecord() = default;
};

// Everything one save file holds, in file order.
struct SaveFileOwners
{
    Persistent& persistent;
    GameSession& session;
    SaveRecord& spaceGame;
    SaveRecord& worldState;
    // Null while achievements are off: the file then has no achievement section.
    AchievementProgress* achievements = nullptr;
    // Loads the territory's space map after a load; null leaves the map alone.
    AssetHandler* assets = nullptr;
};

// The save file: a format version, the CRC-32 of everything after it, then the records.
namespace SaveFile {

inline constexpr uint32_t kFormatVersion = 1;
inline constexpr size_t kReservedBytes = 336000;
// A larger file is refused unread.
inline constexpr uint64_t kMaxFileBytes = 64ull << 20;

// The store whose section a save carries while the menus' "EnableAchievements" is set; else null.
AchievementProgress* AchievementsForSave();
// False while "World.DisableSaves" is set, a colour fade runs, or there is no file name.
bool MayBuild(const GameSession& session, const std::string& fileName);
// The whole file in memory. The session's play time at the last save takes the campaign's.
std::unique_ptr<OutputArchive> Build(const SaveFileOwners& owners);
// Checks the envelope of the bytes and gives an archive at the campaign record. Throws
// InputArchive::CorruptData.
std::shared_ptr<InputArchive> OpenEnvelope(ByteBuffer bytes, uint32_t& formatVersion);
// Reads the file from the user root; a missing file reads as no bytes.
std::shared_ptr<InputArchive> Read(const std::string& fileName, uint32_t& formatVersion);
// Reads every record into the owners, then refreshes the campaign. Throws InputArchive::CorruptData, or
// AssetLoadError for the territory's space map; the owners then hold whatever was read before the fault.
void Load(const SaveFileOwners& owners, InputArchive& in);

// Reads the file into the owners; "" on success, else the reader's message, logged with the file name, and
// the broken-profile screen asked for. Content the save needs that cannot be loaded (the territory's space
// map) is no fault of the file: its AssetLoadError passes on, and nothing is logged or asked for.
std::string LoadGame(const SaveFileOwners& owners, const std::string& fileName);
// Any thread: the menus open the broken-profile screen when they next start ("Menus.TriggerMenu", changed
// on the main thread).
void OpenBrokenProfileMenu();

// Stamps this build into a campaign from an older one (the first version number takes no part).
bool UpgradeSaveVersion(Persistent& persistent);
// After a load: upgrades the campaign and, when it was older, recomputes the inventory size.
void RefreshAfterLoad(Persistent& persistent);

} // namespace SaveFile

} // namespace vek
