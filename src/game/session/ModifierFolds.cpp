/*
 * Combines one named property across a list of change sources by sum, product, string set or flag.
 * A source without the property contributes the neutral value passed as its default, so it leaves
 * the result unchanged.
 */
#include "game/session/ModifierFolds.h"

#include <algorithm>
#include <limits>

namespace vek {

int32_t SumModifierInt(std::string_view name, int32_t start, const ActorChangeSources& sources)
{
    // Saturates rather than overflowing on extreme content.
    int64_t sum = start;
    for (const ActorChangeSource& source : sources)
        sum += source.Changes->properties.GetInt(name, 0);
    // Clamped once at the end, so a later negative change can still bring an excessive sum back
    // into range.
    return int32_t(
        std::clamp<int64_t>(sum, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

float SumModifierFloat(std::string_view name, const ActorChangeSources& sources, float start)
{
    for (const ActorChangeSource& source : sources)
        start += source.Changes->properties.GetFloat(name, 0.0f);
    return start;
}

float MultiplyModifierFloat(std::string_view name, const ActorChangeSources& sources, float start)
{
    // The default is 1 because 0 would cancel the whole product.
    for (const ActorChangeSource& source : sources)
        start *= source.Changes->properties.GetFloat(name, 1.0f);
    return start;
}

void AddModifierStringValues(std::string_view name, std::unordered_set<std::string>& values,
                             const ActorChangeSources& sources)
{
    for (const ActorChangeSource& source : sources) {
        std::string value = source.Changes->properties.GetString(name, "");
        // An empty value means the source names none; repeated values merge in the set.
        if (!value.empty())
            values.insert(std::move(value));
    }
}

bool AnyModifierHasFlag(std::string_view name, bool forced, const ActorChangeSources& sources)
{
    // A true forced skips the sources, and the search stops at the first set flag.
    return forced || std::any_of(sources.begin(), sources.end(), [&](const ActorChangeSource& source) {
               return source.Changes->properties.GetBool(name, false);
           });
}

} // namespace vek
