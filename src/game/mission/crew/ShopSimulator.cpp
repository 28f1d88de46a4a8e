/*
 * Sells items, hats and crew members during a battle. A purchase goes from Interact, or another
 * caller of Offer, through the buy menu to OnAnswer, which takes the money, delivers through
 * HandOut and then runs the caller's callback. A shop object's goods come from m_shopLoot or else
 * from the current encounter's master loot at the object's ShopIndex. One-time purchases are
 * remembered twice: in the campaign's Taken set, which GetShopLoot reads back, and as Sold on the
 * object, which stops Interact and lets UpdateSoldOutSign put up the sign.
 */
#include "game/mission/crew/ShopSimulator.h"

#include "engine/foundation/settings/LocalizationHandler.h"
#include "engine/foundation/settings/LocalizedFormat.h"
#include "engine/runtime/popups/PopupStack.h"
#include "game/battle/Simulator.h"
#include "game/definitions/actors/ActorDefinition.h"
#include "game/definitions/actors/PersonaDefinition.h"
#include "game/definitions/encounters/EncounterDefinition.h"
#include "game/definitions/items/FindItemDefinition.h"
#include "game/definitions/items/HatDefinition.h"
#include "game/definitions/items/ItemDefinition.h"
#include "game/hud/UserInterface.h"
#include "game/mission/crew/CrewSimulator.h"
#include "game/session/campaign/CampaignMoney.h"
#include "game/session/campaign/Persistent.h"
#include "game/session/game/GameSession.h"
#include "game/world/World.h"
#include "game/world/entities/Actor.h"
#include "game/world/entities/GameObject.h"

#include <algorithm>

