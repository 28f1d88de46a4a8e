/*
 * Turns the one option list into a table that ties a place in the XML row to a member pointer, and
 * fills menu definitions by walking that table. Parse visits the options one by one, and the type
 * of the member pointer picks the OptionReader overload that reads the value. GetMenuOptions hands
 * out the same table, so what is read and what is listed cannot drift apart. GetDefault looks up
 * the row registered here as required.
 */
#include "game/definitions/presentation/MenuDefinition.h"

#include "engine/foundation/definitions/RequiredDefinition.h"
#include "engine/foundation/definitions/XmlReaders.h"

#include <array>

namespace vek {
namespace {

constexpr char kFile[] = "Definitions/menus.xml";
constexpr int kStage = 2;

// Written only by the loader while stage 2 loads.
DefinitionTable<MenuDefinition> g_table("MenuDefinitions", "MenuDefinition", "Name", kFile, kStage);
// Must stay below g_table: globals of one source file are constructed in order of declaration.
const RequiredDefinition g_defaultRow(g_table, kStage, kFile, "default");

// A name's default is kept as text, so the option list needs no interning of its own.
template <class T, class V> MenuOption::Value DefaultValue(V value)
{
    // Naming the alternative keeps a text or number from converting to another type the variant
    // holds, such as bool.
    if constexpr (std::is_same_v<T, const_string_ref>)
        return MenuOption::Value(std::in_place_type<const char*>, value);
    else
        return MenuOption::Value(std::in_place_type<T>, value);
}

// Each expansion ends in its own comma because the list puts no separators between its entries.
#define VEK_MENU_ELEMENT_OPTION(type, element, value)                                                        \
    MenuOption{#element, nullptr, &MenuDefinition::element, DefaultValue<type>(value)},
// ATTRIBUTE(float, TacticsScale, Min, 1.0f) gives "TacticsScale", "Min",
// &MenuDefinition::TacticsScaleMin and 1.0f.
#define VEK_MENU_ATTRIBUTE_OPTION(type, element, attribute, value)                                           \
    MenuOption{#element, #attribute, &MenuDefinition::element##attribute, DefaultValue<type>(value)},
const std::array g_options{VEK_MENU_OPTIONS(VEK_MENU_ELEMENT_OPTION, VEK_MENU_ATTRIBUTE_OPTION)};
#undef VEK_MENU_ELEMENT_OPTION
#undef VEK_MENU_ATTRIBUTE_OPTION

// The option's value from the row, or its current value when the element or attribute is absent.
struct OptionReader
{
    const pugi::xml_node& row;
    const MenuOption& option;
    MenuDefinition& record;

    const pugi::xml_node element() const { return row.child(option.element); }

    // std::visit needs an overload for every alternative of MenuOption::Field, so a new field type
    // does not compile until one is added here.
    void operator()(bool MenuDefinition::*field) const
    {
        bool& value = record.*field;
        value = option.attribute ? ReadAttributeBool(element(), option.attribute, value)
                                 : ReadChildBool(row, option.element, value);
    }
    void operator()(int32_t MenuDefinition::*field) const
    {
        int32_t& value = record.*field;
        value = option.attribute ? ReadAttributeInt(element(), option.attribute, value)
                                 : ReadChildInt(row, option.element, value);
    }
    void operator()(float MenuDefinition::*field) const
    {
        float& value = record.*field;
        value = option.attribute ? ReadAttributeFloat(element(), option.attribute, value)
                                 : ReadChildFloat(row, option.element, value);
    }
    void operator()(fpVector2 MenuDefinition::*field) const
    {
        fpVector2& value = record.*field;
        value = option.attribute ? ReadAttributeVector2(element(), option.attribute, value)
                                 : ReadChildVector2(row, option.element, value);
    }
    void operator()(fpVector3 MenuDefinition::*field) const
    {
        fpVector3& value = record.*field;
        // Reads only the element's text, never an attribute. A text of 0.5 gives (0.5, 0.5, 0.5);
        // without the element, x is kept and copied to y and z.
        const float scale = ReadChildFloat(row, option.element, value.x);
        value = fpVector3(scale, scale, scale);
    }
    void operator()(const_string_ref MenuDefinition::*field) const
    {
        const_string_ref& value = record.*field;
        value = option.attribute ? ReadAttributeName(element(), option.attribute, value)
                                 : ReadChildName(row, option.element, value);
    }
};

} // namespace

// The span views a static array, so it stays valid for the whole run.
std::span<const MenuOption> GetMenuOptions()
{
    return g_options;
}

const DefinitionTable<MenuDefinition>& MenuDefinition::GetTable()
{
    return g_table;
}

const MenuDefinition* MenuDefinition::GetDefault()
{
    // Screens ask every frame: the interned name takes one probe and no text hashing.
    static const const_string_ref kName("default");
    return g_table.FindRecord(kName);
}

void MenuDefinition::Parse(const pugi::xml_node& row)
{
    // The loop goes over options, not over the row's children, so a misspelled element is passed
    // over silently. Each option writes its own field, so their order does not affect the result.
    for (const MenuOption& option : g_options)
        std::visit(OptionReader{row, option, *this}, option.field);
}

} // namespace vek
