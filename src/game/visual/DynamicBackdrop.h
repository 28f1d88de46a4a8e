#pragma once

#include "engine/foundation/containers/Event.h"
#include "engine/foundation/math/fpMatrix4.h"
#include "engine/foundation/math/fpRect.h"
#include "engine/foundation/math/fpVector2.h"
#include "engine/graphics/textures/Texture.h"

#include <memory>
#include <string>
#include <vector>

namespace vek {

class AssetHandler;
class BackdropDefinition;
class ParticleEffect;
class ParticleManager;
class QuadBatch;
class RigidCharacterFactory;
class Variant;
struct DrawContext;

// The animated picture behind the battle and the front-end menus: the layers of a backdrop definition
// seen through a perspective camera at the menus' backdrop depth, with particle effects pinned to them.
// Unless forced it follows "Screen.DynamicBackdrop" live and shows the static picture while that is off.
// Main thread only.
class DynamicBackdrop
{
public:
    static constexpr const char* kSetting = "Screen.DynamicBackdrop";
    static constexpr const char* kParticleSet = "Effects/Backdrops/backdrops.pe";

    // forced: shown whatever the player's backdrop setting says.
    DynamicBackdrop(AssetHandler& assets, RigidCharacterFactory& characters, bool forced);
    ~DynamicBackdrop();
    DynamicBackdrop(const DynamicBackdrop&) = delete;
    DynamicBackdrop& operator=(const DynamicBackdrop&) = delete;

    // The same name again keeps the running effects; an unknown name leaves nothing to draw.
    void SetBackdrop(const std::string& name);
    const std::string& GetBackdropName() const { return m_name; }
    void SetViewRect(const fpRect& rect) { m_viewRect = rect; }
    void Update(float dt);
    // Behind everything; leaves the batch's camera on the screen's orthographic view.
    void Draw(DrawContext& context);
    // The bodies in front of the picture; backdrops have none yet, so nothing is drawn.
    void DrawBodies(DrawContext& /*context*/) {}

    bool IsDisabled() const { return m_disabled; }

private:
    struct Layer
    {
        Texture texture;
        bool tiled = false;
        int32_t blendMode = 0;
    };
    struct PlacedEffect
    {
        std::shared_ptr<ParticleEffect> effect;
        fpVector2 offset;
    };

    void OnSettingChanged(const Variant& value);
    void LoadStaticBackground(const BackdropDefinition& definition);
    void AddEffects(const BackdropDefinition& definition);
    void AddLayers(const BackdropDefinition& definition);
    // Switches the batch to the layer's blend mode when it differs from the running one.
    void DrawLayer(QuadBatch& batch, const Layer& layer, const fpRect& view, int32_t& runningBlend);

    AssetHandler& m_assets;
    std::string m_name;
    std::shared_ptr<const BackdropDefinition> m_definition;
    std::vector<Layer> m_layers;
    Layer m_staticBackground;
    std::unique_ptr<ParticleManager> m_particles;
    std::vector<PlacedEffect> m_effects;
    fpRect m_viewRect;
    fpMatrix4 m_model = fpMatrix4::Identity();
    fpVector2 m_layerScale;
    fpVector2 m_layerSize;
    float m_depth = 0.0f;
    float m_parallax = 1.0f;
    bool m_disabled = false;
    bool m_followsSetting = true;
    Event<>::ConnectionHandle m_settingConnection;
};

} // namespace vek
