#pragma once

#include "engine/foundation/text/const_string_ref.h"

#include <pugixml.hpp>

#include <cstdint>

namespace vek {

class InputArchive;
class OutputArchive;

// The kinds of level event step. The numbers are stored in saves and must never change.
enum EventType : int32_t
{
    kEventSpawnReinforcements = 0,
    kEventTriggerAlarm = 1,
    kEventStopAlarm = 2,
    kEventEndGame = 3,
    kEventStartConversation = 4,
    kEventPlaySound = 5,
    kEventShowMessage = 6,
    kEventShowBanner = 7,
    kEventRestartEncounter = 8,
    kEventOverrideMusic = 9,
    kEventSpawnActor = 10,
    kEventSpawnObject = 11,
    kEventSpawnEffect = 12,
    kEventSpawnChildObjects = 13,
    kEventRemoveObject = 14,
    kEventKillAll = 15,
    kEventActivate = 16,
    kEventActivateTurrets = 17,
    kEventDisableAction = 18,
    kEventEnableAction = 19,
    kEventSetCooldown = 20,
    kEventTeleport = 21,
    kEventCompleteObjective = 22,
    kEventSetCustomData = 23,
    kEventSetAlarmLevel = 24,
    kEventSetAlarmTimer = 25,
    kEventChangeAlarmTimer = 26,
    kEventUnlockAll = 27,
    kEventAimAtClosest = 28,
    kEventDisable = 29,
    kEventWait = 30,
    kEventResetFoW = 31,
    kEventDisableObject = 32,
    kEventSpawnInlineEffect = 33,
    kEventTypeCount = 34,
};

// One scripted step of a mission (a trigger of a game object, a step of an objective), read from an XML
// element named after its type. A plain value record; the mission code runs it and resolves its names.
struct EventDefinition
{
    int32_t type = kEventSpawnReinforcements; // EventType
    float value = 0.0f;                       // the step's float: a value, a delay or a time
    int32_t number = 0;                       // the step's integer: a tier, a flag, a cooldown, a timer
    const_string_ref name1;
    const_string_ref name2;
    const_string_ref name3;
    bool instant = false;

    // Sets the type from the element's name and reads that type's attributes; fields the type has no
    // attribute for keep their value. Throws CheckReleaseError "Unknown event type: " + the element's
    // name, or the reader's "Missing attribute: " error for an absent required attribute.
    void Parse(const pugi::xml_node& element);

    void Save(OutputArchive& out) const;
    // Throws InputArchive::CorruptData; the record is unchanged when it does.
    void Load(InputArchive& in);

    friend bool operator==(const EventDefinition&, const EventDefinition&) = default;
};

// The element name of a type; nullptr outside the table.
const char* EventTypeName(int32_t type);

} // namespace vek
