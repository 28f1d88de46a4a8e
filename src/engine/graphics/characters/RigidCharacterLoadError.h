#pragma once

#include "engine/runtime/assets/AssetLoadError.h"

namespace vek {

// A ".kbz" character that does not load: "<file>@<offset>: <problem>".
class RigidCharacterLoadError : public AssetLoadError
{
public:
    explicit RigidCharacterLoadError(const std::string& message) : AssetLoadError(message) {}
};

} // namespace vek
