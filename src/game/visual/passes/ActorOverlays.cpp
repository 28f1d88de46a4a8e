// What the player reads about units over the lit world: aim lines, health bars, icons and markers.
#include "game/visual/Visualizer.h"

#include "engine/foundation/color/Color4.h"
#include "engine/graphics/batches/ColorTextureOverlay.h"
#include "engine/graphics/batches/DrawContext.h"
#include "engine/graphics/batches/QuadBatch.h"
#include "engine/graphics/batches/TexturedShapes.h"
#include "engine/graphics/device/BlendMode.h"
#include "engine/graphics/text/Font.h"
#include "engine/graphics/text/TextLayout.h"
#include "engine/runtime/assets/AssetHandler.h"
#include "game/actions/attacks/ActionMelee.h"
#include "game/actions/attacks/ActionTargetList.h"
#include "game/definitions/actors/ActorDefinition.h"
#include "game/definitions/actors/FactionDefinition.h"
#include "game/definitions/items/ProjectileDefinition.h"
#include "game/definitions/objects/GameObjectDefinition.h"
#include "game/definitions/objects/SpecialType.h"
#include "game/session/game/GameSession.h"
#include "game/visual/passes/AimPolyline.h"
#include "game/world/World.h"
#include "game/world/entities/Actor.h"
#include "game/world/entities/Projectile.h"

#include <algorithm>
#include <cmath>

