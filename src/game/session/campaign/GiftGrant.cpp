/*
 * Hands out a named gift by applying its additive outset to the campaign record, then notes the
 * name so that a second grant returns early.
 */
#include "game/session/campaign/GiftGrant.h"

#include "game/definitions/campaign/GiftDefinition.h"
#include "game/definitions/campaign/OutsetDefinition.h"
#include "game/session/campaign/CampaignHost.h"
#include "game/session/game/GameSession.h"
#include "game/session/campaign/OutsetApplication.h"
#include "game/session/campaign/Persistent.h"

#include <set>

namespace vek {

void GrantGift(std::string_view name, GameSession& session, CampaignHost& host)
{
    const std::shared_ptr<GiftDefinition> gift = GiftDefinition::GetTable().Find(name);
    Persistent& persistent = session.GetPersistent();
    if (!gift || persistent.ReceivedGifts.contains(std::string(name)))
        return;
    if (!gift->additiveOutset.empty())
        if (const std::shared_ptr<OutsetDefinition> outset =
                OutsetDefinition::GetTable().Find(gift->additiveOutset)) {
            ApplyAdditiveOutset(*outset, persistent);
            std::set<uint32_t>& newCrew = persistent.Items.Crew.NewIds;
            if (!newCrew.empty() && session.GetGameState() == GameState::Roaming) {
                // A copy, because newCrew refers to the live set in the record, which the sync may
                // change.
                const std::set<uint32_t> kept = newCrew;
                host.SyncCrewToSave();
                newCrew = kept;
            }
        }
    // Recorded even when the gift has no outset or names an unknown one, so later calls still
    // count it as received.
    persistent.ReceivedGifts.insert(std::string(name));
}

} // namespace vek
