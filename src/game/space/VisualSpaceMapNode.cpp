/*
 * Builds and keeps up the drawable form of one map node. Make chooses the marker, effects and
 * figure once; Update then places the figure before anything else, because the effects and the
 * cull rectangle depend on it; Collect hands the results to the draw list. The marker and the
 * icons are stored relative to the node and shifted only on drawing, whereas the figure, the
 * effects and the label hold map positions, so measuring has to bring those back to the node.
 */
#include "game/space/VisualSpaceMapNode.h"

#include "engine/foundation/math/Random.h"
#include "engine/foundation/settings/LogHandler.h"
#include "engine/graphics/characters/RigidCharacter.h"
#include "engine/graphics/particles/ParticleEffect.h"
#include "engine/graphics/particles/ParticleManager.h"
#include "engine/graphics/text/TextLayout.h"
#include "engine/graphics/view/BoundingBox.h"
#include "game/definitions/encounters/EncounterDefinition.h"
#include "game/session/campaign/Persistent.h"
#include "game/space/SpaceCharacterDefinition.h"
#include "game/space/SpaceMapDrawList.h"
#include "game/space/SpaceMapNode.h"
#include "game/space/SpaceMapNodeLook.h"
#include "game/space/SpaceMapTextures.h"
#include "game/space/SpaceMapView.h"
#include "game/visual/RigidCharacterFactory.h"

#include <boost/format.hpp>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

