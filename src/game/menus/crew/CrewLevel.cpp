/*
 * Takes a snapshot of a crew member's level and experience and turns it into label texts. Of
 * copies the values out of the state, so later changes to the state show up only after another
 * call; the line methods work from the copy alone.
 */
#include "game/menus/crew/CrewLevel.h"

#include "engine/foundation/settings/LocalizationHandler.h"
#include "engine/foundation/settings/LocalizedFormat.h"
#include "engine/ui/widgets/Label.h"
#include "game/session/campaign/PersonaState.h"

namespace vek {

CrewLevel CrewLevel::Of(const PersonaState& state)
{
    CrewLevel result;
    if (state.Definition != nullptr)
        result.classId = state.Definition->localizedClassId;
    result.level = state.GetLevel(kCategory);
    // A category without an entry leaves the experience at 0.
    if (const auto found = state.Experience.find(kCategory); found != state.Experience.end())
        result.experience = found->second;
    result.cap = state.GetExperienceCap(kCategory);
    if (const auto thresholds = state.Thresholds ? state.Thresholds->Find(kCategory) : nullptr) {
        const std::vector<int32_t>& amounts = thresholds->GetAmounts();
        // With amounts 0, 100 and 250, level 1 reads index 2 and gets 250. At level 2 the index is
        // past the end and next stays 0.
        const int32_t index = result.level + 1;
        if (index >= 0 && index < static_cast<int32_t>(amounts.size()))
            result.next = amounts[static_cast<size_t>(index)];
    }
    return result;
}

std::string CrewLevel::ClassLine() const
{
    return LocalizationHandler::LineOrKey(classId) + " - " +
           (LocalizedFormat::FromKey(const_string_ref("info_level")) % level).Str();
}

std::string CrewLevel::NextLine() const
{
    // The cap is compared with the experience, not the level, and is tested first so that the next
    // threshold is not shown once it is reached.
    if (experience >= cap)
        return LocalizationHandler::LineOrKey("info_max_level");
    return LocalizationHandler::LineOrKey("info_next_level") + " " + std::to_string(next);
}

void CrewLevel::Show(Label* classLabel, Label* experienceLabel, Label* nextLabel) const
{
    if (classLabel != nullptr)
        classLabel->SetText(ClassLine());
    if (experienceLabel != nullptr)
        experienceLabel->SetText(std::to_string(experience));
    if (nextLabel != nullptr)
        nextLabel->SetText(NextLine());
}

} // namespace vek
