#pragma once

#include <memory>
#include <string_view>

namespace vek {

class GameObject;
class Random;

// A new game object of the named definition, of the class its definition asks for: an actor for an actor
// row (actor rows are looked up first), a door or a loot container by special type, else a plain object.
// Null for a name neither table has.
std::unique_ptr<GameObject> MakeGameObject(std::string_view definitionName, Random& random);

} // namespace vek
