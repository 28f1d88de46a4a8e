/*
 * Works out afresh who should hold a leader's modifier and applies just the difference. One pass
 * over the actors refills the member lists and gathers the wanted pairs of actor and modifier; two
 * shorter passes compare these with the pairs given last time, removing first and adding after.
 * The set kept between updates is what makes the taking back possible.
 */
#include "game/mission/perks/AuraSimulator.h"

#include "game/battle/Simulator.h"
#include "game/battle/actors/ActorSimulator.h"
#include "game/battle/actors/ModifierSimulator.h"
#include "game/definitions/actors/PerkDefinition.h"
#include "game/mission/perks/PerkDataLeader.h"
#include "game/world/World.h"
#include "game/world/entities/Actor.h"

#include <vector>

namespace vek {
namespace {

constexpr const char* kDefaultModifier = "leader";

bool IsLive(const Actor& actor)
{
    return actor.RemovalState == 0 && actor.HitPoints > 0;
}

} // namespace

void AuraSimulator::UpdateLeaderRange()
{
    // Being a set, it holds a pair once when two leaders cover the same ally, who keeps the
    // modifier until both are out of range.
    std::set<std::pair<uint32_t, std::string>> wanted;
    std::vector<Actor*> actors;
    m_world.Registry.Actors.ForEach([&](Actor& actor) { actors.push_back(&actor); });
    for (Actor* leader : actors) {
        for (const std::shared_ptr<PerkData>& perk : leader->Perks) {
            auto* data = dynamic_cast<PerkDataLeader*>(perk.get());
            if (!data || !data->Definition)
                continue;
            // Cleared before the live test, so that a dead leader ends up without members and its
            // allies' pairs are not wanted on its account.
            data->Members.clear();
            if (!IsLive(*leader))
                continue;
            const PropertyMap& properties = data->Definition->properties;
            const float range = properties.GetFloat("LeaderRange", 0.0f);
            const std::string modifier = properties.GetString("Modifier", kDefaultModifier);
            for (Actor* ally : actors) {
                if (ally == leader || !IsLive(*ally) || ally->Faction != leader->Faction)
                    continue;
                const fpVector2 apart = ally->Body.GetPosition() - leader->Body.GetPosition();
                // The edge counts as inside: at a range of 100, an ally 60 and 80 px away gives
                // 3600 + 6400 = 10000 and is a member.
                if (apart.LengthSquared() > range * range)
                    continue;
                data->Members.push_back(ally->Id);
                wanted.emplace(ally->Id, modifier);
            }
        }
    }
    ModifierSimulator& modifiers = m_owner.GetActorSimulator().GetModifierSimulator();
    // An actor no longer in the registry is passed over; its pair vanishes with the assignment at
    // the end.
    for (const auto& [id, modifier] : m_given)
        if (!wanted.count({id, modifier}))
            if (Actor* actor = m_world.Registry.FindActor(id))
                modifiers.RemoveModifier(*actor, modifier);
    // Asked again on each update, so a modifier lost by other means while the ally is still in
    // range is given anew.
    for (const auto& [id, modifier] : wanted)
        if (Actor* actor = m_world.Registry.FindActor(id); actor && !modifiers.HasModifier(*actor, modifier))
            modifiers.AddModifier(*actor, modifier);
    m_given = std::move(wanted);
}

} // namespace vek
