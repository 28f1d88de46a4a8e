#pragma once

namespace vek {

class MenuDefinition;

// The menus' "default" row, or the built-in defaults before the definitions are loaded.
const MenuDefinition& MenuOptions();

} // namespace vek
