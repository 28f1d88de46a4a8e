#pragma once

#include "engine/foundation/math/fpVector2.h"
#include "engine/ui/menus/Menu.h"
#include "game/space/status/SpaceMapMarks.h"

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace vek {

class MissionDescriptionScreen;
class MissionHeader;
class ParticleEffect;
class ParticleManager;
class PointerVisual;
class SpaceWorld;

// The space map's own overlay: the briefing of the shown node, the pointers at map positions that the map
// asks for frame by frame, and short particle effects at map positions. Main thread only.
class SpaceStatusUI final : public Menu, public SpaceMapMarks
{
public:
    static constexpr const char* kEffectsFile = "Effects/ingame.pe";

    // The textures of pointers and effects come from the context's asset handler.
    SpaceStatusUI(MenuComponents* context, SpaceWorld& world);
    ~SpaceStatusUI() override;

    // Drops every pointer and briefs the current node again.
    void Reset();
    void Refresh();
    // Keeps the pointer of that name at the map position for this frame; a new one sounds its cue. An
    // unknown definition shows nothing.
    void ShowPointer(const std::string& name, const fpVector2& position,
                     const std::string& definitionName) override;
    // Nothing for a name the effects file does not define.
    void PlayEffect(const std::string& name, const fpVector2& position) override;

    bool HandleInput(UserInput& input) override;
    void Update(const UpdateInfo& info) override;
    void Draw(DrawContext& context) override;

    MissionDescriptionScreen& GetDescription() const { return *m_description; }
    // Null while the briefing is a bubble.
    MissionHeader* GetHeader() const { return m_header.get(); }
    const PointerVisual* FindPointer(const std::string& name) const;
    size_t GetPointerCount() const { return m_pointers.size(); }
    size_t GetEffectCount() const { return m_effects.size(); }

    // Assigned by the space simulator.
    std::function<void()> onCancel;
    std::function<void()> onAccept;

private:
    struct Effect
    {
        std::shared_ptr<ParticleEffect> effect;
        fpVector2 position;
    };

    fpVector2 ToScreen(const fpVector2& position) const;

    SpaceWorld& m_world;
    std::shared_ptr<MissionDescriptionScreen> m_description;
    std::shared_ptr<MissionHeader> m_header;
    std::unique_ptr<ParticleManager> m_particles;
    std::unordered_map<std::string, std::unique_ptr<PointerVisual>> m_pointers;
    std::vector<Effect> m_effects;
};

} // namespace vek
