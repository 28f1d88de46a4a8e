#pragma once

#include "engine/graphics/sprites/Sprite.h"
#include "engine/graphics/textures/Texture.h"
#include "engine/ui/widgets/Button.h"
#include "game/mission/objects/LootRecord.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace vek {

class ParticleEffect;
class ParticleManager;

// One entry of the loot row: a closed bag or an item, its glow by the best rarity inside, its icon and the
// burst it opens with. Focused it grows to full size; an opened one bumps when tapped. Main thread only.
class LootMenuItem final : public Button
{
public:
    static constexpr const char* kLayoutFile = "Menus/game_menus";
    static constexpr const char* kLayoutName = "lootmenuitem";
    static constexpr const char* kClickCue = "menu_select";
    static constexpr float kBumpSeconds = 0.08f;
    static constexpr float kHighlightSeconds = 0.25f;

    // Starts a background load of the named texture; onLoaded runs later on the main thread with it (empty
    // when it did not load).
    using IconLoader =
        std::function<void(const std::string& name, std::function<void(const Texture&)> onLoaded)>;

    // particles: the menu's, not owned, may be null.
    LootMenuItem(MenuComponents* context, MenuItem* parent, ParticleManager* particles);
    ~LootMenuItem() override;

    // Shows the record; one without children is opened. Only once a shared pointer owns the item.
    void SetLoot(const LootRecord& record);
    // Asks the new loader for an icon not shown yet.
    void SetIconLoader(IconLoader loader);
    // kLootKindItem: the item's own kind. Starts the burst of that kind and the icon's growth.
    void StartOpenEffect(int32_t kind, float length);

    bool HandleInput(UserInput& input) override;
    void Update(const UpdateInfo& info) override;
    void Draw(DrawContext& context) override;
    void Activate() override;

    const LootRecord& GetLoot() const { return m_record; }
    int32_t GetKind() const { return m_kind; }
    // The size factor the item draws at now, and its icon's.
    float GetScale() const;
    float GetIconScale() const;
    float GetHighlight() const { return m_highlight; }
    float GetBump() const { return m_bump; }
    float GetGlowAlpha() const { return m_glowAlpha; }
    const Texture& GetIcon() const { return m_icon; }
    const ParticleEffect* GetGlowEffect() const { return m_glow.get(); }
    const ParticleEffect* GetOpenEffect() const { return m_openEffect.get(); }
    const std::string& GetOpenEffectName() const { return m_openEffectName; }

    // The focused entry of the row.
    bool selectedInRow = false;
    bool seen = false;
    bool opened = false;

private:
    LootMenuItem(MenuComponents* context, MenuItem* parent, SpritePtr tree, ParticleManager* particles);
    void RequestIcon(const std::string& name);
    void OnIconLoaded(const std::string& name, const Texture& texture);
    void ReleaseIcon();
    void PlaceEffects();
    fpVector2 Centre() const;

    ParticleManager* m_particles;
    IconLoader m_iconLoader;
    LootRecord m_record;
    int32_t m_kind = kLootKindItem;
    std::shared_ptr<ParticleEffect> m_glow;
    std::shared_ptr<ParticleEffect> m_openEffect;
    std::string m_openEffectName;
    Texture m_icon;
    std::string m_iconName;
    std::string m_requestedIcon;
    float m_bump = 0.0f;
    float m_highlight = 0.0f;
    float m_openFlash = 0.0f;
    float m_openFlashLength = 0.0f;
    float m_glowAlpha = 1.0f;
};

} // namespace vek
