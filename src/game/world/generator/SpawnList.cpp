#include "game/world/generator/SpawnList.h"

#include "engine/foundation/XmlReaders.h"

namespace vek {

void SpawnList::Parse(const pugi::xml_node& element)
{
    for (const pugi::xml_node child : element.children("Entry")) {
        Entry& entry = m_entries.emplace_back();
        entry.name = ReadAttributeName(child, "Name", entry.name);
        entry.preplaced = ReadAttributeBool(child, "Preplaced", entry.preplaced);
        entry.priority = ReadAttributeInt(child, "Priority", entry.priority);
        entry.min = ReadAttributeInt(child, "Min", entry.min);
        entry.max = ReadAttributeInt(child, "Max", entry.max);
    }
}

} // namespace vek
