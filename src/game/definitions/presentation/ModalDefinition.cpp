/*
 * Fills a dialog definition from its XML row and gives read access to the table of loaded dialogs.
 * Parse reads three plain texts, then two text lists, then two response maps, each into a member
 * that may already hold inherited values. A text list grows unless its element says otherwise,
 * while the response maps have no switch to drop what they hold.
 */
#include "game/definitions/presentation/ModalDefinition.h"

#include "engine/foundation/definitions/XmlReaders.h"
#include "game/definitions/fields/ChildValueReaders.h"

namespace vek {
namespace {

// Written only by the loader while stage 3 loads.
DefinitionTable<ModalDefinition> g_table("ModalDefinitions", "Modal", "Name", "Definitions/modals.xml", 3);

void ReadTextList(const pugi::xml_node& row, const char* listElement, const char* itemElement,
                  std::vector<std::string>& list)
{
    const pugi::xml_node element = row.child(listElement);
    if (!element)
        return;
    // Clearing comes before the items are read, so an element with "Inherit" false and no items
    // empties the list, while a missing element leaves it alone. If A and B are held, a new C
    // gives A, B, C by default and only C with "Inherit" false.
    if (!ReadAttributeBool(element, "Inherit", true))
        list.clear();
    for (const pugi::xml_node item : element.children(itemElement))
        list.emplace_back(item.text().get());
}

// The first group of that name and every element after it, whatever its name, add to the inherited ones.
void ReadResponses(const pugi::xml_node& row, const char* listElement, const char* groupElement,
                   ModalDefinition::Responses& responses)
{
    for (pugi::xml_node group = row.child(listElement).child(groupElement); group;
         group = group.next_sibling()) {
        if (group.type() != pugi::node_element)
            continue;
        // operator[] creates the list on first use, so groups with the same "OnResponse" share one
        // list. A group without the attribute counts for reply 0.
        std::vector<ModalDefinition::ResponseEntry>& entries =
            responses[ReadAttributeInt(group, "OnResponse", 0)];
        for (const pugi::xml_node child : group.children()) {
            if (child.type() != pugi::node_element)
                continue;
            ModalDefinition::ResponseEntry entry{child.name(), {}};
            for (const pugi::xml_attribute attribute : child.attributes())
                entry.attributes[attribute.name()] = attribute.value();
            entries.push_back(std::move(entry));
        }
    }
}

} // namespace

const DefinitionTable<ModalDefinition>& ModalDefinition::GetTable()
{
    return g_table;
}

void ModalDefinition::Parse(const pugi::xml_node& row)
{
    ReadChildText(row, "Title", title);
    ReadChildText(row, "Text", text);
    ReadChildText(row, "Type", type);
    ReadTextList(row, "Replies", "Reply", replies);
    ReadTextList(row, "Arguments", "Argument", arguments);
    ReadResponses(row, "ResponseEffects", "Effects", responseEffects);
    ReadResponses(row, "ResponseRequirements", "Requirements", responseRequirements);
}

} // namespace vek
