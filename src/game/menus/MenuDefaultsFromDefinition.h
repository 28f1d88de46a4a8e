#pragma once

namespace vek {

class MenuDefinition;
struct MenuDefaults;

// Copies the options the widget toolkit reads from a menu definition into its record.
void CopyMenuDefaults(const MenuDefinition& options, MenuDefaults& defaults);

// The loaded "default" row into the process-wide record; nothing before the definitions are loaded. Main
// thread, before the first menu is built.
void ApplyLoadedMenuDefaults();

} // namespace vek
