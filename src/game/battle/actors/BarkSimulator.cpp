/*
 * Picks and times the short lines that actors speak. The event methods turn an occurrence into a
 * bark type, often by joining a prefix and a name, and pass it to Bark, which either drops it or
 * stores it on the actor as the pending type with a delay. Update counts the delays down and hands
 * those that run out to ShowPendingBark, which draws a line and spawns the text. The waiting bark
 * and the id of the shown text live on the actor, while the line tests keep their state in
 * file-level variables shared by every instance.
 */
#include "game/battle/actors/BarkSimulator.h"

#include "engine/foundation/math/Random.h"
#include "engine/foundation/settings/LocalizationHandler.h"
#include "engine/foundation/settings/LogHandler.h"
#include "engine/runtime/debug/DebugOption.h"
#include "game/actions/Action.h"
#include "game/battle/Simulator.h"
#include "game/battle/actors/ActorSimulator.h"
#include "game/battle/actors/MovementSimulator.h"
#include "game/battle/objects/GameObjectSimulator.h"
#include "game/battle/presentation/WorldTextSimulator.h"
#include "game/battle/turns/TurnSimulator.h"
#include "game/definitions/actors/ActionDefinition.h"
#include "game/definitions/actors/ActorDefinition.h"
#include "game/definitions/actors/BarkDefinition.h"
#include "game/definitions/encounters/EncounterDefinition.h"
#include "game/mission/crew/CrewSimulator.h"
#include "game/world/World.h"
#include "game/world/entities/Actor.h"
#include "game/world/entities/WorldText.h"

#include <cmath>
#include <string_view>
#include <vector>

