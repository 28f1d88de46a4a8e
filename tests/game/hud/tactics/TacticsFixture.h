#pragma once

#include "engine/foundation/math/Random.h"
#include "engine/graphics/view/Screen.h"
#include "game/definitions/actors/ActorDefinition.h"
#include "game/hud/tactics/CrewUI.h"
#include "game/hud/tactics/TacticsUI.h"
#include "game/session/campaign/Persistent.h"
#include "game/world/entities/Actor.h"

#include "../HudFixture.h"

#include <memory>
#include <string>
#include <vector>

namespace vek::test {

// The HUD of HudFixture in a battle on the player's turn, with helpers for the campaign's crew roster and
// its members in the battle.
class TacticsFixture : public HudFixture
{
protected:
    void SetUp() override
    {
        HudFixture::SetUp();
        session->SetGameState(GameState::Combat);
        world->TurnFactions = {world->PlayerFaction, "pirates"};
        world->CurrentFactionIndex = 0;
        // Shown from the start: the screens are made again over a HUD already faded in.
        world->HudAlpha = 1.0f;
        Rebuild();
    }
    void TearDown() override
    {
        Screen::SetIsPhone(false);
        HudFixture::TearDown();
    }

    TacticsUI& Tactics() { return *ui->GetTacticsUI(); }

    // A roster entry of that name; in the battle as well unless absent.
    Actor* AddCrew(const std::string& name, bool inBattle = true)
    {
        Persistent& campaign = session->GetPersistent();
        campaign.Items.Party.push_back(campaign.Items.AddName(campaign.Items.Crew, name));
        campaign.PersonaStates.EnsureAll();
        if (!inBattle)
            return nullptr;
        auto made = std::make_unique<Actor>(ActorDefinition::GetTable().Find(name), random);
        made->Faction = const_string_ref(world->PlayerFaction);
        made->HitPoints = made->ActorDef->hitPoints;
        world->AssignEntityId(*made);
        Actor& actor = static_cast<Actor&>(world->AddEntity(std::move(made)));
        world->CrewIds.push_back(actor.Id);
        world->TurnActorIds.push_back(actor.Id);
        return &actor;
    }

    void Select(const Actor& actor)
    {
        for (size_t i = 0; i < world->TurnActorIds.size(); ++i)
            if (world->TurnActorIds[i] == actor.Id)
                world->SelectedTurnActor = static_cast<int32_t>(i);
    }

    void TacticsFrames(int count, float dt = kHudFrame)
    {
        for (int i = 0; i < count; ++i)
            Tactics().Update(UpdateInfo{dt, 0.0, false});
    }

    Random random{11};
};

} // namespace vek::test
