#pragma once

#include "engine/foundation/math/Random.h"
#include "engine/ui/menus/Menu.h"
#include "game/menus/crew/InfoPanel.h"
#include "game/menus/items/LootMenuItem.h"

#include <cstddef>
#include <cstdint>
#include <memory>

namespace vek {

class IndicatorBar;
class InfoScreen;
class LootScrollArea;
class ParticleManager;
class StatusBar;
class World;
struct LootList;
struct LootRecord;

// What a mission yielded: a row of closed bags and single items, opened one by one with a build-up, a
// shake, a flash and a sound by the best rarity inside, and looked at in the info screen. A bag opens into
// its contents and credits their money. The menu cannot be left before every entry is opened and seen;
// "skip" opens everything at once. Opened only by the HUD, whose components hold the battle. Main thread
// only.
class LootMenu final : public Menu
{
public:
    static constexpr const char* kLayoutFile = "Menus/game_menus";
    static constexpr const char* kLayoutName = "loot_bottom";
    static constexpr const char* kRowName = "lootscrollarea_loot";
    static constexpr const char* kStatusBarName = "statusbar_top";
    static constexpr const char* kBarName = "indicatorbar_bot";
    static constexpr const char* kEffectsFile = "Effects/ui.pe";
    static constexpr const char* kSkipAction = "skip";
    static constexpr const char* kSkipCue = "open_bag";
    static constexpr float kOpenEffectSeconds = 0.15f;
    static constexpr float kShakeDistance = 50.0f;
    // Of the row's width: where the row starts, sliding in.
    static constexpr float kSlideIn = -0.55f;
    enum BarEntry : size_t
    {
        kCancelEntry = 0,
        kOpenEntry = 1,
    };

    // An empty `loot` is an empty row. The context must be the HUD's.
    LootMenu(MenuComponents* context, std::shared_ptr<const LootList> loot);
    ~LootMenu() override;

    // At place `position` of the row.
    void AddItem(const LootRecord& record, size_t position);
    // A click of an entry acts only on the focused one.
    void OnItemClicked(LootMenuItem& item);
    // Starts the build-up of the entry's opening.
    void OnItemActivated(LootMenuItem& item);
    // A bag shows its first child and puts the others after it, crediting the money of all of them.
    void OpenItem(LootMenuItem& item);
    void OpenAll();
    // "loot_open": opens the focused entry, or once all is done closes.
    void OnOpenEntry();
    // Before all is done, only shows why it cannot close.
    void Close() override;

    bool HandleInput(UserInput& input) override;
    void Update(const UpdateInfo& info) override;
    void Draw(DrawContext& context) override;

    // For the menu's own info screen and the entries it makes from now on.
    void SetImageLoader(const InfoPanel::ImageLoader& loader);

    bool IsAllDone() const { return m_allDone; }
    float GetCountdown() const { return m_countdown; }
    float GetShakeTime() const { return m_shake; }
    float GetShakeLength() const { return m_shakeLength; }
    float GetFlashOnTime() const { return m_flashOn; }
    float GetFlashFadeTime() const { return m_flashFade; }
    float GetFlashFadeLength() const { return m_flashFadeLength; }
    uint32_t GetFlashColor() const { return m_flashColor; }
    // What the draw covers screen 0 with after the menu (packed, premultiplied); 0 for nothing.
    uint32_t GetScreenTint() const;
    LootScrollArea* GetRow() const { return m_row; }
    StatusBar* GetStatusBar() const { return m_status; }
    IndicatorBar* GetIndicatorBar() const { return m_bar; }
    InfoScreen& GetInfoScreen() const { return *m_info; }

private:
    void UpdateDoneState();
    void UpdateStatusText();
    void RunCountdown(float dt, LootMenuItem& focused);
    void PlayCue(const char* cue) const;
    bool FlashesScreen() const;

    World* m_world = nullptr;
    std::shared_ptr<const LootList> m_loot;
    std::unique_ptr<ParticleManager> m_particles;
    LootScrollArea* m_row = nullptr;
    StatusBar* m_status = nullptr;
    IndicatorBar* m_bar = nullptr;
    std::unique_ptr<InfoScreen> m_info;
    LootMenuItem::IconLoader m_iconLoader;
    bool m_closeAttempted = false;
    bool m_allDone = false;
    float m_countdown = 0.0f;
    float m_countdownLength = 0.0f;
    float m_shake = 0.0f;
    float m_shakeLength = 0.0f;
    float m_flashOn = 0.0f;
    float m_flashFade = 0.0f;
    float m_flashFadeLength = 0.0f;
    uint32_t m_flashColor = 0xFFFFFFFFu;
    const LootMenuItem* m_lastShown = nullptr;
    // The shake's own draws, apart from the battle's.
    Random m_random{0x10075EEDu};
};

} // namespace vek
