/*
 * Turns XML elements into event steps and writes and reads those steps in archives. A single table
 * of layouts, indexed by event type, says which attribute fills which field; Parse finds the type
 * by element name and then follows its layout, so no type needs code of its own. Save and Load
 * don't use the layouts: they store every field in a fixed order behind a version number.
 */
#include "game/definitions/encounters/EventDefinition.h"

#include "engine/foundation/settings/CheckReleaseError.h"
#include "engine/foundation/archive/InputArchive.h"
#include "engine/foundation/archive/OutputArchive.h"
#include "engine/foundation/definitions/XmlReaders.h"

#include <array>
#include <cstring>

namespace vek {

namespace {

constexpr uint32_t kVersion = 0;

// Tells Parse whether a type has a float attribute and whether its absence is an error.
enum class FloatAttribute
{
    kNone,
    kRequired,
    kOptional, // 0.0 when absent
};

enum class IntAttribute
{
    kNone,
    kInt,  // the layout's default when absent
    kFlag, // a bool stored as 0 or 1, false when absent
};

// Which attribute fills which field for one event type. Names are required except an optional first.
struct EventLayout
{
    const char* element;
    std::array<const char*, 3> names = {};
    bool firstNameOptional = false;
    const char* floatName = nullptr;
    FloatAttribute floatKind = FloatAttribute::kNone;
    const char* intName = nullptr;
    IntAttribute intKind = IntAttribute::kNone;
    int32_t intDefault = 0;
};

// The helpers below take a layout by value and return it extended, so they can be nested. Names
// left out stay null, and Parse skips those slots.
EventLayout Names(const char* element, const char* name1, const char* name2 = nullptr,
                  const char* name3 = nullptr)
{
    return {element, {name1, name2, name3}};
}

EventLayout Delayed(EventLayout layout)
{
    layout.floatName = "Delay";
    layout.floatKind = FloatAttribute::kOptional;
    return layout;
}

// Shares the integer slot with Quick, so a layout can use only one of the two.
EventLayout WithInt(EventLayout layout, const char* name, int32_t fallback)
{
    layout.intName = name;
    layout.intKind = IntAttribute::kInt;
    layout.intDefault = fallback;
    return layout;
}

// Activate with Delay="2" and Quick="true" is stored as value 2 and number 1.
EventLayout Quick(EventLayout layout)
{
    layout.intName = "Quick";
    layout.intKind = IntAttribute::kFlag;
    return layout;
}

EventLayout Plain(const char* element)
{
    return {element};
}

// In EventType order.
const std::array<EventLayout, kEventTypeCount>& Layouts()
{
    // The position in this array is the event type, and that number is stored in saves, so entries
    // must stay in the order of the enum. An entry too few would still compile and leave a null
    // element name, which strcmp can't take.
    static const std::array<EventLayout, kEventTypeCount> layouts = [] {
        // The one layout with an optional name and a required float, so it is put together by
        // hand. Wait is too, because its optional float is called "Time" and not "Delay".
        EventLayout reinforcements = WithInt(Names("SpawnReinforcements", "Mode"), "Tier", 1);
        reinforcements.firstNameOptional = true;
        reinforcements.floatName = "Value";
        reinforcements.floatKind = FloatAttribute::kRequired;
        EventLayout wait = Plain("Wait");
        wait.floatName = "Time";
        wait.floatKind = FloatAttribute::kOptional;
        return std::array<EventLayout, kEventTypeCount>{
            reinforcements,
            Plain("TriggerAlarm"),
            Plain("StopAlarm"),
            Plain("EndGame"),
            Names("StartConversation", "Name"),
            Names("PlaySound", "Name"),
            Names("ShowMessage", "Title", "Message", "Reply"),
            Names("ShowBanner", "Banner", "Header", "Text"),
            Plain("RestartEncounter"),
            Names("OverrideMusic", "Name"),
            Names("SpawnActor", "Name", "Position"),
            Delayed(Names("SpawnObject", "Name", "Position", "Effect")),
            Delayed(Names("SpawnEffect", "Name", "Position")),
            Names("SpawnChildObjects", "Actor"),
            Delayed(Names("RemoveObject", "Actor", "Effect")),
            Plain("KillAll"),
            Quick(Delayed(Names("Activate", "Name"))),
            Plain("ActivateTurrets"),
            Names("DisableAction", "Actor", "Action"),
            Names("EnableAction", "Actor", "Action"),
            WithInt(Names("SetCooldown", "Actor", "Action"), "Cooldown", 0),
            Names("Teleport", "Actor", "Action"),
            Names("CompleteObjective", "Name"),
            Names("SetCustomData", "Actor", "Data", "Value"),
            Names("SetAlarmLevel", "Label"),
            WithInt(Plain("SetAlarmTimer"), "Timer", 1),
            WithInt(Plain("ChangeAlarmTimer"), "Change", 1),
            Plain("UnlockAll"),
            Names("AimAtClosest", "Actor"),
            Quick(Delayed(Names("Disable", "Name"))),
            wait,
            Plain("ResetFoW"),
            Quick(Delayed(Names("DisableObject", "Name"))),
            Delayed(Names("SpawnInlineEffect", "Name", "Position")),
        };
    }();
    return layouts;
}

// A linear search by exact, case-sensitive name; the index found is the type.
int32_t FindEventType(const char* element)
{
    const auto& layouts = Layouts();
    for (size_t i = 0; i < layouts.size(); ++i) {
        if (std::strcmp(layouts[i].element, element) == 0)
            return static_cast<int32_t>(i);
    }
    throw CheckReleaseError(std::string("Unknown event type: ") + element);
}

} // namespace

// Writes straight into this record, so when a required attribute is missing, the fields read
// before it have already changed. Load, by contrast, changes the record only on success.
void EventDefinition::Parse(const pugi::xml_node& element)
{
    instant = ReadAttributeBool(element, "Instant", false);
    type = FindEventType(element.name());
    const EventLayout& layout = Layouts()[type];

    // Pairs the name fields with the layout's slots by index.
    const_string_ref* const names[3] = {&name1, &name2, &name3};
    for (size_t i = 0; i < layout.names.size(); ++i) {
        const char* attribute = layout.names[i];
        if (attribute == nullptr)
            continue;
        // An absent optional name is set to an empty one; it doesn't keep the field's earlier
        // value.
        if (i == 0 && layout.firstNameOptional)
            *names[i] = ReadAttributeName(element, attribute, const_string_ref());
        else
            *names[i] = const_string_ref(GetRequiredAttribute(element, attribute).value());
    }

    if (layout.floatKind == FloatAttribute::kRequired)
        value = GetRequiredAttributeFloat(element, layout.floatName);
    else if (layout.floatKind == FloatAttribute::kOptional)
        value = ReadAttributeFloat(element, layout.floatName, 0.0f);

    if (layout.intKind == IntAttribute::kInt)
        number = ReadAttributeInt(element, layout.intName, layout.intDefault);
    else if (layout.intKind == IntAttribute::kFlag)
        number = ReadAttributeBool(element, layout.intName, false) ? 1 : 0;
}

// Load must read the same fields in the same order. The unused ones are written as well, so the
// field sequence doesn't depend on the type.
void EventDefinition::Save(OutputArchive& out) const
{
    out.WriteVarint(kVersion);
    // One byte is enough for the 34 types.
    out.WriteByte(static_cast<uint8_t>(type));
    out.WriteRaw(value);
    out.WriteRaw(number);
    out.WriteCString(name1);
    out.WriteCString(name2);
    out.WriteCString(name3);
    out.WriteBool(instant);
}

void EventDefinition::Load(InputArchive& in)
{
    in.ReadVersion(kVersion);
    // Filled separately and assigned only after the last check, so a throw on the way leaves this
    // record as it was.
    EventDefinition loaded;
    loaded.type = in.ReadByte();
    loaded.value = in.ReadFloat();
    loaded.number = in.ReadInt32();
    loaded.name1 = in.ReadInternedString();
    loaded.name2 = in.ReadInternedString();
    loaded.name3 = in.ReadInternedString();
    loaded.instant = in.ReadBool();
    // Checked last so that a damaged record fails at the same point whatever its type byte says.
    InputArchive::Check(loaded.type < kEventTypeCount, "Invalid EventType");
    *this = loaded;
}

const char* EventTypeName(int32_t type)
{
    // The type is a plain integer field that can hold any number, and indexing the array outside
    // its bounds would be undefined.
    if (type < 0 || type >= kEventTypeCount)
        return nullptr;
    return Layouts()[type].element;
}

} // namespace vek
