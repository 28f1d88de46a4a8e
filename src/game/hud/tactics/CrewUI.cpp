/*
 * Keeps one icon for each roster slot of the campaign and refreshes it from the live battle while
 * the session is in combat. Update creates the icons, feeds them health, modifiers, dimming and
 * selection, and calls Layout when a slot was built; SetLayout calls it too when a new area or
 * scale arrives. m_icons is indexed by roster slot, and a press travels from an icon's callback
 * through OnIconPressed to crewSelected. Outside combat the bar neither draws nor takes input, and
 * Update marks the icons for rebuilding.
 */
#include "game/hud/tactics/CrewUI.h"

#include "engine/graphics/particles/ParticleManager.h"
#include "engine/graphics/sprites/Sprite.h"
#include "engine/graphics/sprites/SpriteManager.h"
#include "engine/runtime/system/UpdateInfo.h"
#include "engine/ui/menus/MenuItemDesc.h"
#include "game/definitions/actors/ActorDefinition.h"
#include "game/definitions/presentation/MenuDefinition.h"
#include "game/hud/BracketIndicator.h"
#include "game/hud/GameUIComponents.h"
#include "game/hud/MenuOptions.h"
#include "game/hud/tactics/CrewIcon.h"
#include "game/hud/tactics/TacticsQueries.h"
#include "game/session/campaign/Persistent.h"
#include "game/session/game/GameSession.h"
#include "game/visual/Culling.h"
#include "game/world/World.h"
#include "game/world/entities/Actor.h"

#include <algorithm>