namespace vek {

namespace {

const char* const kSpeakText = "speak_bark";
// Crew this close to a death speak of it, in world units.
constexpr float kDeathHearingRange = 1000.0f;
// A hit above this share of the maximum hit points is a heavy one.
constexpr float kHeavyShare = 0.4f;
constexpr int32_t kCoverHeight = 2;

// Handed out by reference, so it has to live as long as the program.
const BarkDefinition g_defaultDefinition;

// The line tests: the text ids to show and how far each list has come.
struct LineTest
{
    bool on = false;
    size_t next = 0;
    std::vector<const_string_ref> ids;
};
bool g_testListsBuilt = false;
LineTest g_barkTest;
LineTest g_otherTest;

// Null for an unknown type and for an empty list alike, so a caller may take the first line or
// draw an index without a further check.
const std::vector<const_string_ref>* FindLines(const Actor& actor, const std::string& type)
{
    const auto found = actor.ActorDef->barks.find(const_string_ref(type));
    return found == actor.ActorDef->barks.end() || found->second.empty() ? nullptr : &found->second;
}

// The suffix test comes first, so "action_x" is accepted while "action_x_desc" is not.
bool IsOtherBattleText(std::string_view id)
{
    if (id.ends_with("_desc"))
        return false;
    for (const std::string_view prefix : {"action_", "melee_", "modifier_", "damage_"})
        if (id.starts_with(prefix))
            return true;
    return false;
}

void BuildTestLists()
{
    if (g_testListsBuilt)
        return;
    const LocalizationHandler* localization = LocalizationHandler::Instance();
    if (!localization)
        return;
    // Set only once the localization exists; an earlier call leaves the lists unbuilt and a later
    // one tries again. After that the lists are kept as they are.
    g_testListsBuilt = true;
    for (const const_string_ref id : localization->GetLineKeys()) {
        if (id.view().starts_with("bark_"))
            g_barkTest.ids.push_back(id);
        else if (IsOtherBattleText(id.view()))
            g_otherTest.ids.push_back(id);
    }
}

// The next line of the test, or empty once it has run through (which switches it off).
std::string NextTestLine(LineTest& test)
{
    // Going back to the start lets the test run again from its first line when it is next switched
    // on. A list without entries switches itself off at the first call.
    if (test.next >= test.ids.size()) {
        test.on = false;
        test.next = 0;
        return {};
    }
    return LocalizationHandler::LineOrKey(test.ids[test.next++]);
}

} // namespace

BarkSimulator::BarkSimulator(Simulator& owner, World& world) : m_owner(owner), m_world(world)
{
    DebugOption(DebugOption::kToggle, "testBarks", "game debug");
    DebugOption(DebugOption::kButton, "testOtherWorld", "game debug");
}

void BarkSimulator::SetLineTests(bool barks, bool otherTexts)
{
    // The positions are left alone, so a test switched off halfway resumes where it stopped.
    g_barkTest.on = barks;
    g_otherTest.on = otherTexts;
}

const BarkDefinition& BarkSimulator::GetDefaultDefinition()
{
    return g_defaultDefinition;
}

const BarkDefinition& BarkSimulator::FindDefinition(const std::string& type)
{
    if (const BarkDefinition* row = BarkDefinition::GetTable().FindRecord(type))
        return *row;
    // The insert succeeds only for a type not yet in the set, which limits the log to one line per
    // type.
    if (m_reportedMissing.insert(type).second)
        LogHandler::Log(LogChannel::kDefinitions, LogHandler::kInfo,
                        "Battle: no bark definition '" + type + "', the defaults apply");
    return g_defaultDefinition;
}

// The random draw comes last, so a bark dropped by an earlier test uses no number from the global
// generator.
void BarkSimulator::Bark(Actor& actor, const std::string& type)
{
    if (m_world.IsEntityTileClear(actor, false))
        return;
    if (!FindLines(actor, type))
        return;
    const BarkDefinition& definition = FindDefinition(type);
    // A tie keeps the waiting bark: against a waiting priority of 2, a new 2 is dropped and a 3
    // takes its place. The delay has to be tested as well, because the pending type is not cleared
    // once its line has been shown.
    if (actor.BarkDelay > 0.0f && !actor.PendingBarkType.empty() &&
        FindDefinition(actor.PendingBarkType).priority >= definition.priority)
        return;
    // The id may outlive its text. While the registry still holds the text the actor stays silent;
    // otherwise the stale id is cleared and the bark goes on.
    if (actor.ShownBarkTextId != 0) {
        if (m_world.Registry.Contains(actor.ShownBarkTextId))
            return;
        actor.ShownBarkTextId = 0;
    }
    if (Random::GetGlobal().NextFloat() > definition.probability)
        return;
    // Overwrites a waiting bark of lower priority and restarts the countdown with the new type's
    // delay. A delay of zero or less shows the line at once, since Update passes over such actors.
    actor.PendingBarkType = type;
    actor.BarkDelay = definition.delay;
    if (actor.BarkDelay <= 0.0f)
        ShowPendingBark(actor);
}

void BarkSimulator::ShowPendingBark(Actor& actor)
{
    const std::vector<const_string_ref>* lines = FindLines(actor, actor.PendingBarkType);
    if (!lines)
        return;
    // A single line is taken without using a random number.
    const const_string_ref id = lines->size() == 1
                                    ? lines->front()
                                    : (*lines)[size_t(Random::GetGlobal().NextInt(int(lines->size())))];
    ShowLine(actor, LocalizationHandler::LineOrKey(id));
}

void BarkSimulator::ShowLine(Actor& actor, const std::string& line)
{
    // If no text is spawned the id stays as it was, so the actor is not held silent by it.
    if (WorldText* text =
            m_owner.GetWorldTextSimulator().SpawnForActor(actor, const_string_ref(kSpeakText), line))
        actor.ShownBarkTextId = text->Id;
}

void BarkSimulator::BarkDamaged(Actor& actor, int32_t damage)
{
    // The damage has not been taken off yet, so the outcome is worked out from the hit points that
    // would be left.
    if (GameObjectSimulator::HitPointsLeft(actor, damage) < 1) {
        Bark(actor, "death");
        std::vector<Actor*> crew;
        m_owner.GetCrewSimulator().GetCrewActors(crew);
        // The type carries the dying actor's definition name, so crew members have lines for
        // particular actors; one without such a line stays silent.
        const std::string type = "death_" + actor.ActorDef->GetName().str();
        const fpVector2 at = actor.Body.GetPosition();
        for (Actor* member : crew) {
            const fpVector2 offset = member->Body.GetPosition() - at;
            if (std::sqrt(offset.x * offset.x + offset.y * offset.y) <= kDeathHearingRange)
                Bark(*member, type);
        }
        return;
    }
    if (damage == 0)
        Bark(actor, "damaged_none");
    else if (damage > int32_t(float(actor.Definition->hitPoints) * kHeavyShare))
        Bark(actor, "damaged_heavy");
    else
        Bark(actor, "damaged_light");
}

void BarkSimulator::BarkLoseHat(Actor& actor)
{
    Bark(actor, "lose_hat");
}

void BarkSimulator::BarkDodged(Actor& actor)
{
    Bark(actor, "dodged");
}

void BarkSimulator::BarkCharging(Actor& actor)
{
    Bark(actor, "charging");
}

void BarkSimulator::BarkRecruited(Actor& actor, bool accepted)
{
    Bark(actor, accepted ? "recruited_yes" : "recruited_no");
}

void BarkSimulator::BarkMissionStart()
{
    if (!m_world.CurrentEncounter || m_world.CurrentEncounter->disableStartBark)
        return;
    // A copy, so the loop does not depend on the world's list while barks are being shown.
    const std::vector<uint32_t> party = m_world.Party;
    for (const uint32_t id : party)
        if (Actor* member = m_world.Registry.FindActor(id))
            Bark(*member, "mission_start");
}

void BarkSimulator::BarkEvac()
{
    // Collected first because a bark without delay spawns its text at once, which should not
    // happen during the registry walk.
    std::vector<Actor*> actors;
    m_world.Registry.Actors.ForEach([&actors](Actor& actor) { actors.push_back(&actor); });
    for (Actor* actor : actors)
        Bark(*actor, "evac");
}

void BarkSimulator::BarkSelected(Actor& actor)
{
    if (actor.CurrentAction)
        Bark(actor, "selected_" + actor.CurrentAction->Definition->GetName().str());
}

void BarkSimulator::BarkPerformed(Actor& actor)
{
    // Cover is judged at the end of the walk, not where the actor stands now. A walk that ends
    // without cover falls through to the line of the current action.
    uint32_t rightCover = 0;
    uint32_t leftCover = 0;
    if (actor.HasWalkSteps() && m_owner.GetActorSimulator().GetMovementSimulator().QueryCover(
                                    actor.GetWalkDestination(), rightCover, leftCover, kCoverHeight) != 0)
        Bark(actor, "move_to_cover");
    else if (actor.CurrentAction)
        Bark(actor, "performed_" + actor.CurrentAction->Definition->GetName().str());
}

void BarkSimulator::BarkOrder(Actor& actor)
{
    Bark(actor, "order_" + actor.AiOrder.str());
}

void BarkSimulator::BarkModifier(Actor& actor, const std::string& modifier)
{
    Bark(actor, "modifier_" + modifier);
}

void BarkSimulator::Update(float dt)
{
    std::vector<Actor*> due;
    m_world.Registry.Actors.ForEach([dt, &due](Actor& actor) {
        // Zero or less means nothing is waiting. A delay of 0.2 with steps of 0.15 goes to 0.05
        // and then to -0.1, where it falls due once; later updates skip it.
        if (actor.BarkDelay <= 0.0f)
            return;
        actor.BarkDelay -= dt;
        if (actor.BarkDelay <= 0.0f)
            due.push_back(&actor);
    });
    // Shown after the walk: a line spawns an entity.
    for (Actor* actor : due)
        ShowPendingBark(*actor);
    if (g_barkTest.on || g_otherTest.on)
        RunLineTests();
}

void BarkSimulator::RunLineTests()
{
    // Lines go straight to ShowLine, past the visibility, priority and probability tests of Bark.
    // The shown text id sets the pace, as the next line waits until the last text has left the
    // registry. With both tests on, the other texts start after the barks have run out.
    Actor* actor = m_owner.GetTurnSimulator().CurrentActor();
    if (!actor || actor->RemovalState != 0)
        return;
    if (actor->ShownBarkTextId != 0 && m_world.Registry.Contains(actor->ShownBarkTextId))
        return;
    BuildTestLists();
    std::string line;
    if (g_barkTest.on)
        line = NextTestLine(g_barkTest);
    else if (g_otherTest.on)
        line = NextTestLine(g_otherTest);
    if (!line.empty())
        ShowLine(*actor, line);
}

} // namespace vek
