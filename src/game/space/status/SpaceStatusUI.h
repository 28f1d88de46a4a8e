#pragma once

#include "engine/foundation/math/fpVector2.h"
#include "engine/foundation/text/const_string_ref.h"

#include <string>
#include <vector>

namespace vek {

// The space map's status screen. Until its briefing and pointers are drawn, it keeps what the map asked of it
// in the current frame: the pointers to show and the effects to play, at map positions.
class SpaceStatusUI
{
public:
    struct PointerRequest
    {
        std::string name;
        fpVector2 position;
        const_string_ref definition;
    };
    struct EffectRequest
    {
        std::string name;
        fpVector2 position;
    };

    // Keeps the named pointer alive for this frame.
    void ShowPointer(const std::string& name, const fpVector2& position, const_string_ref definition)
    {
        pointers.push_back({name, position, definition});
    }
    void PlayEffect(const std::string& name, const fpVector2& position)
    {
        effects.push_back({name, position});
    }

    std::vector<PointerRequest> pointers;
    std::vector<EffectRequest> effects;
};

} // namespace vek
