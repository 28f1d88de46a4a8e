/*
 * Each callback copies its arguments into a list for its own kind, so a test can compare them
 * after the caller's strings are gone. Order holds within pointers and within effects, but not
 * between a pointer and an effect.
 */
#pragma once

#include "game/space/status/SpaceMapMarks.h"

#include <string>
#include <vector>

namespace vek::test {

// Keeps what the map asked of its status screen, in order.
struct RecordingMapMarks final : SpaceMapMarks
{
    struct PointerRequest
    {
        std::string name;
        fpVector2 position;
        std::string definition;
    };
    struct EffectRequest
    {
        std::string name;
        fpVector2 position;
    };

    void ShowPointer(const std::string& name, const fpVector2& position,
                     const std::string& definitionName) override
    {
        pointers.push_back({name, position, definitionName});
    }
    void PlayEffect(const std::string& name, const fpVector2& position) override
    {
        effects.push_back({name, position});
    }

    std::vector<PointerRequest> pointers;
    std::vector<EffectRequest> effects;
};

} // namespace vek::test
