#include "game/menus/extras/BackAction.h"

#include "engine/audio/ISoundPlayer.h"
#include "engine/ui/menus/MenuComponents.h"

#include <utility>

namespace vek {

void PlayCancelCue(const MenuComponents* context)
{
    if (context && context->soundPlayer && !context->cancelSound.empty())
        context->soundPlayer->Play(context->cancelSound, 0, fpVector3(), 1.0f, 1.0f);
}

IndicatorBarEntry MakeBackEntry(boost::function<void()> back)
{
    IndicatorBarEntry entry = IndicatorBarEntry::MakeCancel(std::move(back));
    entry.clickCue = "";
    return entry;
}

} // namespace vek
