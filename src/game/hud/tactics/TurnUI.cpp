/*
 * Plays the turn banner's layout segments according to the faction last asked for and paints that
 * faction's icon over the icon panel. SetTurnText only records the request in m_pending and
 * restarts the clock; Update turns it into "intro" or "outro", and OnAnimationFinished leads from
 * "intro" to "idle". m_shown keeps the last non-empty name, so Draw still has an icon while the
 * banner leaves. Draw derives the fade from m_time, which Update advances.
 */
#include "game/hud/tactics/TurnUI.h"

#include "engine/foundation/color/Color4.h"
#include "engine/foundation/settings/LocalizationHandler.h"
#include "engine/foundation/settings/LogHandler.h"
#include "engine/graphics/batches/DrawContext.h"
#include "engine/graphics/batches/QuadBatch.h"
#include "engine/graphics/batches/TexturedShapes.h"
#include "engine/graphics/sprites/Sprite.h"
#include "engine/runtime/assets/AssetHandler.h"
#include "engine/runtime/system/UpdateInfo.h"
#include "engine/ui/menus/MenuComponents.h"
#include "engine/ui/widgets/Label.h"
#include "game/actions/Action.h"
#include "game/definitions/actors/ActionDefinition.h"
#include "game/definitions/actors/FactionDefinition.h"
#include "game/definitions/presentation/MenuDefinition.h"
#include "game/hud/GameUIComponents.h"
#include "game/hud/MenuOptions.h"
#include "game/hud/SpriteAlpha.h"
#include "game/hud/tactics/TacticsQueries.h"
#include "game/world/World.h"
#include "game/world/entities/Actor.h"

#include <algorithm>

namespace vek {

TurnUI::TurnUI(MenuComponents* context, MenuItem* parent, const MenuItemDesc& desc, Sprite* layoutNode)
    : MenuItem(context, parent, desc, layoutNode, 0)
{
    if (layoutNode != nullptr)
        OwnLayoutTree(SpritePtr(layoutNode));
    if (GameUIComponents* game = GameUIComponents::From(context))
        m_world = &game->world;
    m_label = FindChild<Label>("label_turn");
    m_icon = FindChildByName("panel_turn_icon").get();
    const DefinitionTable<FactionDefinition>& table = FactionDefinition::GetTable();
    const TextureHandler* textures = context != nullptr ? context->assetHandler : nullptr;
    // The looks are gathered once, so a faction missing from the table at this point has none
    // here. Without an icon name or an asset handler the texture stays empty, and Draw then paints
    // no icon.
    for (size_t i = 0; i < table.GetDefinitions().size(); ++i) {
        const std::shared_ptr<FactionDefinition> faction = table.GetAt(i);
        FactionLook look;
        if (!faction->GetIcon().empty() && textures != nullptr)
            look.icon = textures->FindTexture(faction->GetIcon().str());
        look.fade = faction->GetIconFade();
        m_factions[faction->GetName().str()] = look;
    }
}

TurnUI::~TurnUI() = default;

void TurnUI::SetTurnText(const std::string& faction)
{
    // An empty name changes nothing but m_pending: text, icon and time stay as they are, so the
    // outro still shows the last faction.
    m_pending = faction;
    if (faction.empty())
        return;
    m_shown = faction;
    // The clock and both alphas start over together, because the previous faction's fade may have
    // left icon and label at alpha 0.
    m_time = 0.0f;
    if (m_icon != nullptr)
        SetSpriteAlpha(*m_icon, 1.0f);
    if (m_label == nullptr)
        return;
    const FactionDefinition* definition = FactionDefinition::GetTable().FindRecord(faction);
    if (definition == nullptr) {
        // Outside the callers' contract: the banner runs without a name.
        if (m_unknown.insert(faction).second)
            LogHandler::Log(LogChannel::kDefinitions, LogHandler::kWarning,
                            "Turn banner: faction '" + faction + "' has no definition; no name shown");
        m_label->SetText("");
        m_label->hidden = true;
        return;
    }
    // Undoes the hiding done for an unknown faction or by Draw at the end of a fade.
    m_label->hidden = false;
    m_label->SetText(LocalizationHandler::LineOrKey(definition->GetLocalizedNameId().str()));
    SetSpriteAlpha(*m_label, 1.0f);
}

void TurnUI::Update(const UpdateInfo& info)
{
    MenuItem::Update(info);
    const std::string segment = GetAnimationName();
    // While a segment other than "idle" plays, time stands still and requests wait: a faction set
    // during "outro" gets its "intro" only after that has ended.
    if (IsAnimationPlaying() && segment != "idle")
        return;
    // This comes on top of the normal step below: a frame of 0.1 s adds 1.0 + 0.1 = 1.1 s. Base
    // actions do not count as acting.
    if (m_world != nullptr && IsPlayerTurn(*m_world))
        if (const Actor* member = FindCurrentCrewMember(*m_world);
            member != nullptr && member->CurrentAction && member->ActionState == Actor::kActionPerforming &&
            member->CurrentAction->Definition && !member->CurrentAction->Definition->isBaseAction)
            m_time += kActingSpeedUp * info.dt;
    m_time += info.dt;
    // A finished "outro" is not started again. A new faction set during "idle" plays no second
    // "intro"; its text and icon replace the old ones in place.
    if (m_pending.empty()) {
        if (segment != "outro")
            PlayAnimation("outro", false);
    } else if (segment != "idle") {
        PlayAnimation("intro", false);
    }
}

void TurnUI::OnAnimationFinished(const std::string& name)
{
    MenuItem::OnAnimationFinished(name);
    if (name == "intro")
        PlayAnimation("idle", true);
}

void TurnUI::Draw(DrawContext& context)
{
    MenuItem::Draw(context);
    if (m_icon == nullptr)
        return;
    // For a name without an entry, the empty one included, this inserts a default look: no icon
    // and no fade.
    const FactionLook& look = m_factions[m_shown];
    if (look.fade) {
        // At m_time 3.25 the alpha is 1 - 0.25 = 0.75; the clamp holds it at 1 before kFadeStart
        // and at 0 from one second after it.
        const float alpha = std::clamp(1.0f - (m_time - kFadeStart), 0.0f, 1.0f);
        SetSpriteAlpha(*m_icon, alpha);
        if (m_label != nullptr) {
            SetSpriteAlpha(*m_label, alpha);
            m_label->hidden = alpha == 0.0f;
        }
    }
    // The icon takes its colour from the panel's sprite, so whatever tints or fades the panel does
    // the same to the icon.
    const Sprite* panel = m_icon->GetLayoutNode();
    if (look.icon.IsEmpty() || panel == nullptr || panel->worldColor.a <= 0.0f ||
        context.quadBatch == nullptr)
        return;
    const fpRect& rect = m_icon->GetScreenRect();
    const float scale = MenuOptions().UITextureScale.x;
    const fpVector2 size = look.icon.GetNaturalSize();
    // Centres the texture at its scaled natural size, whatever the panel's size: a width of 64 at
    // scale 0.5 around x = 100 starts at 100 - 64 * 0.5 * 0.5 = 84.
    const fpVector2 centre(rect.x + rect.width * 0.5f, rect.y + rect.height * 0.5f);
    DrawTexturedRect(*context.quadBatch, look.icon,
                     fpVector2(centre.x - size.x * 0.5f * scale, centre.y - size.y * 0.5f * scale),
                     Color4::ToPackedPremultiplied(panel->worldColor), fpVector2(), fpVector2(scale, scale));
}

} // namespace vek
