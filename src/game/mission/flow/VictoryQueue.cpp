/*
 * Builds the won mission's sequence from the default constants, reading its times and music once,
 * at the moment it is queued.
 */
#include "game/mission/flow/VictoryQueue.h"

#include "game/definitions/campaign/Constants.h"
#include "game/script/sequences/SequenceVictory.h"
#include "game/world/World.h"

namespace vek {

SequencePtr QueueVictory(World& world)
{
    const Constants& constants = Constants::GetDefault();
    auto victory = std::make_shared<SequenceVictory>();
    victory->Label = "mission won";
    victory->BannerStyle = const_string_ref(kVictoryBanner);
    victory->BannerHeader = const_string_ref(kVictoryBannerHeader);
    victory->BannerText = const_string_ref(kVictoryBannerText);
    victory->Music = constants.missionVictoryMusic;
    victory->TotalTime = constants.victoryCompleteTime;
    victory->FanfareTime = constants.victoryFanfareTime;
    victory->BannerTime = constants.victoryBannerTime;
    victory->MusicTime = constants.victoryMusicTime;
    victory->MusicLevel = 1.0f;
    victory->ShakeRequested = true;
    // Pushed only when every field is set; the world's list and the caller then share this one
    // object, so the caller can hold on to it whatever the list does.
    world.Sequences.push_back(victory);
    return victory;
}

} // namespace vek
