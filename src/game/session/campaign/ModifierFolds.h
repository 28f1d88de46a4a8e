#pragma once

#include "engine/foundation/archive/Variant.h"
#include "engine/foundation/text/const_string_ref.h"
#include "game/definitions/actors/ActorChanges.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace vek {

// One source of changes to an actor: a perk, an equipped utility or an active modifier instance. Both point
// into definition tables, which live for the whole run.
struct ActorChangeSource
{
    const_string_ref NameId; // localized, for display
    const ActorChanges* Changes = nullptr;
};

using ActorChangeSources = std::vector<ActorChangeSource>;

// The running value of one fold. Add takes one source's value of the property, null when the source
// lacks it.
struct IntSumFold
{
    int64_t sum;
    void Add(const Variant* value) { sum += value ? value->AsInt() : 0; }
    // Saturates rather than overflowing on extreme content.
    int32_t Result() const
    {
        return int32_t(std::clamp<int64_t>(sum, std::numeric_limits<int32_t>::min(),
                                           std::numeric_limits<int32_t>::max()));
    }
};

struct FloatSumFold
{
    float value;
    void Add(const Variant* found) { value += found ? found->AsFloat() : 0.0f; }
};

struct FloatProductFold
{
    float value;
    void Add(const Variant* found) { value *= found ? found->AsFloat() : 1.0f; }
};

// Inserts every non-empty string value.
struct StringSetFold
{
    std::unordered_set<std::string>& values;
    void Add(const Variant* found);
};

// Folds of one named property over the sources, in list order. A source without the property adds 0 to a
// sum and multiplies a product by 1.
int32_t SumModifierInt(std::string_view name, int32_t start, const ActorChangeSources& sources);
float SumModifierFloat(std::string_view name, const ActorChangeSources& sources, float start);
float MultiplyModifierFloat(std::string_view name, const ActorChangeSources& sources, float start);
void AddModifierStringValues(std::string_view name, std::unordered_set<std::string>& values,
                             const ActorChangeSources& sources);
bool AnyModifierHasFlag(std::string_view name, bool forced, const ActorChangeSources& sources);

} // namespace vek
