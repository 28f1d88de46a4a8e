/*
 * Grants gifts to the campaign record, each name at most once. GrantAvailableGifts walks the gift
 * table and passes those whose setting allows it to GrantGift, which applies the gift's additive
 * outset and records the name in ReceivedGifts.
 */
#include "game/session/GiftGrant.h"

#include "engine/foundation/SettingsHandler.h"
#include "game/definitions/GiftDefinition.h"
#include "game/definitions/OutsetDefinition.h"
#include "game/session/CampaignHost.h"
#include "game/session/GameSession.h"
#include "game/session/OutsetApplication.h"
#include "game/session/Persistent.h"

#include <set>

namespace vek {
namespace {

bool IsGiftAvailable(const GiftDefinition& gift)
{
    // A gift that names no setting is open to everyone; otherwise the setting must exist and be
    // true.
    if (gift.requiredSetting.empty())
        return true;
    const SettingsHandler* settings = SettingsHandler::Instance();
    return settings && settings->Has(gift.requiredSetting.view()) &&
           settings->GetBool(gift.requiredSetting.view());
}

} // namespace

// Does not check the required setting, so a direct call grants the gift regardless.
void GrantGift(std::string_view name, GameSession& session, CampaignHost& host)
{
    const std::shared_ptr<GiftDefinition> gift = GiftDefinition::GetTable().Find(name);
    Persistent& persistent = session.GetPersistent();
    if (!gift || persistent.ReceivedGifts.contains(std::string(name)))
        return;
    if (!gift->additiveOutset.empty())
        if (const std::shared_ptr<OutsetDefinition> outset = OutsetDefinition::GetTable().Find(gift->additiveOutset)) {
            ApplyAdditiveOutset(*outset, persistent);
            std::set<uint32_t>& newCrew = persistent.Items.Crew.NewIds;
            if (!newCrew.empty() && session.GetGameState() == GameState::Roaming) {
                // The sync may alter NewIds, and newCrew refers to that same set. The copy puts
                // the ids back, so new crew stay marked as new.
                const std::set<uint32_t> kept = newCrew;
                host.SyncCrewToSave();
                newCrew = kept;
            }
        }
    persistent.ReceivedGifts.insert(std::string(name));
}

void GrantAvailableGifts(GameSession& session, CampaignHost& host)
{
    const DefinitionTable<GiftDefinition>& gifts = GiftDefinition::GetTable();
    for (size_t i = 0; i < gifts.GetCount(); ++i) {
        const std::shared_ptr<GiftDefinition> gift = gifts.GetAt(i);
        if (IsGiftAvailable(*gift))
            GrantGift(gift->GetName().view(), session, host);
    }
}

} // namespace vek
