#pragma once

#include "game/world/World.h"
#include "game/world/entities/WorldText.h"

#include <algorithm>
#include <string>
#include <vector>

namespace vek::test {

// The world's floating texts in the order they were spawned.
inline std::vector<const WorldText*> WorldTextsInSpawnOrder(const World& world)
{
    std::vector<const WorldText*> texts;
    world.Registry.WorldTexts.ForEach([&texts](const WorldText& text) { texts.push_back(&text); });
    std::sort(texts.begin(), texts.end(),
              [](const WorldText* a, const WorldText* b) { return a->Id < b->Id; });
    return texts;
}

// Their words, in the same order.
inline std::vector<std::string> WorldTextLines(const World& world)
{
    std::vector<std::string> lines;
    for (const WorldText* text : WorldTextsInSpawnOrder(world))
        lines.push_back(text->text);
    return lines;
}

} // namespace vek::test
