#pragma once

#include "engine/foundation/definitions/DefinitionBase.h"
#include "engine/foundation/definitions/DefinitionTable.h"
#include "game/definitions/presentation/MenuOptionList.h"

#include <span>
#include <variant>

namespace vek {

// The switches and numbers that fit the menus, the battle HUD, the cameras and the controls to a platform
// and screen size ("Definitions/menus.xml", stage 2). The game reads only the row "default", which the
// start-up requires. Every option is optional and keeps its default, or its template's value, when absent.
class MenuDefinition : public DefinitionBase_AutoDecl<MenuDefinition>
{
public:
    static const DefinitionTable<MenuDefinition>& GetTable();
    // The row "default"; null only before stage 2 has loaded. Records live for the whole run.
    static const MenuDefinition* GetDefault();

    void Parse(const pugi::xml_node& row) override;

#define VEK_MENU_ELEMENT_FIELD(type, element, value) type element = value;
#define VEK_MENU_ATTRIBUTE_FIELD(type, element, attribute, value) type element##attribute = value;
    VEK_MENU_OPTIONS(VEK_MENU_ELEMENT_FIELD, VEK_MENU_ATTRIBUTE_FIELD)
#undef VEK_MENU_ELEMENT_FIELD
#undef VEK_MENU_ATTRIBUTE_FIELD
};

// One menu option: where it is in the row, which field it fills and its default.
struct MenuOption
{
    using Field = std::variant<bool MenuDefinition::*, int32_t MenuDefinition::*, float MenuDefinition::*,
                               fpVector2 MenuDefinition::*, fpVector3 MenuDefinition::*,
                               const_string_ref MenuDefinition::*>;
    using Value = std::variant<bool, int32_t, float, fpVector2, fpVector3, const char*>;

    const char* element;
    const char* attribute; // null for the element's own text
    Field field;
    Value defaultValue; // a name's default as text
};

// Every option, in the order of the list.
std::span<const MenuOption> GetMenuOptions();

} // namespace vek