namespace vek {

namespace {

constexpr float kAimLineHalfWidth = 6.5f;
// The marker pulses between pop + 0.85 and pop + 0.9; the step is that difference in single precision.
constexpr float kAimMarkerBase = 0.85f;
constexpr float kAimMarkerSwing = 0.9f - 0.85f;
// Measured from the bottom edge of the body box to the top of the bar, with y growing downwards.
constexpr float kBarBelowBox = 20.0f;
constexpr float kNumberBelowBar = 5.0f;
// Serves three times in DrawModifierIcons: as the step between icons, as the shift to the left of
// the box and as the lift above it.
constexpr float kIconSpacing = 60.0f;
// A lowered pop-up cover with a unit on or heading for its tile: the unit's own bar is the one to read.
constexpr int32_t kCoverTakenState = 3;

// A live aim preview whose shooter, if still there, is ready and not firing yet.
bool IsAimingPreview(const Projectile& projectile, const World& world)
{
    // Only a positive sight line length passes, as that length may become the limit by which
    // BuildAimPolyline divides.
    if (projectile.RemovalState != 0 || !projectile.IsPreview || projectile.SightLineLength <= 0.0f)
        return false;
    const Actor* shooter = world.Registry.FindActor(projectile.ShooterId);
    // An id that finds no shooter still counts as aiming, so a preview is not hidden just because
    // its shooter is gone from the registry.
    return !shooter || (shooter->AimReady && !shooter->Firing);
}

// The point of the trajectory an event was recorded at.
fpVector2 EventPoint(const Projectile& projectile, const ProjectileEvent& event)
{
    // The path must not be empty: last would be -1 and the clamp's bounds would cross, which is
    // undefined. AddBlastRings checks this first. With ten points, index 12 gives point 9 and
    // index -1 gives point 0.
    const auto& path = projectile.RecordedPath;
    const int64_t last = static_cast<int64_t>(path.size()) - 1;
    return path[static_cast<size_t>(std::clamp<int64_t>(event.PointIndex, 0, last))].Position;
}

// Numbers of the bar: the hit points, or what the definition pretends they are.
int32_t ShownHitPointNumber(const GameObject& object)
{
    // The type check makes the cast valid. A faked value changes the printed number alone; the
    // bar's lengths still come from HitPoints.
    if (object.ObjectType == GameObject::kActor) {
        const Actor& actor = static_cast<const Actor&>(object);
        if (actor.ActorDef && actor.ActorDef->visualFakeHitPoints)
            return actor.ActorDef->visualFakeHitPointsValue;
    }
    return object.HitPoints;
}

// How far a unit has faded out; plain objects do not fade their bars.
float BarFade(const GameObject& object)
{
    return object.ObjectType == GameObject::kActor ? static_cast<const Actor&>(object).Fade : 0.0f;
}

} // namespace

bool Visualizer::IsPlayerFactionTurn() const
{
    // An index outside TurnFactions stands for NoFaction, which is then compared with the player's
    // faction like any other.
    const int32_t index = m_world.CurrentFactionIndex;
    const bool known = index >= 0 && static_cast<size_t>(index) < m_world.TurnFactions.size();
    return (known ? m_world.TurnFactions[static_cast<size_t>(index)] : m_world.NoFaction) ==
           m_world.PlayerFaction;
}

// Works in two batches, because lines and rings differ in blend mode and effect. While the lines
// are drawn, AddBlastRings only collects the rings in m_blastRings; they are drawn once the first
// batch has ended, so they lie over all the lines.
void Visualizer::DrawAimTrajectories(DrawContext& context)
{
    QuadBatch& quads = *context.quadBatch;
    m_blastRings.clear();
    quads.Begin(kBlendAdditive, m_overlayEffect.get(), fpMatrix4::Identity());
    m_world.Registry.Projectiles.ForEach([&](const Projectile& projectile) {
        if (!IsAimingPreview(projectile, m_world))
            return;
        // The shorter length wins and sets the fade too. With a limit of 400 the line keeps 1 -
        // 0.5^4 = 0.94 of its strength at 200 and about 0.34 at 360.
        const float limit = std::min(projectile.TraceLength, projectile.SightLineLength);
        // The point list is shared by all projectiles of the loop and must be emptied here, or
        // this line would begin with the previous one's points. BuildAimPolyline empties m_aimLine
        // itself.
        m_aimPoints.clear();
        for (const Projectile::PathPoint& point : projectile.RecordedPath)
            m_aimPoints.push_back(point.Position);
        const bool cut = BuildAimPolyline(m_aimPoints, projectile.SightLineColor, limit, m_aimLine);
        DrawTexturedPolyline(quads, m_textures.blob, m_aimLine, kAimLineHalfWidth, 0);
        AddBlastRings(projectile, cut);
    });
    CountDropped(quads.End());
    if (m_blastRings.empty())
        return;
    quads.Begin(kBlendAlpha, fpMatrix4::Identity());
    const Texture& ring = m_textures.explosionRadius;
    // The scale makes the quarter's width equal to the radius: a radius of 150 with a region 100
    // wide gives 1.5. The height takes the same factor, so the ring is round only if the region is
    // square.
    for (const BlastRing& blast : m_blastRings) {
        // The texture holds one quarter round its corner; mirroring gives the other three.
        const float k = ring.region.width > 0.0f ? blast.radius / ring.region.width : 0.0f;
        for (const fpVector2 scale : {fpVector2(k, k), fpVector2(-k, k), fpVector2(k, -k), fpVector2(-k, -k)})
            DrawTexturedRect(quads, ring, blast.centre, ColorWhite(), fpVector2(), scale);
    }
    CountDropped(quads.End());
}

// Adds up to one ring for the end of the flight and one for each recorded hit. Without events or a
// recorded path there is no point to put a ring at, and EventPoint relies on that check.
void Visualizer::AddBlastRings(const Projectile& projectile, bool cut)
{
    const float radius = projectile.Damage.damageRadius;
    if (!projectile.ShowExplosionRadius || radius <= 0.0f || projectile.Events.empty() ||
        projectile.RecordedPath.empty())
        return;
    const ProjectileEvent& last = projectile.Events.back();
    // When the line was cut it stops short of the end point, so a ring there would stand apart
    // from it. Rings at hits do not depend on the cut.
    if (!cut && last.Kind == ProjectileEvent::kEnd)
        m_blastRings.push_back({EventPoint(projectile, last), radius});
    if (!projectile.Definition || projectile.Definition->ExplodeEffect.empty())
        return;
    // Hits count only for a projectile with an explode effect. The last event is either an end or
    // a hit, never both, so it cannot get two rings here.
    for (const ProjectileEvent& event : projectile.Events)
        if (event.Kind == ProjectileEvent::kHit)
            m_blastRings.push_back({EventPoint(projectile, event), radius});
}

// Everything here goes through one quad batch, and later calls draw over earlier ones. The state
// begun here is the one PathMarkers::Draw expects; since that call may end the batch and begin
// another alike, the calls after it can go on drawing and the last End closes whichever batch is
// open.
void Visualizer::DrawActorMarkers(DrawContext& context)
{
    QuadBatch& quads = *context.quadBatch;
    quads.Begin(kBlendAlpha, fpMatrix4::Identity());
    // In a state other than roaming and combat, just the aim marker and the target markers remain.
    const GameState state = m_world.GetSession().GetGameState();
    if (state == GameState::Roaming) {
        m_pathMarkers.Draw(context, m_inverseWorldView);
    } else if (state == GameState::Combat) {
        DrawHealthBars(quads);
        m_pathMarkers.Draw(context, m_inverseWorldView);
        if (IsPlayerFactionTurn() && m_world.InputLock.GetValue() == 0 && m_actorBar)
            m_actorBar->Draw(quads);
        DrawModifierIcons(quads);
    }
    DrawAimMarker(quads);
    DrawTargetMarkers(quads);
    CountDropped(quads.End());
}

// Turns the pulse clock into a triangle wave with a period of 2 and smooths its turning points
// with 3w² - 2w³. At clock 2.5, c and w are 0.5, the smoothed value is 0.5, and the scale is the
// pop plus 0.025 plus 0.85.
float Visualizer::GetAimMarkerScale() const
{
    const float c = std::fmod(m_aimPulseClock, 2.0f);
    const float w = c <= 1.0f ? c : 2.0f - c;
    return m_aimPop + (3.0f * w * w - 2.0f * w * w * w) * kAimMarkerSwing + kAimMarkerBase;
}

void Visualizer::DrawAimMarker(QuadBatch& quads)
{
    const Actor* actor = FindCurrentActor();
    // The colour's top byte is its alpha; at zero the marker would be invisible, so it is skipped.
    if (!actor || (m_aimMarkerColour >> 24) == 0)
        return;
    const Texture& marker = m_textures.aimBlocked;
    const float scale = GetAimMarkerScale();
    // Half the region as origin keeps the texture's middle on the muzzle while the scale pulses.
    DrawTexturedRect(quads, marker, Actor::GetMuzzlePosition(*actor), m_aimMarkerColour,
                     fpVector2(marker.region.width / 2.0f, marker.region.height / 2.0f),
                     fpVector2(scale, scale));
}

bool Visualizer::IsHealthBarShown(const GameObject& object) const
{
    const GameObjectDefinition* definition = object.Definition.get();
    if (!definition || object.HitPoints < 1 || object.OccupancyState == kCoverTakenState)
        return false;
    bool shown = false;
    // A plain object shows its bar once damaged: 30 of 30 is hidden, 29 of 30 shown, unless the
    // definition always wants it. Any other type is cast to Actor, and a turret must also be in
    // its "Aim" state.
    if (object.ObjectType == GameObject::kPlain)
        shown = object.HitPoints < definition->hitPoints || definition->showHealthAlways;
    else if (static_cast<const Actor&>(object).Active)
        shown = definition->specialType != kSpecialTypeTurret || object.IsInAnimationState("Aim") == 1;
    // The tile test comes last and overrides the rest, even showHealthAlways.
    return shown && !m_world.IsEntityTileClear(object, false);
}

Texture Visualizer::CachedHealthTexture(std::unordered_map<std::string, Texture>& cache,
                                        const std::string& key, const std::string& name)
{
    // The key alone decides: once an entry exists, another name passed with the same key is not
    // looked up.
    const auto found = cache.find(key);
    if (found != cache.end())
        return found->second;
    // Stored also when missing, so that a name is looked up once.
    return cache.emplace(key, m_assets.FindTexture(name)).first->second;
}

// Needs an object with a definition, which DrawHealthBars ensures through its check of the
// maximum.
void Visualizer::GetHealthBarTextures(const GameObject& object, Texture& background, Texture& lost,
                                      Texture& fill, fpVector2& offset)
{
    const GameObjectDefinition& definition = *object.Definition;
    // The definition's own set is used only when all three names are present; with one missing,
    // the faction's textures are taken and the offset is zero.
    if (!definition.healthTextureEmpty.empty() && !definition.healthTextureDamaged.empty() &&
        !definition.healthTextureFilled.empty()) {
        const std::string empty(definition.healthTextureEmpty.view());
        const std::string damaged(definition.healthTextureDamaged.view());
        const std::string filled(definition.healthTextureFilled.view());
        background = CachedHealthTexture(m_healthTextures, empty, empty);
        lost = CachedHealthTexture(m_healthTextures, damaged, damaged);
        fill = CachedHealthTexture(m_healthTextures, filled, filled);
        offset = definition.healthTextureOffset;
        return;
    }
    const std::string faction(object.Faction.view());
    const std::shared_ptr<FactionDefinition> row = FactionDefinition::GetTable().Find(faction);
    const std::string emptyName = row ? std::string(row->GetHealthEmptyTexture().view()) : std::string();
    const std::string fillName = row ? std::string(row->GetHealthFilledTexture().view()) : std::string();
    // Backgrounds have a map of their own because the faction key already stands for the fill in
    // m_healthTextures; in one map the second lookup would return the first one's texture.
    background = CachedHealthTexture(m_healthBackgrounds, faction, emptyName);
    lost = m_textures.damage;
    fill = CachedHealthTexture(m_healthTextures, faction, fillName);
    offset = fpVector2();
}

void Visualizer::DrawHealthBars(QuadBatch& quads)
{
    const float fade = m_conversationFade;
    // Numbers are collected here and drawn in a second pass, so that no later bar covers the
    // number of an earlier one.
    m_numberedVisuals.clear();
    for (const GameObjectVisual* shown : m_visibleObjects) {
        // Looked up again by id because the visible list is const and the layout is written below.
        // Each visible object must have an entry, or at() throws.
        GameObjectVisual& visual = *m_gameObjectVisuals.at(shown->entity->Id);
        const GameObject& object = *visual.entity;
        // Without a maximum the share of it is undefined: no bar, no number.
        const float maximum = static_cast<float>(object.Definition ? object.Definition->hitPoints : 0);
        if (maximum <= 0.0f || !IsHealthBarShown(object))
            continue;
        Texture background, lost, fill;
        fpVector2 offset;
        GetHealthBarTextures(object, background, lost, fill, offset);
        const PhysicsBody& body = object.Body;
        const fpVector2 drawOffset = m_world.GetTileMapDrawOffset(object);
        const fpVector2 position = body.GetPosition();
        // Centres the background on the body box: a box from 100 with width 64 and a background 48
        // wide give 100 + 32 - 24 = 108, before the two offsets.
        const float x = position.x + body.BoxOrigin.x + body.BoxSize.x / 2.0f + drawOffset.x -
                        background.region.width / 2.0f + offset.x;
        const float y =
            position.y + body.BoxOrigin.y + body.BoxSize.y + drawOffset.y + kBarBelowBox + offset.y;
        const float objectFade = BarFade(object);
        uint32_t colour = ColorWhite();
        // The multiplication copies one byte into all four channels, giving premultiplied white: a
        // half-faded unit yields 127 and 0x7F7F7F7F. The product of the fades must stay within 0
        // and 1, or the value would spill into the neighbouring channels.
        if (objectFade > 0.0f || fade != 1.0f)
            colour = static_cast<uint32_t>(std::trunc((1.0f - objectFade) * fade * 255.0f)) * 0x01010101u;
        DrawTexturedRect(quads, background, fpVector2(x, y), colour, fpVector2(), fpVector2(1.0f, 1.0f));
        const float hitPoints = static_cast<float>(object.HitPoints);
        // Centres by the texture's full width, before the share is applied. As the origin is the
        // top left corner, a shrinking bar keeps its left edge and loses length on the right.
        const auto centred = [&](const Texture& texture) {
            return fpVector2(x + (background.region.width - texture.region.width) / 2.0f,
                             y + (background.region.height - texture.region.height) / 2.0f);
        };
        // Drawn before the fill, which covers its left part. With 30 shown, 20 left and a maximum
        // of 40, this reaches 0.75 and the fill 0.5, so the strip between them shows the loss.
        if (visual.shownHitPoints != hitPoints)
            DrawTexturedRect(quads, lost, centred(lost), colour, fpVector2(),
                             fpVector2(visual.shownHitPoints / maximum, 1.0f));
        DrawTexturedRect(quads, fill, centred(fill), colour, fpVector2(),
                         fpVector2(hitPoints / maximum, 1.0f));
        if (visual.barTimer > 0.0f && m_smallFont) {
            const fpRect box(x, y + background.region.height + kNumberBelowBar, background.region.width,
                             static_cast<float>(m_smallFont->GetLineHeight()));
            visual.layout =
                LayoutTextLine(m_assets, *m_smallFont, std::to_string(ShownHitPointNumber(object)), box, 1);
            m_numberedVisuals.push_back(&visual);
        }
    }
    for (const GameObjectVisual* visual : m_numberedVisuals) {
        if (!visual->layout)
            continue;
        const GameObject& object = *visual->entity;
        // The number is at full strength while the timer is at least 0.5 and then fades with it:
        // 0.25 gives 0.5. A fading unit lowers the product, so its number starts to fade earlier.
        const float a = std::clamp(2.0f * (1.0f - BarFade(object)) * visual->barTimer, 0.0f, 1.0f);
        const std::shared_ptr<FactionDefinition> row =
            FactionDefinition::GetTable().Find(object.Faction.view());
        Color4 colour = row ? row->GetHealthTextColor() : Color4White();
        // All four channels are scaled, not just alpha, to keep the colour premultiplied.
        const float k = a * fade;
        colour = Color4(colour.r * k, colour.g * k, colour.b * k, colour.a * k);
        FontLayout::DrawAt(*visual->layout, quads, PackColor(colour));
    }
}

void Visualizer::DrawModifierIcons(QuadBatch& quads)
{
    for (const GameObjectVisual* visual : m_visibleActors) {
        const GameObject& actor = *visual->entity;
        if (visual->icons.empty() || m_world.IsEntityTileClear(actor, false))
            continue;
        uint32_t colour = ColorWhite();
        if (const RigidCharacterSimulator::CharacterRecord* record = FindCharacterRecord(actor.Id))
            colour = Color4::ToPackedPremultiplied(record->tint);
        const PhysicsBody& body = actor.Body;
        const fpVector2 corner = body.GetPosition() + body.BoxOrigin;
        // Positions follow the index, so an empty icon leaves a gap instead of moving the others.
        // Icon 0 starts 60 left of the box's corner, icon 1 at the corner, icon 2 60 to its right.
        for (size_t i = 0; i < visual->icons.size(); ++i) {
            const Texture& icon = visual->icons[i].texture;
            if (icon.IsEmpty())
                continue;
            quads.AddTexture(icon,
                             fpVector2(corner.x - kIconSpacing + kIconSpacing * static_cast<float>(i),
                                       corner.y - kIconSpacing),
                             colour);
        }
    }
}

void Visualizer::DrawTargetMarkers(QuadBatch& quads)
{
    const Actor* actor = FindCurrentActor();
    if (!actor || !actor->CurrentAction || actor->ActionState != Actor::kActionSelected ||
        !IsPlayerFactionTurn() || m_world.InputLock.GetValue() != 0 || !m_targetIcon)
        return;
    // Actions that are not target lists have no targets to mark.
    const auto* targets = dynamic_cast<const ActionTargetList*>(actor->CurrentAction.get());
    if (!targets)
        return;
    // A surround action marks every listed target, others a single one. Melee is asked through
    // GetTargetIndex, whose result is used as an entity id despite its name.
    if (!targets->Surround) {
        const auto* melee = dynamic_cast<const ActionMelee*>(targets);
        DrawTargetIcon(quads, *actor, melee ? melee->GetTargetIndex() : targets->SelectedTarget);
        return;
    }
    for (const uint32_t id : targets->TargetIds)
        DrawTargetIcon(quads, *actor, id);
}

void Visualizer::DrawTargetIcon(QuadBatch& quads, const Actor& actor, uint32_t targetId)
{
    const GameObject* target = m_world.Registry.FindGameObject(targetId);
    // An id that no longer finds an object is skipped, so target lists may hold stale ids.
    if (!target)
        return;
    const PhysicsBody& body = target->Body;
    // One sprite serves all targets: it is moved, updated and drawn for each in turn. The update
    // passes zero time, so the number of targets does not change the animation's speed.
    Sprite& icon = *m_targetIcon;
    icon.SetPosition(body.GetPosition() + body.BoxOrigin + body.BoxSize * 0.5f);
    // Mirrored by the acting unit's facing, not the target's; a facing of exactly zero counts as
    // right.
    icon.SetRootScale(fpVector2(actor.Facing.x >= 0.0f ? 1.0f : -1.0f, 1.0f));
    icon.Update(0.0f);
    icon.Draw(quads);
}

} // namespace vek
