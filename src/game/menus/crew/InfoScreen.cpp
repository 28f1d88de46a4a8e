/*
 * Looks a name up among the crew and the item tables, fills the matching info panel and makes that
 * one current. BuildItemInfo tries the kinds in turn and falls back to an empty panel; the
 * placeholder calls fill a panel without a lookup. Both paths record what is shown in m_shownName,
 * which lets a repeated request return early. Of the panels, only the one in m_current gets input,
 * updates, drawing and the owner's portrait, so SetOwner has to follow the call that chooses the
 * panel.
 */
#include "game/menus/crew/InfoScreen.h"

#include "engine/foundation/color/PackedColor.h"
#include "engine/foundation/settings/LocalizationHandler.h"
#include "engine/foundation/settings/LocalizedFormat.h"
#include "engine/graphics/batches/DrawContext.h"
#include "engine/graphics/view/Screen.h"
#include "engine/runtime/assets/AssetHandler.h"
#include "engine/ui/menus/MenuComponents.h"
#include "game/definitions/actors/PersonaDefinition.h"
#include "game/definitions/campaign/DifficultyDefinition.h"
#include "game/definitions/items/HatDefinition.h"
#include "game/definitions/items/LootDefinition.h"
#include "game/definitions/items/ProjectileDefinition.h"
#include "game/definitions/items/Rarity.h"
#include "game/definitions/items/TreasureDefinition.h"
#include "game/definitions/items/UtilityDefinition.h"
#include "game/definitions/items/WeaponDefinition.h"
#include "game/definitions/presentation/MenuDefinition.h"
#include "game/menus/crew/CentredTexture.h"
#include "game/menus/crew/CrewInfoStats.h"
#include "game/menus/crew/InfoPanelCrew.h"
#include "game/menus/crew/InfoPanelMisc.h"
#include "game/menus/crew/InfoPanelUtility.h"
#include "game/menus/crew/InfoPanelWeapon.h"
#include "game/menus/items/ItemStatisticsTexts.h"
#include "game/session/campaign/Persistent.h"
#include "game/session/game/GameSession.h"