namespace vek {
namespace {

constexpr const char* kIconSprite = "crew_icon_wrapper";
constexpr const char* kBracketName = "bracketindicator_default";
// A member no longer in the battle.
constexpr float kAbsentDimming = 0.5f;

} // namespace

CrewUI::CrewUI(MenuComponents* context, MenuItem* parent, const MenuItemDesc& desc, Sprite* node)
    : MenuItem(context, parent, desc, node, 0), m_game(GameUIComponents::From(context)),
      m_particles(LoadUiEffects(context, "The crew bar"))
{
    // m_bracket is a plain pointer to a child owned by the menu tree. It stays null when the
    // option removes the part, when the layout has none or when the part is of another type, so
    // each use has to test it.
    if (const std::shared_ptr<MenuItem> bracket = FindChildByName(kBracketName)) {
        if (MenuOptions().RemoveBracketIndicator)
            bracket->RemoveFromParent();
        else
            m_bracket = dynamic_cast<BracketIndicator*>(bracket.get());
    }
}

CrewUI::~CrewUI() = default;

void CrewUI::SetLayout(const fpRect& avoidArea, float scale)
{
    m_avoidArea = avoidArea;
    m_scale = scale;
    Layout();
}

fpRect CrewUI::GetIconsBounds() const
{
    fpRect bounds;
    // Keeps the empty starting rectangle out of the union: a lone icon from x 100 to 150 must give
    // just that span, not one stretched to the origin.
    bool first = true;
    for (const CrewIcon* icon : m_icons) {
        if (icon == nullptr)
            continue;
        bounds = first ? icon->GetScreenRect() : UnionOf(bounds, icon->GetScreenRect());
        first = false;
    }
    return bounds;
}

bool CrewUI::IsTactics() const
{
    return m_game != nullptr && m_game->world.GetSession().GetGameState() == GameState::Combat;
}

bool CrewUI::IsPlayerTurn() const
{
    // Qualified because this member hides the free function of the same name. m_game is not tested
    // here, so callers must have passed IsTactics first, as Update does.
    return vek::IsPlayerTurn(m_game->world);
}

Actor* CrewUI::FindMember(const std::string& name) const
{
    const World& world = m_game->world;
    for (const uint32_t id : world.CrewIds) {
        Actor* actor = world.Registry.FindActor(id);
        if (actor != nullptr && actor->ActorDef && actor->ActorDef->GetName().view() == name)
            return actor;
    }
    return nullptr;
}

bool CrewUI::HandleInput(UserInput& input)
{
    return IsTactics() && MenuItem::HandleInput(input);
}

void CrewUI::Update(const UpdateInfo& info)
{
    if (!IsTactics()) {
        // The first combat frame after this replaces the icons, even when the roster has kept its
        // size and the count test alone would keep the old portraits.
        m_rebuild = true;
        return;
    }
    const Persistent& campaign = m_game->world.GetSession().GetPersistent();
    const std::vector<uint32_t>& roster = campaign.Items.Party;
    bool layout = false;
    if (m_rebuild || m_icons.size() != roster.size()) {
        // The child list shares ownership of the icons, so they must leave it before m_icons
        // forgets them; otherwise the old ones would stay on as children.
        for (CrewIcon* icon : m_icons)
            if (icon != nullptr)
                icon->RemoveFromParent();
        m_icons.assign(roster.size(), nullptr);
        layout = true;
    }
    const Actor* current = FindCurrentCrewMember(m_game->world);
    const uint32_t currentId = current != nullptr ? current->Id : 0;
    const bool playerTurn = IsPlayerTurn();
    int notDone = 0;
    for (size_t i = 0; i < roster.size(); ++i) {
        const std::string& name = ItemCollection::GetName(campaign.Items.Crew, roster[i]);
        const Actor* member = FindMember(name);
        if (m_icons[i] == nullptr) {
            const Sprite* own = GetLayoutNode();
            const SpritePtr tree = own != nullptr && own->manager != nullptr
                                       ? own->manager->CreateSprite(kIconSprite)
                                       : SpritePtr();
            auto icon = std::make_shared<CrewIcon>(GetContext(), nullptr, MenuItemDesc(), tree.get(),
                                                   m_particles.get());
            // The callback keeps the slot rather than an actor id, so a press is resolved against
            // the roster as it stands at that moment.
            const int slot = static_cast<int>(i);
            icon->callback = [this, slot] { OnIconPressed(slot); };
            if (const PersonaState* persona = campaign.PersonaStates.Find(name);
                persona != nullptr && persona->Definition != nullptr)
                icon->SetPortrait(*persona->Definition);
            AddChild(icon);
            m_icons[i] = icon.get();
            layout = true;
        }
        CrewIcon& icon = *m_icons[i];
        if (member != nullptr) {
            icon.SetHealth(member->HitPoints, member->ActorDef->hitPoints, layout);
            icon.SetModifiers(member->Modifiers);
            // Outside the player's turn the dimming is left alone, so an icon keeps its last
            // value. Inside it, a grey level of exactly 0 counts the member as not done yet.
            if (playerTurn) {
                icon.SetDimming(member->GreyLevel);
                if (member->GreyLevel == 0.0f)
                    ++notDone;
            }
            icon.SetSelected(member->Id == currentId);
        } else {
            icon.SetHealth(0, 1, layout);
            icon.ClearModifiers();
            icon.SetDimming(kAbsentDimming);
            icon.SetSelected(false);
        }
    }
    // Lit only in the player's turn with at least two members not done; with one left, notDone > 1
    // fails and the bracket dims.
    if (m_bracket != nullptr)
        m_bracket->SetDimmed(!(playerTurn && notDone > 1));
    if (layout)
        Layout();
    m_rebuild = false;
    // Hands the bar's own color on to the icons, so a tint or fade of the bar shows on them too.
    if (const Sprite* own = GetLayoutNode())
        for (CrewIcon* icon : m_icons)
            if (Sprite* node = icon->GetLayoutNode())
                node->SetColor(own->color);
    MenuItem::Update(info);
}

void CrewUI::Layout()
{
    const bool vertical = MenuOptions().CrewUIVertical;
    const fpRect& own = GetRect();
    float rowHeight = 0.0f;
    for (size_t i = 0; i < m_icons.size(); ++i) {
        CrewIcon* icon = m_icons[i];
        if (icon == nullptr)
            continue;
        icon->SetScale(m_scale);
        const fpRect& local = icon->GetRect();
        const float index = static_cast<float>(i);
        if (vertical) {
            icon->SetRect(fpRect(0.0f, index * local.height, local.width, local.height));
        } else {
            // Icons line up on the bar's lower edge: in a bar 120 high, an icon 80 high gets y =
            // 40.
            icon->SetRect(fpRect(index * local.width, own.height - local.height, local.width, local.height));
            rowHeight = local.height;
        }
    }
    // A row 80 high at scale 0.8 gives 80 / 0.8 - 80 = 20. In the vertical layout rowHeight stays
    // 0 and so does the result; a scale of 0 keeps the previous value instead of dividing by it.
    if (m_scale != 0.0f)
        m_heightAdjustment = rowHeight / m_scale - rowHeight;
    if (m_bracket == nullptr)
        return;
    const CrewIcon* last = m_icons.empty() ? nullptr : m_icons.back();
    if (last == nullptr) {
        m_bracketHidden = true;
        m_bracket->hidden = true;
        return;
    }
    const fpRect& r = last->GetRect();
    // The bracket must be placed before its bounds are read, as the test below depends on the new
    // position.
    m_bracket->Place(fpVector2(r.x + r.width, r.y + r.height * 0.5f), m_scale);
    const fpRect bounds = m_bracket->GetBounds();
    // Hidden once its right edge passes the left edge of the area to avoid: with that area at x
    // 500, an edge at 510 gives -10 and hides it, while one at exactly 500 still shows.
    m_bracketHidden = m_avoidArea.x - (bounds.x + bounds.width) < 0.0f;
    m_bracket->hidden = m_bracketHidden;
}

void CrewUI::OnIconPressed(int slot)
{
    if (!crewSelected || m_game == nullptr || slot < 0)
        return;
    const World& world = m_game->world;
    // Presses are dropped while a sequence is unfinished or the input lock is held.
    if (world.FirstUnfinishedSequence() != nullptr || world.InputLock.GetValue() != 0)
        return;
    const std::vector<uint32_t>& roster = world.GetSession().GetPersistent().Items.Party;
    // The roster may have shrunk since the icon was built, so the slot is checked again before it
    // is used as an index.
    if (static_cast<size_t>(slot) >= roster.size())
        return;
    const std::string& name = ItemCollection::GetName(world.GetSession().GetPersistent().Items.Crew,
                                                      roster[static_cast<size_t>(slot)]);
    if (const Actor* member = FindMember(name))
        crewSelected(member->Id);
}

void CrewUI::Draw(DrawContext& context)
{
    if (!IsTactics())
        return;
    MenuItem::Draw(context);
    // Two passes, so that no icon covers the effects of a neighbour. Entries are not tested for
    // null: Update fills each slot in the same call that empties it.
    for (CrewIcon* icon : m_icons)
        icon->DrawIcon(context);
    for (CrewIcon* icon : m_icons)
        icon->DrawEffects(context);
}

} // namespace vek