namespace vek {
namespace {

// Between the icons of a reputation row.
constexpr float kIconGap = 5.0f;
// The gate's number sits right of and above its icon.
const fpVector2 kGateLabelOffset(35.0f, -27.0f);
constexpr float kGateLabelWidth = 200.0f;
constexpr float kGateLabelHeight = 100.0f;
constexpr int kAlignTopLeft = 8;
// Without a figure.
constexpr float kBareMargin = 39.0f;
// Times the default depth of 60 this gives 39, the same margin as a node without a figure.
constexpr float kMarginPerDepth = 0.65f;

// A marker type other than hostile or challenge falls back to the friendly texture. The reference
// points into the given set.
const Texture& MarkerTexture(const SpaceMapTextures& textures, SpaceMapNodeLook::MarkerType marker)
{
    switch (marker) {
    case SpaceMapNodeLook::kHostile:
        return textures.nodeHostile;
    case SpaceMapNodeLook::kChallenge:
        return textures.nodeChallenge;
    default:
        return textures.nodeFriendly;
    }
}

std::shared_ptr<ParticleEffect> MakeEffect(ParticleManager& particles, const std::string& name,
                                           float rotation)
{
    std::shared_ptr<ParticleEffect> effect = particles.CreateEffect(name);
    effect->GetSettings().angle = rotation;
    return effect;
}

// The offset names the sprite's centre, so half the size is taken off. A 64 by 32 region at scale
// 0.5 and offset (10, 0) gives the rectangle (-6, -8, 32, 16), relative to the node.
fpRect SpriteRect(const SpaceMapSprite& sprite)
{
    const float w = sprite.texture.region.width * sprite.scale;
    const float h = sprite.texture.region.height * sprite.scale;
    return fpRect(sprite.offset.x - w / 2.0f, sprite.offset.y - h / 2.0f, w, h);
}

} // namespace

// The visual keeps a plain pointer to the node, so the node must outlive it and stay at its
// address.
VisualSpaceMapNode VisualSpaceMapNode::Make(SpaceMapNode& node, const SpaceMapTextures& textures,
                                            const Persistent& persistent, ParticleManager* particles,
                                            RigidCharacterFactory& characters)
{
    VisualSpaceMapNode visual;
    visual.node = &node;
    // The random phase keeps figures of equal hover speed from bobbing in step.
    visual.hoverPhase = Random::GetGlobal().RangeFloat(0.0f, std::numbers::pi_v<float>);
    const SpaceMapNodeLook look = SpaceMapNodeLook::Choose(node, persistent);
    visual.marker.texture = MarkerTexture(textures, look.marker);
    // Effects made with false stay at the node's own place and at the default depth; the order of
    // insertion is also the order in which Collect hands them on.
    if (particles && look.ping)
        visual.effects.push_back({MakeEffect(*particles, SpaceMapNodeLook::kPing, 0.0f), false});
    if (particles)
        visual.effects.push_back({MakeEffect(*particles, look.glow, 0.0f), false});
    if (!look.character.empty())
        visual.definition = SpaceCharacterDefinition::GetTable().Find(look.character);
    // Without a definition the node keeps its marker and the effects made so far. The other
    // methods take a null definition to mean no hover, no offset and no decorations.
    if (!visual.definition)
        return visual;
    const SpaceCharacterDefinition& definition = *visual.definition;
    if (particles)
        for (const SpaceCharacterDefinition::Effect& effect : definition.effects)
            visual.effects.push_back({MakeEffect(*particles, effect.name.str(), effect.rotation), true});
    if (!definition.rigidCharacter.empty())
        visual.character = characters.Create(definition.rigidCharacter.str());
    // Scale and depth are set once here. The position only serves until the first Update, which
    // sets it again with the hover added.
    if (visual.character) {
        visual.character->scale = definition.scale;
        visual.character->depth = definition.depth;
        visual.character->position = node.position + definition.offset;
    }
    return visual;
}

float VisualSpaceMapNode::GetDepth() const
{
    return character ? character->depth : kDefaultDepth;
}

// Vertical only, between -hoverMax and +hoverMax. With speed 2, phase 0 and hoverMax 5, a quarter
// of pi seconds gives sin(pi / 2) * 5 = 5.
fpVector2 VisualSpaceMapNode::GetHoverOffset(float time) const
{
    if (!definition)
        return fpVector2();
    return fpVector2(0.0f, std::sin(time * definition->hoverSpeed + hoverPhase) * definition->hoverMax);
}

void VisualSpaceMapNode::Update(const SpaceMapNodeContext& context, float dt, bool withRefresh)
{
    const fpVector2 hover = GetHoverOffset(context.time);
    const fpVector2 offset = definition ? definition->offset : fpVector2();
    if (character) {
        // The figure must be placed and updated before it is measured. The bounds go into the map
        // node itself, in map coordinates; without a figure they are left as they were.
        character->position = node->position + offset + hover;
        RigidCharacterFactory::Update(*character, fpVector2(), dt);
        node->bounds = RigidCharacterFactory::GetRigidCharacterBounds(*character, -1);
    }
    // Done before the cull rectangle is measured, so that new icons and a new label count in it.
    // Without withRefresh the refresh flag stays set, and the request is kept for a later call.
    if (withRefresh) {
        RebuildDecorations(context);
        refresh = false;
    }
    for (Effect& effect : effects) {
        // The hover moves every effect, while the figure's offset moves only the attached ones.
        effect.effect->position = node->position + hover + (effect.attached ? offset : fpVector2());
        effect.effect->depth = effect.attached ? GetDepth() : kDefaultDepth;
        effect.effect->Update(dt);
    }
    UpdateCullRect(context.aspect);
}

void VisualSpaceMapNode::UpdateCullRect(float aspect)
{
    // Takes map coordinates back to coordinates relative to the node. The marker and the
    // decorations already are relative and are added as they stand.
    const fpVector2 back(-node->position.x, -node->position.y);
    BoundingBox box;
    if (character)
        ExtendBounds(box, SpaceMapView::Moved(node->bounds, back));
    ExtendBounds(box, SpriteRect(marker));
    for (const SpaceMapSprite& decoration : decorations)
        ExtendBounds(box, SpriteRect(decoration));
    for (const Effect& effect : effects) {
        const std::array<float, 4>& bounds = effect.effect->GetBounds();
        // An effect whose bounds are not finite is left out, since an infinite edge would spread
        // to the whole rectangle and defeat culling. The four values are two corners, turned into
        // a position and a size here.
        if (std::isfinite(bounds[0]))
            ExtendBounds(
                box, SpaceMapView::Moved(
                         fpRect(bounds[0], bounds[1], bounds[2] - bounds[0], bounds[3] - bounds[1]), back));
    }
    if (label)
        ExtendBounds(box, SpaceMapView::Moved(label->GetBounds(), back));
    // A figure of depth 100 gets a margin of 65; one of depth 20 is counted as 60 and gets 39.
    const float margin =
        character ? kMarginPerDepth * std::max(character->depth, kDefaultDepth) : kBareMargin;
    // The margin is horizontal; at an aspect of 1.5 a margin of 39 becomes 26 vertically. The
    // aspect must not be zero.
    const float vertical = margin / aspect;
    cullRect = fpRect(box.minX - margin, box.minY - vertical, box.maxX - box.minX + 2.0f * margin,
                      box.maxY - box.minY + 2.0f * vertical);
}

void VisualSpaceMapNode::RebuildDecorations(const SpaceMapNodeContext& context)
{
    // Cleared ahead of the early returns, so a node whose gate has opened loses its icons and
    // number.
    decorations.clear();
    label.reset();
    if (!definition)
        return;
    const float depth = GetDepth();
    if (node->boarding && !node->encounter.empty()) {
        const EncounterDefinition* encounter = EncounterDefinition::GetTable().FindRecord(node->encounter);
        const auto& records = context.persistent.Encounters;
        // An unknown encounter yields end() as well, so the one test below covers both a missing
        // definition and a missing record.
        const auto record = encounter ? records.find(encounter->sharedLocationName.view()) : records.end();
        if (record != records.end())
            AddReputationRow(context, record->second.MaxReputation, record->second.Reputation, depth);
    }
    if (!node->gateLocked)
        return;
    decorations.push_back({context.textures.gate, definition->reputationGatePosition, depth, 1.0f});
    decorations.push_back(
        {context.textures.reputationActive, definition->reputationIconPosition, depth, 1.0f});
    if (!context.font)
        return;
    // The label is laid out in map coordinates, so it keeps this place until the next refresh. An
    // icon at (0, -50) puts its corner at (35, -77) from the node.
    const fpVector2 at = node->position + definition->reputationIconPosition + kGateLabelOffset;
    label = LayoutTextLine(context.assets, *context.font, std::to_string(node->requiredReputation),
                           fpRect(at.x, at.y, kGateLabelWidth, kGateLabelHeight), kAlignTopLeft);
}

// Needs a definition; RebuildDecorations has returned before this point without one.
void VisualSpaceMapNode::AddReputationRow(const SpaceMapNodeContext& context, int32_t maximum, int32_t earned,
                                          float depth)
{
    // The flag is a reference, so it can be set through the const context and the warning is not
    // repeated for other nodes sharing it.
    if (maximum > kMaxReputationIcons && !context.reputationCapLogged) {
        context.reputationCapLogged = true;
        LogHandler::Log(LogChannel::kSystem, LogHandler::kWarning,
                        (boost::format("Space map: a location offers %1% reputation; showing %2% icons") %
                         maximum % kMaxReputationIcons)
                            .str());
    }
    // A maximum of 25 with 22 earned shows 20 icons, all active; 3 with 5 earned shows 3 active. A
    // negative maximum shows none.
    const int32_t count = std::clamp(maximum, 0, kMaxReputationIcons);
    const int32_t active = std::clamp(earned, 0, count);
    const fpVector2 start = definition->missionInfoPosition;
    for (int32_t i = 0; i < count; ++i) {
        const Texture& icon =
            i < active ? context.textures.reputationActive : context.textures.reputationPassive;
        // Icons 30 wide start at 0, 35 and 70 from the row's start.
        const float x = start.x + static_cast<float>(i) * (icon.region.width + kIconGap);
        decorations.push_back({icon, fpVector2(x, start.y), depth, 1.0f});
    }
}

void VisualSpaceMapNode::Collect(SpaceMapDrawList& list, const Font* font) const
{
    // The marker, effects, decorations and label of an unrevealed node stay hidden even when its
    // pointer is shown.
    if (!node->revealed) {
        if (node->pointerShown && character)
            list.AddCharacter(*character);
        return;
    }
    for (const Effect& effect : effects)
        list.AddEffect(*effect.effect, effect.attached ? GetDepth() : kDefaultDepth);
    if (character)
        list.AddCharacter(*character);
    list.AddSprite(marker, node->position);
    for (const SpaceMapSprite& decoration : decorations)
        list.AddSprite(decoration, node->position);
    // The label already holds map positions, so unlike the sprites it is passed without the node's
    // position.
    if (label)
        list.AddLabel(*label, GetDepth(), reinterpret_cast<uintptr_t>(font));
}

} // namespace vek
