/*
 * Turns a node or encounter into the briefing's title, text, icons and accept button. Refresh
 * first decides which node is shown, then undoes the last shrink, fills each part and finally
 * shrinks the bubble to fit. The fill steps share state: the title also sets the preferred corner,
 * the description starts the shrink amount, and an empty icon list adds to it. The order inside
 * Refresh therefore matters, and the undo must mirror the apply exactly, or the bubble's parts
 * drift a little with every refresh.
 */
#include "game/menus/mission/MissionInfoPanel.h"

#include "engine/foundation/settings/LocalizationHandler.h"
#include "engine/foundation/settings/LogHandler.h"
#include "engine/graphics/sprites/SpriteManager.h"
#include "engine/ui/indicators/IndicatorBar.h"
#include "engine/ui/widgets/FrameMenuItem.h"
#include "engine/ui/widgets/Label.h"
#include "game/definitions/campaign/SpaceLocationDefinition.h"
#include "game/definitions/encounters/EncounterDefinition.h"
#include "game/definitions/items/BundleDefinition.h"
#include "game/definitions/presentation/MenuDefinition.h"
#include "game/hud/MenuOptions.h"
#include "game/menus/mission/MissionInfoIcon.h"
#include "game/session/campaign/Persistent.h"
#include "game/session/game/GameSession.h"
#include "game/space/SpaceWorld.h"

#include <boost/format.hpp>

#include <algorithm>

