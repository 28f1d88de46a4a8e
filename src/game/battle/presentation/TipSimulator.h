#pragma once

#include "engine/foundation/containers/Event.h"

#include <cstddef>
#include <string>
#include <vector>

namespace vek {

class Simulator;
class TipDefinition;
class World;
struct UpdateInfo;

// Types one gameplay tip into the world's message box when an encounter starts: the coloured prefix, a
// pause, then the tip's text a character at a time, held for a while and cleared.
class TipSimulator
{
public:
    TipSimulator(Simulator& owner, World& world);
    ~TipSimulator();
    TipSimulator(const TipSimulator&) = delete;
    TipSimulator& operator=(const TipSimulator&) = delete;

    // Selects a tip and starts typing it; with none available the message box stays empty.
    void ShowTip();
    // The text id of the tip to show: an unshown priority tip first (it is marked shown), else a random
    // available one; empty when none is available.
    std::string SelectTip();
    void Update(const UpdateInfo& frame);

    // The text ids a tip name stands for: a plain name itself when it has a line; a pattern's first "*"
    // the numbers 0, 1, 2, ... up to the first without a line (what follows the "*" is not used).
    static std::vector<std::string> ExpandTipName(const std::string& name);

    // The "testTips" debug mode: every tip in table order, one after another.
    bool testMode = false;

private:
    struct TipEntry
    {
        const TipDefinition* definition = nullptr;
        // The text ids the tip stands for.
        std::vector<std::string> ids;
    };

    bool IsAvailable(const TipDefinition& tip) const;
    void StartTyping(const std::string& id, float delay);
    void UpdateTestMode();
    void UpdateTyping(float dt);

    World& m_world;
    std::vector<TipEntry> m_tips;
    size_t m_testIndex = 0;
    ConnectionHandle m_encounterStarted;
};

} // namespace vek
