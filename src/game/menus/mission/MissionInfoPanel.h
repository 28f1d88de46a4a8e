#pragma once

#include "engine/foundation/containers/Event.h"
#include "engine/foundation/math/fpVector2.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace vek {

class EncounterDefinition;
class FrameMenuItem;
class GameSession;
class IndicatorBar;
class Label;
class MenuItem;
class MissionInfoIcon;
class SpaceWorld;
class SpriteManager;
struct DrawContext;
struct SpaceMapNode;
struct UserInput;

// The briefing's contents, shared by the description screen and the header: it fills the title, the text,
// the icon row and the accept button from the shown node or encounter, and on the space map lays out and
// fades the speech bubble beside the node, following the node under the pointer. Every widget is optional;
// a missing one only loses its part. The widgets belong to their tree. Main thread only.
class MissionInfoPanel
{
public:
    // The most icons of one group; a save asking for more is shown with this many.
    static constexpr int32_t kMaxGroupIcons = 20;
    // Seconds of the bubble's fade each way.
    static constexpr float kFadeTime = 0.2f;
    // Seconds a node stays under the pointer before it is shown.
    static constexpr float kHoverDelay = 0.5f;
    // Map units between the bubble's corner and the node.
    static constexpr float kBubbleGap = 100.0f;
    // Map units within which a resting ship counts as at its node.
    static constexpr float kArrivalRadius = 75.0f;
    // Map units within which the pointer hovers a node.
    static constexpr float kHoverRadius = 100.0f;

    MissionInfoPanel(GameSession& session, const SpriteManager* sprites, Label* title, Label* description,
                     MenuItem* icons, IndicatorBar* bar, std::function<void()> accept);
    ~MissionInfoPanel();
    MissionInfoPanel(const MissionInfoPanel&) = delete;
    MissionInfoPanel& operator=(const MissionInfoPanel&) = delete;

    // Makes the panel a bubble beside the shown node of the world.
    void AttachBubble(MenuItem* bubble, SpaceWorld* world);
    // Bubble, world, icons and bar are all there.
    bool IsComplete() const;
    // Fills everything for the shown node; without an encounter, the one the node names.
    void Refresh(std::shared_ptr<const EncounterDefinition> encounter);
    // Tracks the node under the pointer; never consumes.
    void HandleInput(const UserInput& input);
    void Update(float dt);
    void Draw(DrawContext& context);

    struct IconEntry
    {
        std::shared_ptr<MissionInfoIcon> icon;
        // Leftwards from the row's right end.
        float offset = 0.0f;
    };
    const std::vector<IconEntry>& GetIcons() const { return m_icons; }
    // The bubble, while the panel is one.
    MenuItem* GetBubble() const { return m_bubble; }
    const EncounterDefinition* GetEncounter() const { return m_encounter.get(); }
    int32_t GetShownNode() const { return m_shownNode; }
    int32_t GetHoveredNode() const { return m_hoveredNode; }
    float GetHoverTimer() const { return m_hoverTimer; }
    float GetFade() const { return m_fade; }
    float GetShrink() const { return m_shrink; }
    // Bit 0: left of the node; bit 1: above it.
    uint8_t GetPreferredCorner() const { return m_preferredCorner; }
    uint8_t GetLastCorner() const { return m_lastCorner; }

private:
    const SpaceMapNode* FindShownNode() const;
    void UndoShrink();
    void AddIcons(const EncounterDefinition& encounter);
    void AddIconGroup(const char* spriteName, int32_t count, int32_t lit, float firstOffset, float spacing);
    void FillTitle(const EncounterDefinition* encounter, const SpaceMapNode* node);
    void FillDescription(const EncounterDefinition* encounter, const SpaceMapNode* node);
    void FillAcceptEntry(const EncounterDefinition* encounter, const SpaceMapNode* node);
    void ApplyShrink();
    bool NeedsRefresh() const;
    bool IsBubbleWanted(const SpaceMapNode& node) const;
    void UpdateFade(float dt, bool wanted);
    void PlaceBubble(const SpaceMapNode& node, float dt);
    void PlaceIcons(float alpha, float dt);
    // The icons panel is laid out within the bubble, which is hidden while nothing is shown.
    bool IsBubbleHidden() const;

    GameSession& m_session;
    SpaceWorld* m_world = nullptr;
    const SpriteManager* m_sprites = nullptr;
    Label* m_title = nullptr;
    Label* m_description = nullptr;
    IndicatorBar* m_bar = nullptr;
    MenuItem* m_iconsPanel = nullptr;
    MenuItem* m_bubble = nullptr;
    FrameMenuItem* m_frame = nullptr;
    MenuItem* m_divider = nullptr;
    std::vector<IconEntry> m_icons;
    float m_shrink = 0.0f;
    float m_topMargin = 0.0f;
    float m_bottomMargin = 0.0f;
    int32_t m_shownNode = -1;
    int32_t m_currentNode = -1;
    int32_t m_hoveredNode = -1;
    bool m_hoverPending = false;
    bool m_showHovered = false;
    bool m_wasPanning = false;
    bool m_iconsCapLogged = false;
    fpVector2 m_lastPointer;
    float m_hoverTimer = 0.0f;
    float m_fade = 0.0f;
    uint8_t m_preferredCorner = 0;
    uint8_t m_lastCorner = 0;
    std::function<void()> m_accept;
    std::shared_ptr<const EncounterDefinition> m_encounter;
    Event<>::ConnectionHandle m_languageConnection;
};

} // namespace vek
