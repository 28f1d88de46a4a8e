#pragma once

#include <cstdint>
#include <string>
#include <unordered_set>

namespace vek {

class Actor;
class BarkDefinition;
class Simulator;
class World;

// Decides whether an actor speaks a short line at something that happens to it, which line and when, and
// shows it as a floating text above the actor. A bark type without a definition row takes the defaults
// (probability 0.5, 0.2 s, priority 0), with one log line per type.
class BarkSimulator
{
public:
    BarkSimulator(Simulator& owner, World& world);
    BarkSimulator(const BarkSimulator&) = delete;
    BarkSimulator& operator=(const BarkSimulator&) = delete;

    // The decision: visible, with a line, not outranked by a waiting bark, nothing still shown, and the
    // draw of the global generator within the type's probability.
    void Bark(Actor& actor, const std::string& type);
    // Says one of the actor's lines of its pending type.
    void ShowPendingBark(Actor& actor);

    // A hit of that damage is about to be taken: death, heavy, light or none; a death also reaches the
    // crew nearby.
    void BarkDamaged(Actor& actor, int32_t damage);
    void BarkLoseHat(Actor& actor);
    void BarkDodged(Actor& actor);
    void BarkCharging(Actor& actor);
    void BarkRecruited(Actor& actor, bool accepted);
    // Every party member, unless the encounter asks for quiet.
    void BarkMissionStart();
    void BarkEvac();
    // "selected_" and the current action's name.
    void BarkSelected(Actor& actor);
    // Into cover, or "performed_" and the current action's name.
    void BarkPerformed(Actor& actor);
    // "order_" and the actor's AI order kind.
    void BarkOrder(Actor& actor);
    // A new modifier of that name is presented.
    void BarkModifier(Actor& actor, const std::string& modifier);

    // Counts the waiting barks down and says those due; runs the line tests while one is switched on.
    void Update(float dt);

    // The line tests: every bark line, or every other battle text, shown one after another over the
    // current actor. Process-wide; each switches itself off at the end of its list.
    static void SetLineTests(bool barks, bool otherTexts);
    // What a bark type without a row takes.
    static const BarkDefinition& GetDefaultDefinition();

private:
    const BarkDefinition& FindDefinition(const std::string& type);
    void ShowLine(Actor& actor, const std::string& line);
    void RunLineTests();

    Simulator& m_owner;
    World& m_world;
    std::unordered_set<std::string> m_reportedMissing;
};

} // namespace vek