namespace vek {
namespace {

fpRect VirtualScreenRect()
{
    if (Screen::GetCount() == 0)
        return fpRect();
    const Screen& screen = Screen::Get(0);
    return fpRect(0.0f, 0.0f, screen.width, screen.height);
}

const char* const kPlaceholderImage = "Textures/InfoPortraits/PlaceHolders/emptyslot";

// The loot's name, with its money scaled by the campaign's difficulty where it gives money.
std::string LootName(const LootDefinition& loot, const GameSession& session)
{
    if (loot.money == 0)
        return FormatItemName(loot);
    const auto difficulty = session.GetDifficulty();
    const float multiplier = difficulty ? difficulty->GetMoneyMultiplier() : 1.0f;
    // The cast drops the fraction: a multiplier of 1.25 on 150 gives 187.5 and shows 187.
    const int money = static_cast<int>(multiplier * static_cast<float>(loot.money));
    return (LocalizedFormat::FromKey(loot.GetLocalizedNameId()) % money).Str();
}

} // namespace

// m_current takes its pointer from m_misc, so m_misc must stay declared before it in the class.
InfoScreen::InfoScreen(MenuComponents* context, GameSession& session)
    : MenuItem(context, nullptr, MenuItemDesc::Empty(), nullptr, 0, VirtualScreenRect()), m_session(&session),
      m_crew(std::make_shared<InfoPanelCrew>(context, session)),
      m_weapon(std::make_shared<InfoPanelWeapon>(context)),
      m_utility(std::make_shared<InfoPanelUtility>(context)),
      m_misc(std::make_shared<InfoPanelMisc>(context)), m_current(m_misc.get())
{
    // The panels are already held by shared pointers here, which they need before they may ask for
    // a picture. Forcing the build makes sure one panel is filled and made current whatever the
    // name check would say.
    BuildItemInfo("", "", true);
    const MenuDefinition* options = MenuDefinition::GetDefault();
    if (options && !options->BackgroundTop.empty() && context && context->assetHandler)
        m_background = context->assetHandler->GetTexture(options->BackgroundTop.str());
}

InfoScreen::~InfoScreen()
{
    // Only the background is the screen's own to release; each panel gives back its own picture.
    MenuComponents* context = GetContext();
    if (!m_background.IsEmpty() && context && context->assetHandler)
        context->assetHandler->ReleaseTexture(m_background);
}

void InfoScreen::SetImageLoader(const InfoPanel::ImageLoader& loader)
{
    // The casts give the list a single element type, since the four panels have different classes.
    for (InfoPanel* panel : {static_cast<InfoPanel*>(m_crew.get()), static_cast<InfoPanel*>(m_weapon.get()),
                             static_cast<InfoPanel*>(m_utility.get()), static_cast<InfoPanel*>(m_misc.get())})
        panel->imageLoader = loader;
}

void InfoScreen::BuildItemInfo(const std::string& name, const std::string& compareName, bool force)
{
    // Only the names are compared, so when the data behind an unchanged name has changed, such as
    // a crew member's state, the caller has to force the rebuild.
    if (!force && name == m_shownName && compareName == m_compareName)
        return;
    // Stored before the lookup, so a name that matches nothing is remembered as well and is not
    // searched for again when the same request is repeated.
    m_shownName = name;
    m_compareName = compareName;
    // The first lookup that claims the name ends the chain, so a name present in two tables goes
    // to the earlier kind.
    if (!ShowCrew(name) && !ShowWeapon(name, compareName) && !ShowUtility(name) && !ShowMisc(name))
        ShowNothing();
}

bool InfoScreen::ShowCrew(const std::string& name)
{
    Persistent& campaign = m_session->GetPersistent();
    const PersonaState* state = campaign.PersonaStates.Find(name);
    if (state == nullptr)
        return false;
    const std::optional<CrewInfoStats> stats = ComputeCrewInfoStats(name, campaign);
    const PersonaDefinition* persona = state->Definition;
    // The name belongs to a crew member even though its details cannot be shown, so returning true
    // keeps the item lookups from trying it.
    if (!stats || persona == nullptr) {
        ShowNothing();
        return true;
    }
    const const_string_ref fullName =
        persona->localizedFullNameId.empty() ? persona->localizedNameId : persona->localizedFullNameId;
    m_crew->crewName = name;
    m_crew->SetInfo(LocalizationHandler::LineOrKey(fullName), persona->localizedClassId.str(),
                    persona->localizedDescriptionId.str(), persona->infoPortrait.str(), Rarity(), 0);
    m_crew->SetStats(stats->hitPoints, stats->movement, stats->rangedMinimum, stats->rangedExtra,
                     stats->meleeMinimum, stats->meleeExtra, *state);
    MakeCurrent(*m_crew);
    return true;
}

bool InfoScreen::ShowWeapon(const std::string& name, const std::string& compareName)
{
    const auto weapon = WeaponDefinition::GetTable().Find(name);
    if (!weapon)
        return false;
    FillItemPanel(*m_weapon, *weapon, FormatItemName(*weapon), GetItemSellValue(*weapon));
    // An empty or unknown compare name ends in a null pointer, which hands FormatDamageComparison
    // no second weapon.
    const auto compared = compareName.empty() ? nullptr : WeaponDefinition::GetTable().Find(compareName);
    const DamageComparisonTexts damage = FormatDamageComparison(*weapon, compared.get());
    m_weapon->SetDamage(damage.damage, damage.crit);
    // A weapon without its projectile still shows what is known of it rather than the last item's panel.
    const auto projectile = ProjectileDefinition::GetTable().Find(weapon->Projectile);
    // Called without a projectile too, so that the empty text replaces the properties of the
    // weapon shown before.
    m_weapon->SetProperties(projectile ? FormatWeaponProperties(*weapon, *projectile) : std::string());
    return true;
}

bool InfoScreen::ShowUtility(const std::string& name)
{
    const auto utility = UtilityDefinition::GetTable().Find(name);
    if (!utility)
        return false;
    FillItemPanel(*m_utility, *utility, FormatItemName(*utility), GetItemSellValue(*utility));
    m_utility->SetProperties(FormatUtilityProperties(*utility));
    return true;
}

bool InfoScreen::ShowMisc(const std::string& name)
{
    // A treasure passes its sell value; hats and loot pass 0 and so show none.
    if (const auto treasure = TreasureDefinition::GetTable().Find(name))
        FillItemPanel(*m_misc, *treasure, FormatItemName(*treasure), GetItemSellValue(*treasure));
    else if (const auto hat = HatDefinition::GetTable().Find(name))
        FillItemPanel(*m_misc, *hat, FormatItemName(*hat), 0);
    else if (const auto loot = LootDefinition::GetTable().Find(name))
        FillItemPanel(*m_misc, *loot, LootName(*loot, *m_session), 0);
    else
        return false;
    return true;
}

void InfoScreen::FillItemPanel(InfoPanel& panel, const ItemDefinition& item, const std::string& shownName,
                               int32_t value)
{
    panel.SetInfo(shownName, item.GetLocalizedClassId().str(), item.GetLocalizedDescriptionId().str(),
                  item.GetPortrait().str(), item.GetRarity(), value);
    MakeCurrent(panel);
}

void InfoScreen::ShowNothing()
{
    m_misc->SetInfo("", "", "", "", Rarity(), 0);
    MakeCurrent(*m_misc);
}

void InfoScreen::MakeCurrent(InfoPanel& panel)
{
    // Switching changes the pointer alone; the panel left behind keeps its contents until it is
    // filled again.
    m_current = &panel;
    panel.PlayAnimation("intro", false);
}

void InfoScreen::ShowPlaceholder(InfoPanel& panel, const char* nameId, const char* descriptionId,
                                 const char* image)
{
    // The text id takes the place of a name here. The placeholder calls compare against it to see
    // whether they are already shown, and BuildItemInfo treats any other name as a change.
    m_shownName = nameId;
    m_compareName.clear();
    panel.SetInfo(LocalizationHandler::LineOrKey(nameId), "", descriptionId, image, Rarity(), 0);
    MakeCurrent(panel);
}

void InfoScreen::ShowNoCrew()
{
    // Returning early spares the intro animation a restart while the placeholder is already up.
    if (m_shownName == "placeholder_character_name")
        return;
    // No crew member is shown, so no ability menu can open.
    m_crew->crewName.clear();
    ShowPlaceholder(*m_crew, "placeholder_character_name", "placeholder_character_desc",
                    "Textures/InfoPortraits/PlaceHolders/character");
    // SetInfo replaces only the common parts; this removes the attributes and level lines of the
    // crew member shown before.
    m_crew->Clear();
}

void InfoScreen::ShowEmptyUtility()
{
    if (m_shownName != "placeholder_utility_name")
        ShowPlaceholder(*m_misc, "placeholder_utility_name", "placeholder_utility_desc", kPlaceholderImage);
}

void InfoScreen::ShowEmptyHat()
{
    if (m_shownName != "placeholder_hat_name")
        ShowPlaceholder(*m_misc, "placeholder_hat_name", "placeholder_hat_desc", kPlaceholderImage);
}

void InfoScreen::ShowEmptySlot()
{
    if (m_shownName != "placeholder_emptyslot_name")
        ShowPlaceholder(*m_misc, "placeholder_emptyslot_name", "placeholder_emptyslot_desc",
                        kPlaceholderImage);
}

void InfoScreen::SetOwner(const std::string& persona)
{
    const auto definition = PersonaDefinition::GetTable().Find(persona);
    // An unknown persona yields an empty texture name, which removes the portrait.
    if (m_current)
        m_current->SetPortrait(definition ? definition->icon.str() : std::string());
}

void InfoScreen::OpenPanelDetails()
{
    if (m_current)
        m_current->OpenDetails();
}

bool InfoScreen::IsSubMenuOpen() const
{
    return m_current && m_current->HasOpenSubMenu();
}

bool InfoScreen::HandleInput(UserInput& input)
{
    return m_current ? m_current->HandleInput(input) : MenuItem::HandleInput(input);
}

void InfoScreen::Update(const UpdateInfo& info)
{
    if (m_current)
        m_current->Update(info);
    MenuItem::Update(info);
}

void InfoScreen::Draw(DrawContext& context)
{
    // An open ability menu covers the panel, so the background and the screen's own parts are left
    // out then. The current panel is handed the context in either case, whatever its screen index.
    if (!IsSubMenuOpen() && context.screenIndex == 0) {
        DrawCentredTexture(context, m_background, GetScreenRect(), ColorWhite());
        MenuItem::Draw(context);
    }
    if (m_current)
        m_current->Draw(context);
}

} // namespace vek
