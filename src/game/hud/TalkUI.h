#pragma once

#include "engine/ui/menus/Menu.h"
#include "game/hud/GameUIComponents.h"

#include <cstdint>
#include <functional>

namespace vek {

// The conversation box ("talkui_talkarea" of "UI/ui_talk"). Until it is built it shows its layout; tests say
// how far it shows, whether it types and whether it waits for the player.
class TalkUI final : public Menu
{
public:
    explicit TalkUI(GameUIComponents* context) : Menu(context, "UI/ui_talk", "talkui_talkarea") {}

    void Reset() { ++resets; }
    // The box shows while above 0.
    float GetShowValue() const { return showValue; }
    bool IsTyping() const { return typing; }
    bool IsWaiting() const { return waiting; }

    // Asked to go on by the given step; false when it cannot.
    std::function<bool(int32_t)> onAdvance;
    std::function<void()> onSkip;
    float showValue = 0.0f;
    bool typing = false;
    bool waiting = false;
    int resets = 0;
};

} // namespace vek
