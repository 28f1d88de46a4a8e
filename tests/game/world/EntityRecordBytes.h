#pragma once

// Entity records composed field by field, as older versions of the program wrote them, so that the readers
// are checked against the layout rather than against their own writers.
#include "engine/foundation/archive/OutputArchive.h"
#include "engine/foundation/math/fpVector2.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace vek::test {

// The entity base record at that position, every other field 0 but the anchor.
inline void WriteBaseRecord(OutputArchive& out, fpVector2 position, fpVector2 anchor = {0.5f, 1.0f})
{
    out.WriteVarint(0);
    for (int i = 0; i < 7; ++i)
        out.WriteRaw(uint32_t(0)); // id, spawn tile, source, parent map, category, mask
    out.WriteRaw(anchor);
    out.WriteRaw(uint32_t(77)); // random value
    out.WriteRaw(position);
}

struct GameObjectBytes
{
    uint32_t version = 1;
    uint8_t noHitPoints = 0;
    uint8_t occupancy = 1;
    uint32_t activationVersion = 0;
    std::string animationState;
};

// A game object record after its base: 5 hit points, faction "crew", a fade of 2 s with 1.5 s left
// (running), trap start round 3, objective 9, activation enabled with its value 4, no own rig.
inline void WriteGameObjectRecord(OutputArchive& out, const GameObjectBytes& record)
{
    WriteBaseRecord(out, {240.0f, 60.0f});
    out.WriteVarint(record.version);
    out.WriteRaw(fpVector2(-1.0f, 0.0f));
    out.WriteRaw(int32_t(5));
    out.WriteByte(record.noHitPoints);
    out.WriteBool(true);
    out.WriteBool(false);
    out.WriteByte(record.occupancy);
    out.WriteString("crew");
    out.WriteString("plate");
    out.WriteString("");
    out.WriteVarint(0); // property map: version, no entries
    out.WriteVarint(0);
    out.WriteRaw(0.25f);
    out.WriteRaw(int32_t(2)); // turns alive
    if (record.version == 0) {
        out.WriteByte(1);
        out.WriteByte(0xcd); // the padding of the raw countdown is never read
        out.WriteByte(0xcd);
        out.WriteByte(0xcd);
        out.WriteRaw(1.5f);
        out.WriteRaw(2.0f);
        out.WriteRaw(int32_t(3));
    } else {
        out.WriteVarint(0);
        out.WriteBool(true);
        out.WriteRaw(1.5f);
        out.WriteRaw(2.0f);
        out.WriteByte(3);
    }
    out.WriteBool(false);
    out.WriteRaw(0.0f);
    out.WriteRaw(int32_t(3)); // trap start round
    out.WriteRaw(int32_t(0));
    out.WriteRaw(int32_t(9)); // objective
    out.WriteVarint(record.activationVersion);
    out.WriteBool(false);
    out.WriteBool(true);
    out.WriteString("");
    out.WriteString("");
    out.WriteRaw(int32_t(4));
    out.WriteBool(false);
    out.WriteBool(false); // no own rig
    out.WriteString(record.animationState);
}

struct ActorBytes
{
    GameObjectBytes object;
    uint32_t version = 3;
    bool performedAction = false;
    std::vector<std::pair<std::string, std::string>> modifiers; // key, modifier definition
    std::vector<std::pair<uint32_t, int32_t>> cooldowns;
    std::vector<std::string> names;
    std::vector<std::string> perks;                        // each saved with level 2
    std::vector<std::pair<std::string, uint32_t>> actions; // definition, id
    uint64_t perkCount = UINT64_MAX;                       // UINT64_MAX: the list's size
};

// An actor record after its game object part: aim angle 0.5, 2 actions left, the pose flags true.
inline void WriteActorRecord(OutputArchive& out, const ActorBytes& record)
{
    WriteGameObjectRecord(out, record.object);
    out.WriteVarint(record.version);
    for (const bool flag : {false, false, record.performedAction, false})
        out.WriteBool(flag);
    out.WriteRaw(0.5f);
    out.WriteRaw(0.0f);
    out.WriteRaw(0.0f);
    out.WriteRaw(int32_t(0));
    out.WriteBool(false);
    out.WriteRaw(int32_t(1)); // shots fired
    out.WriteRaw(int32_t(0));
    out.WriteRaw(int32_t(2)); // actions left
    out.WriteRaw(3.5f);       // walk distance left
    const size_t poseFlags = record.version == 0 ? 3 : record.version == 1 ? 4 : 5;
    for (size_t i = 0; i < poseFlags; ++i)
        out.WriteBool(true);
    out.WriteVarint(record.modifiers.size());
    for (const auto& [key, modifier] : record.modifiers) {
        out.WriteString(key);
        out.WriteVarint(1);
        out.WriteVarint(0);
        out.WriteRaw(int32_t(2));
        out.WriteBool(true);
        out.WriteVarint(1);
        out.WriteRaw(int32_t(8));
        out.WriteRaw(int32_t(0));
        out.WriteString(modifier);
    }
    out.WriteString("bowler");
    out.WriteString("pistol");
    out.WriteString("");
    out.WriteVarint(record.cooldowns.size());
    for (const auto& [id, counter] : record.cooldowns) {
        out.WriteRaw(id);
        out.WriteRaw(counter);
    }
    out.WriteVarint(0); // uses
    for (int i = 0; i < 7; ++i)
        out.WriteBool(false);
    out.WriteVarint(0); // integer set
    out.WriteRaw(int32_t(0));
    out.WriteRaw(0.0f);
    out.WriteRaw(0.75f); // aim target angle
    out.WriteVarint(0);  // 8-byte entries
    out.WriteVarint(record.names.size());
    for (const std::string& name : record.names)
        out.WriteString(name);
    const auto writeCount = [&](uint64_t count) {
        if (record.version >= 3)
            out.WriteRaw(static_cast<uint32_t>(count));
        else
            out.WriteRaw(count);
    };
    writeCount(record.perkCount == UINT64_MAX ? record.perks.size() : record.perkCount);
    for (const std::string& perk : record.perks) {
        out.WriteString(perk);
        out.WriteByte(2);
    }
    writeCount(record.actions.size());
    for (const auto& [name, id] : record.actions) {
        out.WriteString(name);
        out.WriteRaw(id);
    }
}

} // namespace vek::test
