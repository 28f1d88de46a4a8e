/*
 * Writes and reads one campaign's record: the header first, then a body whose fields carry no
 * names, only a position. Save and Load must therefore visit the fields in the same order, and a
 * field added to one needs its partner in the other. Save writes the newest layout, while Load
 * branches on the body version where older layouts differ. The larger members save and load
 * themselves in their place in the sequence.
 */
#include "game/session/campaign/Persistent.h"

#include "engine/foundation/archive/InputArchive.h"
#include "engine/foundation/archive/OutputArchive.h"

#include <algorithm>

namespace vek {

namespace {

// Load tests this number: gifts are present from 1, the two-word generator state from 2.
constexpr uint32_t kBodyVersion = 2;

void SaveVersionedStringSet(const std::set<std::string>& texts, OutputArchive& out)
{
    out.WriteVarint(0);
    out.WriteStringSet(texts);
}

void LoadVersionedStringSet(std::set<std::string>& texts, InputArchive& in)
{
    in.ReadVersion(0);
    in.ReadStringSet(texts);
}

// The retired generator object's raw image: two words of object overhead, then the two state words.
void LoadLegacyRandom(Random& random, InputArchive& in)
{
    // All 16 bytes must be consumed so the next field starts in the right place; only bytes 8 to
    // 15 are used.
    uint8_t image[16];
    in.ReadBytes(image, sizeof image);
    uint32_t words[2];
    std::copy_n(image + 8, sizeof words, reinterpret_cast<uint8_t*>(words));
    random.SetState(words[0], words[1]);
}

} // namespace

Persistent::Persistent() = default;

void Persistent::Save(OutputArchive& out) const
{
    SaveHeader(out);
    out.WriteVarint(kBodyVersion);
    PersonaStates.Save(out);
    Quests.Save(out);
    SaveEncounterProgress(Encounters, out);
    // A version mark of its own for the money, matched by the ReadVersion(0) before Money in Load.
    out.WriteVarint(0);
    out.WriteRaw(Money);
    out.WriteStringVector(QuestLoot);
    Items.Save(out);
    SaveVersionedStringSet(ShownTips, out);
    SaveVersionedStringSet(ShownTutorialPopups, out);
    PickupDecks.Save(out);
    LootDecks.Save(out);
    out.WriteString(Territory);
    out.WriteRaw(SpaceMapNode);
    out.WriteStringSet(PlayedCutscenes);
    out.WriteStringSet(PlayedConversations);
    out.WriteStringSet(ReceivedGifts);
    out.WriteMap(
        UnlockedNodes, [](OutputArchive& o, const std::string& territory) { o.WriteString(territory); },
        [](OutputArchive& o, const std::vector<uint32_t>& nodes) { o.WritePodVector(nodes); });
    out.WriteString(PendingConversation);
    uint32_t z = 0;
    uint32_t w = 0;
    CampaignRandom.GetState(z, w);
    out.WriteRaw(z);
    out.WriteRaw(w);
    out.WriteBool(TutorialSkipped);
}

void Persistent::Load(InputArchive& in)
{
    LoadHeader(in);
    const uint32_t version = in.ReadVersion(kBodyVersion);
    PersonaStates.Load(in);
    Quests.Load(in);
    LoadEncounterProgress(Encounters, in);
    in.ReadVersion(0);
    // Keeps the range whatever the save holds: -5 becomes 0 and 1500000 becomes 999999.
    Money = std::clamp(in.ReadInt32(), 0, kMaxMoney);
    in.ReadStringVector(QuestLoot);
    Items.Load(in);
    LoadVersionedStringSet(ShownTips, in);
    LoadVersionedStringSet(ShownTutorialPopups, in);
    PickupDecks.Load(in);
    LootDecks.Load(in);
    Territory = in.ReadString();
    // Any id: one that is not on the map places the ship at the territory's start node.
    SpaceMapNode = in.ReadInt32();
    in.ReadStringSet(PlayedCutscenes);
    in.ReadStringSet(PlayedConversations);
    // A version 0 body has no gift set, so nothing is read and ReceivedGifts stays as it was.
    if (version >= 1)
        in.ReadStringSet(ReceivedGifts);
    in.ReadMap(
        UnlockedNodes, [](InputArchive& i) { return i.ReadString(); },
        [](InputArchive& i) {
            std::vector<uint32_t> nodes;
            i.ReadPodVector(nodes);
            return nodes;
        });
    PendingConversation = in.ReadString();
    if (version >= 2) {
        // Read in its own statement, because two reads as arguments of one call could run in
        // either order and swap the words.
        const uint32_t z = in.ReadUInt32();
        CampaignRandom.SetState(z, in.ReadUInt32());
    } else {
        LoadLegacyRandom(CampaignRandom, in);
    }
    TutorialSkipped = in.ReadBool();
}

} // namespace vek