namespace vek {
namespace {

constexpr float kNoLock = -1.0f;

// The record is kept under the shared location name, so encounters with the same one also share
// what has been taken. The index is a position in the master loot, and reordering that list would
// change what a stored index refers to.
bool IsTaken(const World& world, uint32_t index)
{
    const EncounterDefinition* encounter = world.CurrentEncounter.get();
    if (!encounter)
        return false;
    const auto& encounters = world.GetSession().GetPersistent().Encounters;
    const auto found = encounters.find(encounter->sharedLocationName.view());
    return found != encounters.end() && found->second.Taken.count(index) != 0;
}

std::string Line(const char* key)
{
    return LocalizationHandler::LineOrKey(key);
}

// The pool an offer of that name joins.
ItemPool& PoolOf(ItemCollection& items, const std::string& name)
{
    // Personas are tested first, then hats; a name found in neither table falls through to the
    // inventory.
    if (PersonaDefinition::GetTable().Find(name))
        return items.Crew;
    if (HatDefinition::GetTable().Find(name))
        return items.Hats;
    return items.Inventory;
}

std::string LocalizedNameOf(const std::string& name)
{
    if (const auto persona = PersonaDefinition::GetTable().Find(name))
        return LocalizedFormat::FromKey(persona->localizedNameId).Str();
    if (const ItemDefinition* item = FindCarriedItem(name))
        return LocalizedFormat::FromKey(item->GetLocalizedNameId()).Str();
    // A name that is neither a persona nor a carried item is shown as it stands.
    return name;
}

} // namespace

// The count of one-time pieces covers a single encounter, so it returns to 0 when the next one
// starts.
ShopSimulator::ShopSimulator(Simulator& owner, World& world)
    : m_owner(owner), m_world(world),
      m_encounterStarted(world.EncounterStarted.Connect([this] { m_piecesTaken = 0; }))
{
}

void ShopSimulator::Offer(const std::string& name, int32_t price, const std::string& reasonId,
                          std::function<void()> bought)
{
    // A negative price is treated as free too, both in the texts here and in the payment in
    // OnAnswer.
    const bool free = price <= 0;
    const std::string priceText =
        free ? Line("term_free") : (LocalizedFormat::FromKey(const_string_ref("term_money")) % price).Str();
    const std::string header = (LocalizedFormat::FromKey(const_string_ref(free ? "popup_confirm_get_title"
                                                                               : "popup_confirm_buy_title")) %
                                LocalizedNameOf(name))
                                   .Str();
    const std::string description =
        (LocalizedFormat::FromKey(const_string_ref("popup_confirm_buy_text")) % priceText).Str();
    Persistent& campaign = m_world.GetSession().GetPersistent();
    const ItemPool& pool = PoolOf(campaign.Items, name);
    // The first reason that applies is shown: the caller's own, then the price, then a full pool.
    // It stays empty when none of them stands in the way.
    std::string reason;
    if (!reasonId.empty())
        reason = LocalizationHandler::LineOrKey(reasonId);
    else if (campaign.Money < price)
        reason = Line("statusbar_item_too_expensive");
    else if (pool.SizeLimit >= 1 && pool.Entries.size() >= pool.SizeLimit)
        reason = Line("statusbar_inventory_full");
    // Name and price are captured by value because the answer may come after Offer has returned
    // and its references have gone.
    m_owner.GetUserInterface().OpenBuyMenu(
        const_string_ref(name), free ? "popup_confirm_get_generic_title" : "popup_confirm_buy_generic_title",
        header, description, reason, [this, name, price, bought = std::move(bought)](int32_t result) {
            OnAnswer(name, price, bought, result);
        });
}

void ShopSimulator::OnAnswer(const std::string& name, int32_t price, const std::function<void()>& bought,
                             int32_t result)
{
    // Only an answer of 1 buys; after another result the campaign is left as it was.
    if (result != 1)
        return;
    Persistent& campaign = m_world.GetSession().GetPersistent();
    // The money may have gone while the menu was open.
    if (campaign.Money < price) {
        ShowPopupOk(Line("popup_cannot_afford_title"), Line("popup_cannot_afford_money_text"), kNoLock);
        return;
    }
    // The lower limit of 0 keeps a negative price from paying the player: a price of -5 takes
    // nothing, while 30 changes the money by -30.
    AddCampaignMoney(campaign, -static_cast<int64_t>(std::max(price, 0)));
    HandOut(name);
    // Runs last, when the money is gone and the goods are delivered, so it can record the sale as
    // done.
    if (bought)
        bought();
}

void ShopSimulator::HandOut(const std::string& name)
{
    ItemCollection& items = m_world.GetSession().GetPersistent().Items;
    // Items and hats need no more than an entry in their pool; the rest of the method deals with
    // personas.
    if (!PersonaDefinition::GetTable().Find(name)) {
        items.AddName(PoolOf(items, name), name);
        return;
    }
    // The persona aboard joins the crew with its actor; one who is not aboard joins the campaign's crew.
    Actor* aboard = nullptr;
    // Takes the first actor of that name outside the battle's crew, so a member who has already
    // joined is not recruited again.
    m_world.Registry.Actors.ForEach([&](Actor& actor) {
        if (!aboard && actor.ActorDef && actor.ActorDef->GetName().view() == name &&
            std::find(m_world.CrewIds.begin(), m_world.CrewIds.end(), actor.Id) == m_world.CrewIds.end())
            aboard = &actor;
    });
    if (aboard) {
        // Recruit writes the campaign record as well, so going on to the code below is
        // unnecessary.
        m_owner.GetCrewSimulator().Recruit(*aboard);
        return;
    }
    // Only the crew pool and the loadout are filled here. Unlike Recruit, this path does not add
    // the new member to the campaign's party.
    if (!ItemCollection::ContainsName(items.Crew, name)) {
        items.AddName(items.Crew, name);
        items.FindOrAddLoadout(name);
    }
}

bool ShopSimulator::CanRecruit(const Actor& actor) const
{
    const PersonaState* state = m_world.FindPersonaState(actor);
    // An actor without a persona state or definition cannot be recruited, nor can one whose
    // definition forbids it.
    if (!state || !state->Definition || !state->Definition->recruitable)
        return false;
    const Persistent& persistent = m_world.GetSession().GetPersistent();
    const PersonaDefinition& persona = *state->Definition;
    if (ItemCollection::ContainsName(persistent.Items.Crew, persona.GetName().view()))
        return false;
    // An empty quest name means there is no quest condition.
    return persona.recruitQuest.empty() || persistent.Quests.IsCompleted(persona.recruitQuest.view());
}

CostRecord ShopSimulator::GetShopLoot(const GameObject& object, int32_t /*slot*/) const
{
    // An entry for this object takes precedence and is returned as stored, without the check for
    // goods already taken.
    if (const auto found = m_shopLoot.find(object.Id); found != m_shopLoot.end())
        return found->second;
    const EncounterDefinition* encounter = m_world.CurrentEncounter.get();
    // The default of -1 gives an object without the property an empty record. With three loot
    // entries, indices 0 to 2 are valid.
    const int32_t index = object.Properties.GetInt("ShopIndex", -1);
    if (!encounter || index < 0 || size_t(index) >= encounter->masterLoot.size())
        return {};
    const ItemDefinition* item = FindAnyItem(encounter->masterLoot[size_t(index)].str());
    if (!item)
        return {};
    const ItemLootInfo& terms = item->GetLoot();
    // Goods that can be bought repeatedly skip the lookup and stay on offer.
    if (terms.buyOnce && IsTaken(m_world, uint32_t(index)))
        return {};
    CostRecord record;
    record.Item = item;
    // The positions matter, as Interact reads the loot index from Terms[3]. The constant 1 at the
    // end keeps IsSet true for a free, repeatable item at index 0 with no reputation demand, whose
    // other terms are 0.
    record.Terms = {terms.cost, terms.reputation, terms.buyOnce ? 1 : 0, index, 1};
    return record;
}

void ShopSimulator::Interact(GameObject& shop)
{
    const CostRecord loot = GetShopLoot(shop, 1);
    if (!loot.IsSet() || shop.Properties.GetBool("Sold", false))
        return;
    const ItemLootInfo& terms = loot.Item->GetLoot();
    GameSession& session = m_world.GetSession();
    const Persistent& campaign = session.GetPersistent();
    const bool questMissing =
        !terms.questRequired.empty() && !campaign.Quests.IsCompleted(terms.questRequired.view());
    // Quest and reputation are checked here because Offer looks only at money and room. A refusal
    // plays a sound and opens no menu.
    if (questMissing || session.reputation[0] < terms.reputation) {
        m_world.PlaySoundAtEntity(const_string_ref("interaction_fail"), shop, 1.0f, 1.0f);
        return;
    }
    // The callback runs once the menu is answered, so it keeps the id and looks the object up
    // again instead of holding a reference.
    const uint32_t shopId = shop.Id;
    const int32_t index = int32_t(loot.Terms[3]);
    const bool once = terms.buyOnce;
    Offer(loot.Item->GetName().str(), terms.cost, std::string(), [this, shopId, index, once] {
        if (!once)
            return;
        // The index operator creates the location's entry on its first purchase. From then on
        // IsTaken reports this piece, and GetShopLoot returns an empty record for it.
        if (const EncounterDefinition* encounter = m_world.CurrentEncounter.get())
            m_world.GetSession().GetPersistent().Encounters[encounter->sharedLocationName.str()].Taken.insert(
                uint32_t(index));
        ++m_piecesTaken;
        if (GameObject* sold = m_world.Registry.FindGameObject(shopId)) {
            // Sold blocks further interaction at once, while FadingOut starts the wait that
            // UpdateSoldOutSign ends.
            sold->Properties.GetOrAdd("Sold") = Variant(true);
            sold->FadingOut = true;
        }
    });
}

void ShopSimulator::UpdateSoldOutSign(GameObject& shop)
{
    // Waits until the fade has reached 1, and leaves objects alone that fade without having been
    // sold.
    if (!shop.FadingOut || shop.Fade < 1.0f || !shop.Properties.GetBool("Sold", false))
        return;
    shop.AddVisualPart(GameObject::VisualPart{const_string_ref("sold_out")});
    // Clearing the flag makes the next call return early, so the sign is added only once per sale.
    shop.FadingOut = false;
}

} // namespace vek
