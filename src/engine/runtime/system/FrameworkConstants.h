#pragma once

#include "engine/foundation/definitions/DefinitionBase.h"
#include "engine/foundation/definitions/DefinitionTable.h"

#include <cstdint>

namespace vek {

// The engine's pointer-gesture tuning ("Definitions/framework_constants.xml", stage 0). Distances are in
// the units of the pointer position axes, times in seconds.
class FrameworkConstants : public DefinitionBase_AutoDecl<FrameworkConstants>
{
public:
    static DefinitionTable<FrameworkConstants>& GetTable();

    void Parse(const pugi::xml_node& row) override;

    // A press and release closer than this is a tap.
    int32_t GetMouseTapMaximumDistance() const { return m_mouseTapMaximumDistance; }
    // A press that moves further than this slides.
    int32_t GetMouseSlideDistance() const { return m_mouseSlideDistance; }
    // A release sooner than this after the press is a tap.
    float GetTapTimeLimit() const { return m_tapTimeLimit; }
    // A press sooner than this after a tap, near it, completes a double tap.
    float GetDoubleTapTimeLimit() const { return m_doubleTapTimeLimit; }

private:
    int32_t m_mouseTapMaximumDistance = 10;
    int32_t m_mouseSlideDistance = 20;
    float m_tapTimeLimit = 2.0f / 3.0f;
    float m_doubleTapTimeLimit = 2.0f / 3.0f;
};

// The row named "default"; throws CheckReleaseError when stage 0 gave none. Valid for the whole run.
const FrameworkConstants& GetFrameworkConstants();

} // namespace vek
