#pragma once

#include "engine/foundation/math/fpRect.h"
#include "engine/foundation/math/fpVector2.h"
#include "engine/graphics/text/FontLayout.h"
#include "game/space/SpaceMapSprite.h"

#include <memory>
#include <vector>

namespace vek {

class AssetHandler;
class Font;
class ParticleEffect;
class ParticleManager;
class RigidCharacter;
class RigidCharacterFactory;
class SpaceCharacterDefinition;
class SpaceMapDrawList;
struct Persistent;
struct SpaceMapNode;
struct SpaceMapTextures;

// What a node visual's update reads besides the node.
struct SpaceMapNodeContext
{
    AssetHandler& assets;
    const SpaceMapTextures& textures;
    // Null: gates show no number.
    const Font* font = nullptr;
    const Persistent& persistent;
    // Seconds since the visual map was made.
    float time = 0.0f;
    // Of the camera's viewport.
    float aspect = 1.0f;
    // Set once an icon row was cut, so the log says it once.
    bool& reputationCapLogged;
};

// How one node of the map is drawn: its marker, glow and figure, the reputation icons and the gate's
// number, and the rectangle, relative to the node, outside which it need not be updated or drawn.
struct VisualSpaceMapNode
{
    struct Effect
    {
        std::shared_ptr<ParticleEffect> effect;
        // Follows the figure's offset and depth.
        bool attached = false;
    };

    // Icons in one row; the maximum reputation comes from saves.
    static constexpr int32_t kMaxReputationIcons = 20;
    static constexpr float kDefaultDepth = 60.0f;

    // particles may be null: then the node has no effects.
    static VisualSpaceMapNode Make(SpaceMapNode& node, const SpaceMapTextures& textures,
                                   const Persistent& persistent, ParticleManager* particles,
                                   RigidCharacterFactory& characters);

    // Places the figure and the effects for the time, measures the node and, with refresh, builds the
    // decorations and the label again.
    void Update(const SpaceMapNodeContext& context, float dt, bool withRefresh);
    // A revealed node's effects, figure, marker, decorations and label; a node that only shows a quest
    // pointer, its figure.
    void Collect(SpaceMapDrawList& list, const Font* font) const;
    // The figure's depth, or the default without one.
    float GetDepth() const;
    fpVector2 GetHoverOffset(float time) const;

    SpaceMapNode* node = nullptr;
    std::shared_ptr<const SpaceCharacterDefinition> definition;
    std::shared_ptr<RigidCharacter> character;
    float hoverPhase = 0.0f;
    std::vector<Effect> effects;
    SpaceMapSprite marker;
    std::vector<SpaceMapSprite> decorations;
    FontLayoutPtr label;
    fpRect cullRect;
    bool refresh = true;

private:
    void RebuildDecorations(const SpaceMapNodeContext& context);
    void AddReputationRow(const SpaceMapNodeContext& context, int32_t maximum, int32_t earned, float depth);
    void UpdateCullRect(float aspect);
};

} // namespace vek
