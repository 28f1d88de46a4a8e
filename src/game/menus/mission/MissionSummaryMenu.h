#pragma once

#include "engine/graphics/textures/Texture.h"
#include "engine/ui/menus/Menu.h"
#include "game/menus/mission/SummaryStarRow.h"

#include <array>
#include <cstdint>
#include <memory>

namespace vek {

class EncounterDefinition;
class MissionSummaryMenuSub;
struct EncounterProgress;

// What a won mission earned, as the summary counts it.
struct MissionSummaryValues
{
    // The location's record, its best result already updated by this mission.
    std::shared_ptr<EncounterProgress> location;
    std::shared_ptr<const EncounterDefinition> encounter;
    // The location's best before the mission.
    int32_t previousBest = 0;
    int32_t objectivePointsEarned = 0;
    int32_t objectivePointsPossible = 0;
    int32_t masterLootEntries = 0;
    int32_t masterLootCollected = 0;
    int32_t casualties = 0;
};

// The reputation a won mission earned: rows of stars for the objectives, the master loot, the casualties
// and the total appear one after another, then the second panel shows the location's best lighting up.
// Accept, cancel or "skip" run the rest at one step a frame; "continue" or cancel at the end close it.
// Within the battle HUD it plays its cues through the battle world. Main thread only.
class MissionSummaryMenu final : public Menu
{
public:
    static constexpr const char* kLayoutFile = "Menus/game_menus";
    static constexpr const char* kLayoutName = "menu_mission_summary";
    static constexpr const char* kShowCue = "mission_summary_show";
    static constexpr float kStepTime = 0.4f;
    static constexpr float kDefaultSpacing = 69.0f;

    enum Step : int32_t
    {
        kRows = 0,
        kStars = 1,
        kContinue = 2,
        kWaiting = 3,
    };
    enum RowIndex : size_t
    {
        kObjectives = 0,
        kMasterLoot = 1,
        kCasualties = 2,
        kTotal = 3,
    };
    static constexpr size_t kRowCount = 4;

    MissionSummaryMenu(MenuComponents* context, MissionSummaryValues values);
    ~MissionSummaryMenu() override;

    bool HandleInput(UserInput& input) override;
    void Update(const UpdateInfo& info) override;
    void Draw(DrawContext& context) override;

    const MissionSummaryValues values;

    int32_t GetStep() const { return m_step; }
    bool IsSkipping() const { return m_skipping; }
    float GetSpacing() const { return m_spacing; }
    const SummaryStarRow& GetStars(size_t row) const { return m_rows.at(row).stars; }
    bool IsRowShown(size_t row) const { return m_rows.at(row).shown; }
    const MissionSummaryMenuSub& GetSub() const { return *m_sub; }

private:
    struct Row
    {
        MenuItem* label = nullptr;
        MenuItem* panel = nullptr;
        SummaryStarRow stars;
        bool shown = false;
    };

    void BuildRows();
    void ShowRow(Row& row);
    void RunStep();
    void ShowNextRow();
    void LightNewStars();
    void StartSkipping();
    void PlayCue() const;
    void PlaceStars(float dt);
    int32_t BestNow() const;

    std::array<Row, kRowCount> m_rows;
    MenuItem* m_totalLine = nullptr;
    std::shared_ptr<MissionSummaryMenuSub> m_sub;
    Texture m_background;
    bool m_skipping = false;
    float m_timer = kStepTime;
    int32_t m_step = kRows;
    float m_spacing = kDefaultSpacing;
};

} // namespace vek
