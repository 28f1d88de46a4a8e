/*
 * Turns words from campaign definitions into enum values through small lookup tables, with a
 * fallback for words that are not listed.
 */
#include "game/definitions/campaign/CampaignWords.h"

#include "game/definitions/fields/WordTable.h"

namespace vek {
namespace {

// BottomRight needs no entry, since the lookup falls back to it: the word "BottomRight" gives the
// same corner as an unknown one.
constexpr WordValue<ScreenCorner> kCorners[] = {
    {"BottomLeft", ScreenCorner::BottomLeft},
    {"TopRight", ScreenCorner::TopRight},
    {"TopLeft", ScreenCorner::TopLeft},
};

constexpr WordValue<EncounterKind> kEncounterKinds[] = {
    {"zarpo", EncounterKind::Zarpo},
    {"bar", EncounterKind::Bar},
};

} // namespace

ScreenCorner ParseScreenCorner(std::string_view word)
{
    return LookUpWord<ScreenCorner>(kCorners, word, ScreenCorner::BottomRight);
}

EncounterKind ParseEncounterKind(std::string_view word)
{
    return LookUpWord<EncounterKind>(kEncounterKinds, word, EncounterKind::None);
}

} // namespace vek
