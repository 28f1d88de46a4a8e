#pragma once

#include "engine/foundation/math/fpVector2.h"

#include <string>

namespace vek {

// What the map's rules and the ship controller ask of the status screen: pointers kept alive frame by
// frame and one-off effects, both at map positions.
class SpaceMapMarks
{
public:
    virtual ~SpaceMapMarks() = default;
    virtual void ShowPointer(const std::string& name, const fpVector2& position,
                             const std::string& definitionName) = 0;
    virtual void PlayEffect(const std::string& name, const fpVector2& position) = 0;
};

} // namespace vek
