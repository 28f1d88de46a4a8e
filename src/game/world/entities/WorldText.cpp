/*
 * Builds a floating text from its definition: the starting scale, the delayed fade and, where a
 * string id is given, the localized line. Without an id or a localization handler the text stays
 * empty.
 */
#include "game/world/entities/WorldText.h"

#include "engine/foundation/settings/LocalizationHandler.h"
#include "game/definitions/presentation/WorldTextDefinition.h"

#include <utility>

namespace vek {

// Members initialize in declaration order; definition is declared last, so the move cannot empty
// definitionIn before the others read it.
WorldText::WorldText(std::shared_ptr<const WorldTextDefinition> definitionIn, Random& random)
    : Entity(EntityType::WorldText, random), velocity(definitionIn->Velocity), color(definitionIn->Color),
      iconName(definitionIn->Icon.str()),
      currentScale(definitionIn->ScaleTime > 0.0f ? definitionIn->ScaleStart : definitionIn->Scale),
      fade(definitionIn->Fade), definition(std::move(definitionIn))
{
    fade.StartWithDelay(definition->FadeDelay);
    const LocalizationHandler* localization = LocalizationHandler::Instance();
    if (!definition->TextStringId.empty() && localization)
        text = localization->GetLine(definition->TextStringId).str();
}

} // namespace vek
