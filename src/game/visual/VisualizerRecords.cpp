// The visualizer's entity records: made and dropped with the world's entities, kept up once a frame.
#include "game/visual/Culling.h"
#include "game/visual/Visualizer.h"

#include "engine/foundation/color/Color4.h"
#include "engine/foundation/math/Random.h"
#include "engine/graphics/characters/RigidCharacter.h"
#include "engine/graphics/text/Font.h"
#include "engine/graphics/view/Screen.h"
#include "engine/runtime/assets/AssetHandler.h"
#include "game/actions/Action.h"
#include "game/definitions/actors/ActionDefinition.h"
#include "game/definitions/items/ProjectileDefinition.h"
#include "game/world/World.h"
#include "game/world/entities/Actor.h"
#include "game/world/entities/Effect.h"
#include "game/world/entities/PhysicalObject.h"
#include "game/world/entities/Projectile.h"
#include "game/world/entities/WorldText.h"
#include "game/world/tilemap/TileMap.h"

namespace vek {

namespace {

// Looks up without inserting, unlike operator[], and returns a borrowed pointer or null. The get()
// call lets it serve maps of unique_ptr and of shared_ptr alike; the pointer is good until the
// record is erased or replaced.
template <class Map> auto FindIn(const Map& map, uint32_t id) -> decltype(map.begin()->second.get())
{
    const auto found = map.find(id);
    return found == map.end() ? nullptr : found->second.get();
}

} // namespace

const GameObjectVisual* Visualizer::FindGameObjectVisual(uint32_t id) const
{
    return FindIn(m_gameObjectVisuals, id);
}

const PhysicalObjectVisual* Visualizer::FindPhysicalObjectVisual(uint32_t id) const
{
    return FindIn(m_physicalObjectVisuals, id);
}

const EffectVisual* Visualizer::FindEffectVisual(uint32_t id) const
{
    return FindIn(m_effectVisuals, id);
}

const VisualProjectile* Visualizer::FindProjectileVisual(uint32_t id) const
{
    return FindIn(m_projectileVisuals, id);
}

const TileMapVisual* Visualizer::FindTileMapVisual(uint32_t id) const
{
    // Tile map visuals are stored by value, so FindIn with its get() does not fit, and the address
    // of the map's own element is returned.
    const auto found = m_tileMapVisuals.find(id);
    return found == m_tileMapVisuals.end() ? nullptr : &found->second;
}

const RigidCharacterSimulator::CharacterRecord* Visualizer::FindCharacterRecord(uint32_t id) const
{
    // The world may have no character simulator; callers see that as no record and need only one
    // null test.
    return m_world.Characters ? m_world.Characters->FindCharacter(id) : nullptr;
}

// Makes the record that the per-frame updates then maintain and the draw list reads. The entity's
// type alone selects the static_cast, so it must match the real class. Adding an id that already
// has a game object, physical object, effect or projectile record replaces that record.
void Visualizer::OnEntityAdded(Entity& entity)
{
    switch (entity.Type) {
    case EntityType::TileMap:
        TileMapVisual::Create(*this, static_cast<TileMap&>(entity));
        break;
    case EntityType::GameObject: {
        auto visual = std::make_unique<GameObjectVisual>(static_cast<GameObject&>(entity));
        // Built right away, because UpdateGameObjectVisuals rebuilds only objects that are in view
        // or aiming. Without a label font the line height is 0.
        visual->Build(FindCharacterRecord(entity.Id),
                      m_labelFont ? float(m_labelFont->GetLineHeight()) : 0.0f, m_assets);
        m_gameObjectVisuals[entity.Id] = std::move(visual);
        break;
    }
    case EntityType::PhysicalObject:
        m_physicalObjectVisuals[entity.Id] =
            std::make_unique<PhysicalObjectVisual>(static_cast<PhysicalObject&>(entity), m_assets, m_world);
        break;
    case EntityType::Projectile:
        AddProjectileVisual(static_cast<Projectile&>(entity));
        break;
    case EntityType::WorldText:
        m_worldTexts.Add(static_cast<WorldText&>(entity));
        break;
    case EntityType::Effect: {
        Effect& effect = static_cast<Effect&>(entity);
        const fpVector2 offset = m_world.GetTileMapDrawOffset(effect);
        auto visual = std::make_unique<EffectVisual>(effect, effect.Body.GetPosition() + offset);
        // A step of 0 sets the effect up at its drawn position without advancing time.
        // UpdateEffectVisuals may skip it for a while if it starts out of view.
        visual->Update(0.0f, offset, m_particles.get(), FindEffectTint(effect));
        m_effectVisuals[entity.Id] = std::move(visual);
        break;
    }
    // These types get no record, here or on removal.
    case EntityType::Ladder:
    case EntityType::ShapeObject:
        break;
    }
}

// Drops the record and, with it, whatever the last draw list pointed at there, so that list must
// not be drawn afterwards. Erasing an id that has no record does nothing.
void Visualizer::OnEntityRemoved(Entity& entity)
{
    switch (entity.Type) {
    case EntityType::TileMap:
        m_tileMapVisuals.erase(entity.Id);
        break;
    case EntityType::GameObject:
        m_gameObjectVisuals.erase(entity.Id);
        break;
    case EntityType::PhysicalObject:
        m_physicalObjectVisuals.erase(entity.Id);
        break;
    case EntityType::Effect:
        m_effectVisuals.erase(entity.Id);
        break;
    case EntityType::Projectile: {
        const auto found = m_projectileVisuals.find(entity.Id);
        if (found == m_projectileVisuals.end())
            break;
        VisualProjectile& visual = *found->second;
        if (!visual.projectile->IsPreview) {
            // The trails reach the point the shot ended at; they stay until they expire.
            visual.position = entity.Body.GetPosition() + m_world.GetTileMapDrawOffset(entity);
            // Has to happen before the erase, since the visual is a reference into the map's
            // record. Previews are left out, as they are in UpdateProjectileVisuals.
            UpdateProjectileTrails(visual);
        }
        m_projectileVisuals.erase(found);
        break;
    }
    case EntityType::WorldText:
        m_worldTexts.Remove(entity.Id);
        break;
    case EntityType::Ladder:
    case EntityType::ShapeObject:
        break;
    }
    // A later actor may take over both its id and its memory.
    if (&entity == m_currentActorStamp)
        m_currentActorStamp = nullptr;
}

// The record is stored even when no character results, whether from a missing definition, an empty
// name or a failed Create. UpdateProjectileVisuals still needs it to move the shot and feed its
// trails, and GatherProjectiles skips the null character.
void Visualizer::AddProjectileVisual(Projectile& projectile)
{
    auto visual = std::make_shared<VisualProjectile>(projectile);
    const VisualRig* rig = projectile.Definition ? &projectile.Definition->Visuals : nullptr;
    if (rig && !rig->RigidCharacter.empty()) {
        visual->character = m_characters.Create(std::string(rig->RigidCharacter.view()));
        if (visual->character) {
            visual->character->scale = rig->Scale;
            if (!rig->SimpleAnimation.empty()) {
                AnimationPlayRequest request;
                request.clipName = std::string(rig->SimpleAnimation.view());
                // The rig chooses between one run that stops and an endless loop; with no
                // animation name nothing is started.
                request.playMode = rig->PlayOnce ? kPlayOnceStop : kPlayLoop;
                visual->character->GetAnimationPlayer().Play(request);
            }
        }
    }
    m_projectileVisuals[projectile.Id] = std::move(visual);
}

// Sets the visible marks that GatherGameObjects relies on, so it must run before GatherWorld in
// the frame. Culling uses the bounds left by the last Build, and only then is the visual rebuilt.
void Visualizer::UpdateGameObjectVisuals(float dt)
{
    const Actor* current = FindCurrentActor();
    const size_t faction = static_cast<size_t>(m_world.CurrentFactionIndex);
    // The index is checked for being negative as well as for size, since the cast above turns -1
    // into a huge value. An index outside the list counts as not the player's turn.
    const bool playerTurn = m_world.CurrentFactionIndex >= 0 && faction < m_world.TurnFactions.size() &&
                            m_world.TurnFactions[faction] == m_world.PlayerFaction;
    // While the player's current actor has an action that asks for health bars, all objects are
    // highlighted, not just that actor.
    const bool highlightAll = playerTurn && current && current->CurrentAction &&
                              current->CurrentAction->Definition &&
                              current->CurrentAction->Definition->showHealthBars;
    // 0 stands for no actor, so outside the player's turn no object is singled out.
    const uint32_t currentPlayerActor = playerTurn && current ? current->Id : 0;
    const float lineHeight = m_labelFont ? static_cast<float>(m_labelFont->GetLineHeight()) : 0.0f;
    for (auto& [id, pointer] : m_gameObjectVisuals) {
        GameObjectVisual& visual = *pointer;
        const GameObject& object = *visual.entity;
        const fpVector2 at = object.Body.GetPosition() + m_world.GetTileMapDrawOffset(object);
        const fpRect rect(at.x + visual.bounds.x, at.y + visual.bounds.y, visual.bounds.width,
                          visual.bounds.height);
        visual.visible = OverlapsStrictly(rect, m_viewRect);
        const bool aiming = object.IsActor() && static_cast<const Actor&>(object).Aiming;
        // An aiming actor is rebuilt even out of view, so its visual does not go stale while it
        // aims.
        if (visual.visible || aiming)
            visual.Build(FindCharacterRecord(id), lineHeight, m_assets);
        // Runs for objects out of view too, so the bar's timing goes on and is right when they
        // come back.
        visual.UpdateHealthBar(dt, highlightAll || id == currentPlayerActor);
    }
}

void Visualizer::UpdateTrails(float dt)
{
    m_trails.Update(dt);
}

// Shared by the frame update and OnEntityRemoved. It reads visual.position, which must be set
// first.
void Visualizer::UpdateProjectileTrails(VisualProjectile& visual)
{
    m_trails.Feed(visual, m_assets, Random::GetGlobal());
}

// Order matters within the loop: the drawn position is set first, the character takes it over, and
// the trails are fed last from the new point. Trails are fed even when there is no character.
void Visualizer::UpdateProjectileVisuals(float dt)
{
    for (auto& [id, pointer] : m_projectileVisuals) {
        VisualProjectile& visual = *pointer;
        const Projectile& projectile = *visual.projectile;
        if (projectile.IsPreview)
            continue;
        const fpVector2 offset = m_world.GetTileMapDrawOffset(projectile);
        visual.position = projectile.Body.GetPosition() + offset;
        if (visual.character) {
            visual.character->position = visual.position;
            visual.character->rotation = projectile.Body.GetAngle();
            RigidCharacterFactory::Update(*visual.character, offset, dt);
        }
        UpdateProjectileTrails(visual);
    }
}

// No value means there is nothing to take a tint from: the effect is unattached, marked by id 0,
// or the entity it is attached to has no character record.
std::optional<uint32_t> Visualizer::FindEffectTint(const Effect& effect) const
{
    if (effect.AttachedEntityId == 0)
        return std::nullopt;
    const RigidCharacterSimulator::CharacterRecord* record = FindCharacterRecord(effect.AttachedEntityId);
    if (!record)
        return std::nullopt;
    return Color4::ToPackedPremultiplied(record->tint);
}

void Visualizer::UpdateEffectVisuals(float dt)
{
    for (auto& [id, pointer] : m_effectVisuals) {
        EffectVisual& visual = *pointer;
        const Effect& effect = *visual.entity;
        const fpVector2 offset = m_world.GetTileMapDrawOffset(effect);
        // Updated even for effects skipped below, because both this test and GatherEffects place
        // the bounds by it. A stale position could keep a moving effect culled after it has come
        // into view.
        visual.position = effect.Body.GetPosition() + offset;
        const fpRect rect(visual.position.x + visual.bounds.x, visual.position.y + visual.bounds.y,
                          visual.bounds.width, visual.bounds.height);
        // Effects that allow culling stand still while outside the margin rectangle: their time is
        // not advanced and not caught up later. Those with Cull off run everywhere.
        if (!effect.Cull || OverlapsStrictly(rect, m_marginRect))
            visual.Update(dt, offset, m_particles.get(), FindEffectTint(effect));
    }
}

void Visualizer::UpdatePhysicalObjectVisuals()
{
    for (auto& [id, visual] : m_physicalObjectVisuals)
        visual->Update(m_world, m_viewRect, m_marginRect);
}

void Visualizer::UpdateBeams(float dt)
{
    m_beams.Update(m_world, dt);
}

void Visualizer::UpdateWorldTexts()
{
    m_worldTexts.Update(m_assets);
}

// Animates the character decals in view and keeps their tree in step with their changing bounds.
// Decals out of view are not advanced. Sprite decals are not touched here.
void Visualizer::UpdateDecals(float dt)
{
    // With no screen the rectangle is empty, but the decals are still updated.
    const fpRect screen = Screen::GetCount() > 0 ? Screen::Get(0).visibleRect : fpRect();
    for (auto& [id, visual] : m_tileMapVisuals) {
        const fpVector2 at = visual.tileMap->currentPosition;
        for (TileLayerVisual& layer : visual.layers) {
            if (!layer.characterDecalTree)
                continue;
            const float depth = visual.tileMap->layers[static_cast<size_t>(layer.layerIndex)]->depth;
            m_decalHits.clear();
            QueryDecals(*layer.characterDecalTree, m_viewRect, at, m_decalHits);
            for (const int32_t index : m_decalHits) {
                CharacterDecal* decal = layer.decalRecords[static_cast<size_t>(index)].character;
                if (!decal)
                    continue;
                RigidCharacter& character = *decal->character;
                // Decal positions are stored relative to the tile map, so the map's current
                // position is added each frame and the decals move with the ship.
                character.position = decal->position + at;
                RigidCharacterFactory::Update(character, at, dt);
                fpRect bounds = RigidCharacterFactory::GetRigidCharacterBounds(character, -1);
                // The bounds come back in world space, while the tree holds them relative to the
                // map: with the map at 300, an x of 450 is stored as 150. Left in world space,
                // they would shift the decal by the map's position in later queries.
                bounds.x -= at.x;
                bounds.y -= at.y;
                decal->bounds = ExpandForDepth(screen, bounds, depth);
            }
            // Done once the loop is finished, while m_decalHits still holds this layer's hits; the
            // next layer clears the list. Without it the tree would go on finding decals by their
            // old bounds.
            MoveDecalProxies(layer, m_decalHits);
        }
    }
}

void Visualizer::PrepareWorldTexts()
{
    m_worldTexts.Prepare();
}

} // namespace vek