namespace vek {
namespace {

// The accept button's place in the bar, counted from 0; cancel comes first.
constexpr size_t kAcceptEntry = 1;
// Spacing of the icon row, in units of the menus' spacing scale.
constexpr float kStarSpacing = 54.0f;
// From the last star to the first crew place; kCrewToChests likewise leads from the last crew
// place to the first chest.
constexpr float kStarsToCrew = 73.0f;
constexpr float kCrewSpacing = 45.0f;
constexpr float kCrewToChests = 83.0f;
constexpr float kChestSpacing = 66.0f;

// A negative distance moves the item up, which is how ApplyShrink uses it.
void MoveDown(MenuItem* item, float distance)
{
    if (item == nullptr || distance == 0.0f)
        return;
    fpRect rect = item->GetRect();
    rect.y += distance;
    item->SetRect(rect);
}

void Grow(MenuItem* item, float height)
{
    if (item == nullptr || height == 0.0f)
        return;
    fpRect rect = item->GetRect();
    rect.height += height;
    item->SetRect(rect);
}

std::string Localized(const_string_ref id)
{
    // An empty id gives empty text without a lookup.
    return id.empty() ? std::string() : LocalizationHandler::LineOrKey(id);
}

std::shared_ptr<const SpaceLocationDefinition> FindLocation(const SpaceMapNode* node)
{
    return node != nullptr ? SpaceLocationDefinition::GetTable().Find(node->name) : nullptr;
}

} // namespace

MissionInfoPanel::MissionInfoPanel(GameSession& session, const SpriteManager* sprites, Label* title,
                                   Label* description, MenuItem* icons, IndicatorBar* bar,
                                   std::function<void()> accept)
    : m_session(session), m_sprites(sprites), m_title(title), m_description(description), m_bar(bar),
      m_iconsPanel(icons), m_accept(std::move(accept))
{
    // Passing the held encounter back keeps one chosen by the owner, which a refresh with none
    // would replace by the node's.
    if (LocalizationHandler* texts = LocalizationHandler::Instance())
        m_languageConnection = texts->GetLanguageChangedEvent().Connect([this] { Refresh(m_encounter); });
}

MissionInfoPanel::~MissionInfoPanel() = default;

void MissionInfoPanel::AttachBubble(MenuItem* bubble, SpaceWorld* world)
{
    m_bubble = bubble;
    m_world = world;
    if (bubble != nullptr) {
        m_frame = bubble->FindChild<FrameMenuItem>("frame_border");
        m_divider = bubble->FindChildByName("panel_lower_divider").get();
    }
    // Both margins take the bar's height, and are 0 without a bar.
    m_topMargin = m_bottomMargin = m_bar != nullptr ? m_bar->GetRect().height : 0.0f;
}

bool MissionInfoPanel::IsComplete() const
{
    return m_bubble != nullptr && m_world != nullptr && m_iconsPanel != nullptr && m_bar != nullptr;
}

const SpaceMapNode* MissionInfoPanel::FindShownNode() const
{
    return m_session.spaceMap.FindNodeById(m_shownNode);
}

void MissionInfoPanel::Refresh(std::shared_ptr<const EncounterDefinition> encounter)
{
    // The hovered node is shown only after the full delay, and m_currentNode then keeps its value.
    // With current node 4 and node 7 hovered for 0.6 seconds, 7 is shown while 4 stays current, so
    // FillAcceptEntry leaves the button alone.
    if (m_hoverTimer > kHoverDelay && m_hoveredNode != -1) {
        m_shownNode = m_hoveredNode;
        m_showHovered = true;
    } else {
        m_shownNode = m_currentNode = m_session.GetPersistent().SpaceMapNode;
        m_showHovered = m_world != nullptr && m_world->freeCamera;
    }
    const SpaceMapNode* node = FindShownNode();
    // An encounter passed in wins over the one the node names.
    if (!encounter && node != nullptr && !node->encounter.empty())
        encounter = EncounterDefinition::GetTable().Find(node->encounter);
    m_encounter = encounter;

    m_icons.clear();
    // Must run before the fill steps: it returns the widgets to their layout places and sets
    // m_shrink to 0, to which FillDescription then adds.
    UndoShrink();
    m_preferredCorner = 0;
    if (encounter && m_iconsPanel != nullptr && encounter->missionType != EncounterKind::Bar)
        AddIcons(*encounter);
    FillTitle(encounter.get(), node);
    FillDescription(encounter.get(), node);
    FillAcceptEntry(encounter.get(), node);
    ApplyShrink();
}

void MissionInfoPanel::UndoShrink()
{
    Grow(m_frame, m_shrink);
    const bool iconsHidden = m_iconsPanel != nullptr && m_iconsPanel->hidden;
    // The divider was moved before the icons' height joined m_shrink, so that height is taken off
    // again. With 30 of spare text and a hidden icons panel 40 high, m_shrink is 70: the frame
    // gets 70 back, the divider only 30.
    MoveDown(m_divider, m_shrink - (iconsHidden ? m_iconsPanel->GetRect().height : 0.0f));
    // A hidden icons panel was never moved; it shows again until the refresh finds no icons.
    if (iconsHidden)
        m_iconsPanel->hidden = false;
    else if (m_iconsPanel != nullptr)
        MoveDown(m_iconsPanel, m_shrink);
    m_shrink = 0.0f;
}

void MissionInfoPanel::AddIcons(const EncounterDefinition& encounter)
{
    // Made when missing, as every reader of the record does.
    EncounterProgress& location = m_session.GetPersistent().Encounters[encounter.sharedLocationName.str()];
    const MenuDefinition& options = MenuOptions();
    const float unit =
        m_bubble != nullptr ? options.MissionIconSpacingScaleBubble : options.MissionIconSpacingScale;

    const int32_t stars = std::clamp(location.MaxReputation, 0, kMaxGroupIcons);
    AddIconGroup("mission_stars", stars, location.Reputation, 0.0f, kStarSpacing * unit);
    // Each group starts where the last icon before it ended. At unit 1, three stars sit at 0, 54
    // and 108, two crew places at 181 and 226, and the first chest at 309; without crew it sits at
    // 264. The count tests also keep back() from being called on an empty list.
    const float afterStars = stars > 0 ? m_icons.back().offset + kStarsToCrew * unit : 0.0f;

    const int32_t crew = std::clamp(encounter.characterLimit, 0, kMaxGroupIcons);
    AddIconGroup("summary_crew", crew, 0, afterStars, kCrewSpacing * unit);
    const float lastCrew = crew > 0 ? m_icons.back().offset : afterStars;

    const int32_t chests = std::clamp(static_cast<int32_t>(encounter.masterLoot.size()), 0, kMaxGroupIcons);
    // More chests taken than shown does no harm: every icon of the group is then lit.
    AddIconGroup("summary_chest", chests, static_cast<int32_t>(location.Taken.size()),
                 lastCrew + kCrewToChests * unit, kChestSpacing * unit);

    // Compares the values before clamping. The warning is logged once per panel, as refreshes
    // repeat.
    const bool capped = location.MaxReputation > kMaxGroupIcons ||
                        encounter.characterLimit > kMaxGroupIcons ||
                        encounter.masterLoot.size() > size_t(kMaxGroupIcons);
    if (capped && !m_iconsCapLogged) {
        m_iconsCapLogged = true;
        LogHandler::Log(
            LogChannel::kDefinitions, LogHandler::kWarning,
            (boost::format("Briefing of '%1%': an icon group holds more than %2%; %2% are shown") %
             encounter.sharedLocationName.view() % kMaxGroupIcons)
                .str());
    }
}

void MissionInfoPanel::AddIconGroup(const char* spriteName, int32_t count, int32_t lit, float firstOffset,
                                    float spacing)
{
    float offset = firstOffset;
    // Counted down, so that the lit icons fill the group from its left.
    for (int32_t i = count; i >= 1; --i) {
        auto icon = std::make_shared<MissionInfoIcon>(
            m_sprites != nullptr ? m_sprites->CreateSprite(spriteName) : SpritePtr());
        // With three icons and one lit, the icons at offsets 0 and one spacing stay unlit, and the
        // last, leftmost one is lit. Light(false) goes straight to "idle", so a refresh does not
        // replay the intro.
        if (i <= lit)
            icon->Light(false);
        m_icons.push_back({icon, offset});
        offset += spacing;
    }
}

void MissionInfoPanel::FillTitle(const EncounterDefinition* encounter, const SpaceMapNode* node)
{
    // Leaving here also leaves the preferred corner at the 0 set by Refresh, as it is chosen
    // together with the title.
    if (m_title == nullptr)
        return;
    std::string title;
    if (encounter != nullptr) {
        title = Localized(encounter->localizedNameId);
        // The bundle's icon is appended to the text as an inline image tag.
        if (const auto bundle = BundleDefinition::GetTable().Find(encounter->bundle);
            bundle && !bundle->GetIcon().empty())
            title += "{image " + bundle->GetIcon().str() + "}";
        m_preferredCorner = static_cast<uint8_t>(encounter->spaceMapLabelCorner);
    } else if (const auto location = FindLocation(node)) {
        // A location is only found for a node that is not null, so the node can be read here.
        title = Localized(node->gateLocked ? location->LockedLocalizedNameId : location->LocalizedNameId);
        m_preferredCorner = static_cast<uint8_t>(location->SpaceMapUIOffset);
    }
    m_title->SetText(title);
}

void MissionInfoPanel::FillDescription(const EncounterDefinition* encounter, const SpaceMapNode* node)
{
    if (m_description == nullptr)
        return;
    std::string text;
    if (encounter != nullptr) {
        if (encounter->isChallenge)
            text = LocalizationHandler::LineOrKey("encounter_desc_challenge") + "\n\n";
        text += Localized(encounter->localizedDescriptionId);
    } else if (const auto location = FindLocation(node)) {
        if (node->gateLocked) {
            const std::string format = LocalizationHandler::LineOrKey("encounter_desc_required_reputation");
            text = Localized(location->LockedLocalizedDescId) + "\n\n" +
                   (boost::format(format) % node->requiredReputation).str();
        } else {
            text = Localized(location->LocalizedDescId);
        }
    } else if (node != nullptr) {
        text = LocalizationHandler::LineOrKey("encounter_desc_empty");
    }
    m_description->SetText(text);
    // Measured after SetText, since the bounds depend on the new text. A label 200 high with 140
    // of text adds 60; text 230 high gives -30, and the frame grows by 30 instead.
    if (m_bubble != nullptr)
        m_shrink += m_description->GetRect().height - m_description->GetTextBounds().height;
}

void MissionInfoPanel::FillAcceptEntry(const EncounterDefinition* encounter, const SpaceMapNode* node)
{
    // The button acts on the current node, so it is not renamed while another one is shown.
    if (!m_accept || m_bar == nullptr || m_shownNode != m_currentNode)
        return;
    std::string text;
    const bool exit = node != nullptr && m_session.spaceMap.FindExit(node->id) != nullptr;
    // The first match names the button: an encounter, then a locked gate the player has the
    // reputation to open, then an exit. If none applies, the text stays empty and the entry is
    // hidden.
    if (encounter != nullptr)
        text = encounter->missionType == EncounterKind::Zarpo ? "menu_mission_description_accept_mission"
                                                              : "menu_mission_description_accept_shop";
    else if (node != nullptr && node->gateLocked &&
             m_session.GetPersistent().Reputation >= node->requiredReputation)
        text = "menu_mission_description_accept_unlock";
    else if (exit)
        text = "menu_mission_description_accept_exit";
    if (text.empty())
        m_bar->SetEntryInvisible(kAcceptEntry, true);
    else
        m_bar->SetEntry(kAcceptEntry,
                        IndicatorBarEntry("menu_accept", text, [accept = m_accept] { accept(); }));
}

void MissionInfoPanel::ApplyShrink()
{
    // Only the spare text height may move the divider, so this comes before the icons' height is
    // added below.
    MoveDown(m_divider, -m_shrink);
    if (m_bubble != nullptr && m_iconsPanel != nullptr && m_icons.empty()) {
        m_iconsPanel->hidden = true;
        m_shrink += m_iconsPanel->GetRect().height;
    } else {
        MoveDown(m_iconsPanel, -m_shrink);
    }
    // Done last, so that the frame loses the whole amount, including a hidden icons panel.
    Grow(m_frame, -m_shrink);
    m_lastCorner = m_preferredCorner;
}

} // namespace vek
