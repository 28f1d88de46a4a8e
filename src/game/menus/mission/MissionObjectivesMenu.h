#pragma once

#include "game/hud/MenuCard.h"

#include <functional>

namespace vek {

class GameSession;

// The briefing with the mission's objectives. Until it is built, a card: accept and cancel run their
// callbacks and close it.
class MissionObjectivesMenu final : public MenuCard
{
public:
    MissionObjectivesMenu(MenuComponents* context, GameSession&) : MenuCard(context, "MissionObjectivesMenu")
    {
    }

    // Its "label_difficulty" shows the campaign's difficulty; the card counts the requests.
    void UpdateDifficultyLabel() { ++difficultyLabelUpdates; }

    std::function<void()> onAccept;
    std::function<void()> onCancel;
    // The difficulty button.
    std::function<void()> onDifficulty;
    int difficultyLabelUpdates = 0;

private:
    void OnAccept() override { Run(onAccept); }
    void OnCancel() override { Run(onCancel); }
    void Run(const std::function<void()>& callback)
    {
        if (callback)
            callback();
        Close();
    }
};

} // namespace vek
