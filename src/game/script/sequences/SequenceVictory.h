/*
 * Carries the data of one victory sequence, namely its texts, music, running times and shake
 * request, and lets the base class reach it through VisitFields. The times, the level and the
 * request start at zero or false.
 */
#pragma once

#include "engine/foundation/text/const_string_ref.h"
#include "game/script/Sequence.h"
#include "game/script/SequenceFields.h"

namespace vek {

// The won mission's banner, fanfare and music; it keeps its own four clocks (seconds).
class SequenceVictory : public Sequence
{
public:
    SequenceVictory() : Sequence("victory") {}

    const_string_ref BannerStyle;
    const_string_ref BannerHeader;
    const_string_ref BannerText;
    const_string_ref Music;
    float TotalTime = 0.0f;
    float FanfareTime = 0.0f;
    float BannerTime = 0.0f;
    float MusicTime = 0.0f;
    float MusicLevel = 0.0f;
    bool ShakeRequested = false;

protected:
    void VisitFields(SequenceFields& fields) override
    {
        // A field missing from this list is not seen by the visitor.
        fields.Fields(BannerStyle, BannerHeader, BannerText, Music, TotalTime, FanfareTime, BannerTime,
                      MusicTime, MusicLevel, ShakeRequested);
    }
};

} // namespace vek
