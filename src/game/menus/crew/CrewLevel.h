#pragma once

#include "engine/foundation/text/const_string_ref.h"

#include <cstdint>
#include <string>

namespace vek {

class Label;
struct PersonaState;

// A crew member's level in the "upgrades" category as the crew screens show it: the class line with the
// level, the experience, and the experience of the next level or the note that the last one is reached.
struct CrewLevel
{
    static constexpr const char* kCategory = "upgrades";

    const_string_ref classId;
    int32_t level = 0;
    int32_t experience = 0;
    int32_t cap = 0;
    // The threshold of the level after this one; 0 when there is none.
    int32_t next = 0;

    static CrewLevel Of(const PersonaState& state);

    // The localized class, " - " and "info_level" of the level.
    std::string ClassLine() const;
    // "info_max_level" at the cap or beyond it, else "info_next_level", a space and the next threshold.
    std::string NextLine() const;
    // The three lines as literal texts; a null label is skipped.
    void Show(Label* classLabel, Label* experienceLabel, Label* nextLabel) const;
};

} // namespace vek
