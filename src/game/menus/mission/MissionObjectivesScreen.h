#pragma once

#include "engine/foundation/containers/Event.h"
#include "engine/ui/menus/Menu.h"

#include <memory>
#include <vector>

namespace vek {

class EncounterDefinition;
class GameSession;
class MissionHeader;
class MissionObjectiveItem;
struct ObjectiveState;

// The objectives page: the briefing's title strip, the encounter's name, the campaign's difficulty and a
// row per objective. Without states it lists the encounter's visible objectives as the briefing does;
// with the running mission's states it shows their progress and which are done. Main thread only.
class MissionObjectivesScreen final : public Menu
{
public:
    static constexpr const char* kSpriteName = "menu_mission_objectives";

    // No encounter briefs the current node's; null states lists the encounter's objectives without progress.
    MissionObjectivesScreen(MenuComponents* context, GameSession& session,
                            std::shared_ptr<const EncounterDefinition> encounter,
                            const std::vector<ObjectiveState*>* states);
    ~MissionObjectivesScreen() override;

    // "label_difficulty" names the campaign's difficulty.
    void UpdateDifficultyLabel();
    void SetHeaderVisible(bool visible);
    void RestartIntro();

    bool HandleInput(UserInput& input) override;
    void Update(const UpdateInfo& info) override;
    void Draw(DrawContext& context) override;

    const std::vector<std::shared_ptr<MissionObjectiveItem>>& GetRows() const { return m_rows; }
    MissionHeader& GetHeader() const { return *m_header; }

private:
    void AddRows(const EncounterDefinition& encounter, const std::vector<ObjectiveState*>* states);
    void AddRow(std::string textId, int32_t count, int32_t target, bool completed);

    GameSession& m_session;
    std::unique_ptr<MissionHeader> m_header;
    MenuItem* m_list = nullptr;
    std::vector<std::shared_ptr<MissionObjectiveItem>> m_rows;
    ConnectionHandle m_languageConnection;
};

} // namespace vek
