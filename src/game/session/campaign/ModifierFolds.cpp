/*
 * Combines one named property from a list of change sources into a sum, a product, a set of
 * strings or a yes/no answer. The first three pass a small fold object through one shared loop,
 * while the flag check has its own loop so it can stop early.
 */
#include "game/session/campaign/ModifierFolds.h"

#include <algorithm>

namespace vek {

namespace {

// The fold is taken by value and returned, so the caller reads the result from the returned copy.
template <typename Fold> Fold FoldOver(std::string_view name, Fold fold, const ActorChangeSources& sources)
{
    const PropertyName key(name);
    for (const ActorChangeSource& source : sources)
        fold.Add(source.Changes->properties.Find(key));
    return fold;
}

} // namespace

void StringSetFold::Add(const Variant* found)
{
    if (!found)
        return;
    std::string value = found->AsString();
    if (!value.empty())
        values.insert(std::move(value));
}

int32_t SumModifierInt(std::string_view name, int32_t start, const ActorChangeSources& sources)
{
    return FoldOver(name, IntSumFold{start}, sources).Result();
}

float SumModifierFloat(std::string_view name, const ActorChangeSources& sources, float start)
{
    return FoldOver(name, FloatSumFold{start}, sources).value;
}

float MultiplyModifierFloat(std::string_view name, const ActorChangeSources& sources, float start)
{
    return FoldOver(name, FloatProductFold{start}, sources).value;
}

void AddModifierStringValues(std::string_view name, std::unordered_set<std::string>& values,
                             const ActorChangeSources& sources)
{
    // The returned fold is not needed, since it holds a reference to the caller's set and inserts
    // straight into it.
    FoldOver(name, StringSetFold{values}, sources);
}

bool AnyModifierHasFlag(std::string_view name, bool forced, const ActorChangeSources& sources)
{
    if (forced)
        return true;
    const PropertyName key(name);
    return std::any_of(sources.begin(), sources.end(), [&](const ActorChangeSource& source) {
        const Variant* value = source.Changes->properties.Find(key);
        return value && value->AsBool();
    });
}

} // namespace vek
